// GETMACADDRESS: the hardware address of the first network interface that is
// up and is not the loopback, as 12 upper-case hexadecimal digits;
// "010203040506" when there is none.
#pragma once

#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr const char* kNoMacAddress = "010203040506";

struct NetInterface {
  bool up = false;
  bool loopback = false;
  std::vector<unsigned char> address;  // the hardware address
};

// The choice among the interfaces as the system lists them.
std::string macAddressOf(const std::vector<NetInterface>& interfaces);
// The machine's interfaces.
std::vector<NetInterface> netInterfaces();

void registerMacAddressFunction(Runtime& rt);

}  // namespace kob::users
