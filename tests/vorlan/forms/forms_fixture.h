// A runtime with the message functions registered and a headless console
// that keeps a copy of the screen each time the program waits for input, so
// that a test can look at a box while it is open.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/runtime.h"
#include "tests/support/call_registered.h"
#include "tests/support/snapshot_backend.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message_functions.h"

namespace kob::forms::test {

using kob::testing::SnapshotBackend;

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() : con(rt.service<Console>()) {
    registerMessageFunctions(rt);
    auto b = std::make_unique<SnapshotBackend>();
    backend = b.get();
    con.setBackend(std::move(b));
  }

  Screen& screen() { return con.screen(); }
  // The screen as it stood when the program first waited for input.
  const Screen& firstWait() {
    EXPECT_FALSE(backend->snapshots.empty());
    return backend->snapshots.front();
  }
  // Calls a registered function by name.
  Value call(const char* name, std::vector<Value> args) {
    return kob::testing::callRegistered(rt, name, std::move(args));
  }
  // Fills the screen with a pattern so that restoring it can be checked.
  void paintBackground() {
    for (int r = 0; r < screen().rows(); ++r)
      screen().write(r, 0, std::string(static_cast<size_t>(screen().cols()), static_cast<char>('a' + r % 26)),
                     static_cast<uint8_t>(0x17 + r % 3));
  }
  std::vector<Cell> cells() const { return con.screen().cells(); }

  static Value num(double n) { return Value::number(n); }
  static Value txt(const char* s) { return Value::text(s); }

  Runtime rt;
  Console& con;
  SnapshotBackend* backend = nullptr;
};

// The glyphs of a row from `col`, `len` cells, as UTF-8.
inline std::string rowSlice(const Screen& s, int row, int col, int len) {
  return s.dumpRect(row, col, row, col + len - 1);
}

// Where a UTF-8 text first appears on the screen: row and column, or -1, -1.
inline std::pair<int, int> findText(const Screen& s, const std::string& utf8) {
  for (int r = 0; r < s.rows(); ++r) {
    const std::string line = s.rowText(r);
    const size_t at = line.find(utf8);
    if (at == std::string::npos) continue;
    int col = 0;
    for (size_t i = 0; i < at; ++i)
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
    return {r, col};
  }
  return {-1, -1};
}

}  // namespace kob::forms::test
