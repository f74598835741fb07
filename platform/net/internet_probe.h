// InternetProbe: whether a host answers on a TCP port within a time-out:
// the name is resolved on a thread of its own (a resolver that hangs is left
// behind, never waited for past the time-out), then a non-blocking connect
// to each address is given the time that remains.
//
//   bool online = canConnect("www.example.org", 80, std::chrono::milliseconds(2000));
#pragma once

#include <chrono>
#include <string>

namespace kob::net {

bool canConnect(const std::string& host, int port, std::chrono::milliseconds timeout);

}  // namespace kob::net
