// InternetProbe: asynchronous resolve, non-blocking connect, one deadline.
#include "platform/net/internet_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kob::net {

namespace {

using Clock = std::chrono::steady_clock;

// The addresses of a name; shared with the resolving thread, which may
// outlive the caller.
struct Resolution {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::vector<std::vector<unsigned char>> addresses;  // sockaddr bytes
  std::vector<int> families;
};

std::shared_ptr<Resolution> resolveAsync(const std::string& host, int port) {
  auto r = std::make_shared<Resolution>();
  std::thread([r, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    std::lock_guard<std::mutex> lock(r->mutex);
    for (addrinfo* a = rc == 0 ? list : nullptr; a; a = a->ai_next) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(a->ai_addr);
      r->addresses.emplace_back(bytes, bytes + a->ai_addrlen);
      r->families.push_back(a->ai_family);
    }
    if (list) freeaddrinfo(list);
    r->finished = true;
    r->done.notify_all();
  }).detach();
  return r;
}

bool connectBefore(int family, const std::vector<unsigned char>& address, Clock::time_point deadline) {
  const int s = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  bool ok = connect(s, reinterpret_cast<const sockaddr*>(address.data()), static_cast<socklen_t>(address.size())) == 0;
  if (!ok && errno == EINPROGRESS) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{s, POLLOUT, 0};
    if (left > 0 && poll(&p, 1, static_cast<int>(left)) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      ok = getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
  }
  close(s);
  return ok;
}

}  // namespace

bool canConnect(const std::string& host, int port, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::shared_ptr<Resolution> r = resolveAsync(host, port);
  std::vector<std::vector<unsigned char>> addresses;
  std::vector<int> families;
  {
    std::unique_lock<std::mutex> lock(r->mutex);
    if (!r->done.wait_until(lock, deadline, [&] { return r->finished; })) return false;
    addresses = r->addresses;
    families = r->families;
  }
  for (size_t i = 0; i < addresses.size() && Clock::now() < deadline; ++i)
    if (connectBefore(families[i], addresses[i], deadline)) return true;
  return false;
}

}  // namespace kob::net
