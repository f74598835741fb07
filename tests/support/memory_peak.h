// Runs a piece of work in a child process and measures it: the child's exit
// status (0 when the work returned true, 1 when false, 97 when it threw,
// 99 when it died or was killed) and the memory it took beyond what it started with (the
// parent's pages it shares), in MB, from the child's own peak resident size.
// A child that ends the program (an uncaught exception, an abort) is seen as
// such by the parent, which goes on.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <utility>

namespace kob::testing {

inline std::pair<int, long> inChild(const std::function<bool()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {98, 0};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    struct rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    bool ok = false;
    try {
      ok = work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "inChild: the work threw: %s\n", e.what());
      ::_exit(97);
    } catch (...) {
      std::fprintf(stderr, "inChild: the work threw\n");
      ::_exit(97);
    }
    ::getrusage(RUSAGE_SELF, &after);
    const long grown = (after.ru_maxrss - before.ru_maxrss) / 1024;
    (void)!::write(pipe[1], &grown, sizeof(grown));
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipe[1]);
  long grown = -1;
  (void)!::read(pipe[0], &grown, sizeof(grown));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 99, grown};
}

}  // namespace kob::testing
