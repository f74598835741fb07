// Screen updates through the terminal back end: 1,000 updates of 200 changed
// cells each on a 35 x 128 screen, shown on a pseudo-terminal whose other end
// a thread drains. Prints the median time per update and the bytes sent per
// changed cell, which must follow the changed cells, not the screen size.
// Then the window back end on a virtual display: the median of a full
// repaint of the 128 x 35 cells and of a one-cell update (goals 16 ms and
// 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <numeric>
#include <poll.h>
#include <random>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/console/bench_window.h"
#include "platform/console/screen.h"
#include "platform/console/terminal.h"

namespace {

constexpr int kUpdates = 1000;
constexpr int kCellsPerUpdate = 200;  // the run the figures come from

struct Results {
  std::vector<double> updateMs;
  uint64_t bytes = 0;
  uint64_t cells = 0;
};

// Reads and counts everything written to the terminal until stopped.
class Drain {
 public:
  explicit Drain(int fd) : fd_(fd), thread_([this] { run(); }) {}
  ~Drain() {
    stop_ = true;
    thread_.join();
  }

 private:
  void run() {
    char buf[65536];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && read(fd_, buf, sizeof buf) <= 0) break;
    }
  }
  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One update: `count` distinct cells get a different glyph and a random colour.
void changeCells(kob::Screen& s, std::mt19937& rng, std::vector<int>& positions, int count) {
  std::shuffle(positions.begin(), positions.end(), rng);
  kob::Screen::Batch batch(s);
  for (int i = 0; i < count; ++i) {
    int row = positions[static_cast<size_t>(i)] / s.cols(), col = positions[static_cast<size_t>(i)] % s.cols();
    kob::Cell c = s.cell(row, col);
    c.glyph = c.glyph == U'Z' ? U'A' : (c.glyph < U'A' || c.glyph > U'Z') ? U'A' : c.glyph + 1;
    c.attr = static_cast<uint8_t>(rng() & 0xFF);
    s.put(row, col, c);
  }
}

void benchUpdates(benchmark::State& state, Results& out) {
  const int count = static_cast<int>(state.range(0));
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize ws{};
  ws.ws_row = 35;
  ws.ws_col = 128;
  ioctl(slave, TIOCSWINSZ, &ws);
  {
    Drain drain(master);
    auto term = kob::TerminalBackend::open(slave, slave);
    if (!term) {
      state.SkipWithError("terminal back end did not start");
      return;
    }
    kob::Screen screen(35, 128);
    screen.setPresenter([&](const kob::Screen& s) { term->present(s); });
    screen.clear(0x17);
    std::mt19937 rng(42);
    std::vector<int> positions(static_cast<size_t>(screen.rows() * screen.cols()));
    std::iota(positions.begin(), positions.end(), 0);
    out = Results{};
    const uint64_t startBytes = term->bytesWritten();
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      changeCells(screen, rng, positions, count);
      auto t1 = std::chrono::steady_clock::now();
      out.updateMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      out.cells += static_cast<uint64_t>(count);
    }
    out.bytes = term->bytesWritten() - startBytes;
    state.counters["bytes_per_cell"] = static_cast<double>(out.bytes) / static_cast<double>(out.cells);
  }
  close(slave);
  close(master);
}

}  // namespace

int main(int argc, char** argv) {
  // The 50- and 1,000-cell runs show that the bytes follow the changed
  // cells; the figures come from the 200-cell run.
  Results results, other;
  for (int cells : {50, kCellsPerUpdate, 1000}) {
    Results* into = cells == kCellsPerUpdate ? &results : &other;
    benchmark::RegisterBenchmark("terminal_update", [into](benchmark::State& st) { benchUpdates(st, *into); })
        ->Arg(cells)
        ->Iterations(kUpdates)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (results.updateMs.empty()) return 1;
  std::vector<double> ms = results.updateMs;
  std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("figure: update_ms %.4f\n", median);
  std::printf("figure: bytes_per_changed_cell %.2f\n",
              static_cast<double>(results.bytes) / static_cast<double>(results.cells));
  if (auto w = kob::bench::windowTimes(200)) {
    std::printf("figure: window_full_repaint_ms %.4f\n", w->fullMs);
    std::printf("figure: window_one_cell_ms %.4f\n", w->oneCellMs);
  } else {
    std::printf("figure: window_full_repaint_ms n/a (no window: built without it, or no display)\n");
  }
  return 0;
}
