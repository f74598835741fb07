// The table of a module's long runs for the wait-window tests: each row
// opens one run on the headless console and answers it as a user does
// (the entry's function, its form, the confirm keys, Esc half-way where
// the run asks something); after each row the screen must be the one
// before it, so that no wait window or box is left drawn, and every
// scripted key must have been read.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/lang/runtime.h"

namespace kob::testing {

struct LongRun {
  const char* name;
  std::function<void()> run;
};

inline void expectNoWindowLeft(Runtime& rt, HeadlessBackend& backend, const std::vector<LongRun>& runs) {
  Screen& screen = rt.service<Console>().screen();
  screen.write(0, 0, "KOB - prima di ogni elaborazione", 0x07);
  for (const LongRun& r : runs) {
    SCOPED_TRACE(r.name);
    const std::string before = screen.dumpText();
    try {
      r.run();
    } catch (const InputExhausted& e) {
      ADD_FAILURE() << "the run asked more than the row answers:\n" << e.screenDump();
      backend.clearScript();
      continue;
    }
    EXPECT_EQ(backend.scriptLeft(), 0u) << "every answer is taken";
    backend.clearScript();
    EXPECT_EQ(screen.dumpText(), before);
  }
}

}  // namespace kob::testing
