// The interfaces from getifaddrs (their packet addresses).
#include "vorlan/users/mac_address.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/lang/runtime.h"

namespace kob::users {

// Lists the machine's link-level interfaces with getifaddrs, keeping only AF_PACKET entries with
// their up and loopback flags and hardware address. macAddressOf picks the first, in list order,
// that is up, not loopback and has a 6-byte address, and prints each byte as two upper-case hex
// digits. When none qualifies it gives kNoMacAddress. GETMACADDRESS returns that choice.
std::string macAddressOf(const std::vector<NetInterface>& interfaces) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const NetInterface& i : interfaces) {
    if (!i.up || i.loopback || i.address.size() != 6) continue;
    std::string out;
    for (unsigned char c : i.address) {
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
    return out;
  }
  return kNoMacAddress;
}

std::vector<NetInterface> netInterfaces() {
  std::vector<NetInterface> out;
  ifaddrs* list = nullptr;
  // When getifaddrs fails, the list is empty and macAddressOf falls back to kNoMacAddress.
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
    NetInterface n;
    n.up = (i->ifa_flags & IFF_UP) != 0;
    n.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    n.address.assign(ll->sll_addr, ll->sll_addr + ll->sll_halen);
    out.push_back(std::move(n));
  }
  freeifaddrs(list);
  return out;
}

void registerMacAddressFunction(Runtime& rt) {
  rt.functions().add("GETMACADDRESS", [](Runtime&, Args&) { return Value::text(macAddressOf(netInterfaces())); });
}

}  // namespace kob::users
