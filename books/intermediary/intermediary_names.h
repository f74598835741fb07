// The names of the intermediary's web service that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::intermediary::names {

// Validates an invoice file with the service.
inline constexpr std::string_view kSfValidate = "SF_VALIDATE";
// Brings the register of issued invoices in line with the service.
inline constexpr std::string_view kFtelSyncReg = "FTELSYNCREG";
// The items of the service's last reply.
inline constexpr std::string_view kSfReply = "SF_REPLY";
// Fetches the received invoices from the service.
inline constexpr std::string_view kSfGetFta = "SF_GET_FTA";

}  // namespace kob::intermediary::names
