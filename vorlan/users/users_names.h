// The names of the users layer's functions that the modules call by name,
// one constant each; the layer's registration uses them too.
#pragma once

#include <string_view>

namespace kob::users::names {

// The login of a user, asked when `ask` or when nobody is logged in.
inline constexpr std::string_view kGetUser = "GETUSER";
// The program's update check: true when the caller must end the program.
inline constexpr std::string_view kTestForUpdate = "TESTFORUPDATE";

}  // namespace kob::users::names
