// UserPrompts: the questions and progress windows of the table layer, shown
// through the message functions registered by name (VRL_MSGRETRYCANCEL,
// VRL_MSGNOYES, VRL_MSGSTOP, MESSAGE). Where a function is not registered
// the question gets its safe answer (Cancel, No) and no window is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::data {

// Message-box results.
constexpr int kRetry = 4;
constexpr int kCancel = 2;

// Retry/Cancel box; returns kRetry or kCancel.
int askRetryCancel(Runtime& rt, std::string_view text);
// Yes/No box with No preselected; true for Yes.
bool askNoYes(Runtime& rt, std::string_view text);
// Stop box (an error the user must read).
void tellStop(Runtime& rt, std::string_view text);

// A MESSAGE window with a percentage written in front of its "% completata"
// line: row top + 7, column left + cols / 2 - 8, colour slot 10. Refreshed
// at most about 10,000 times however large the job. Closed on destruction.
class ProgressWindow {
 public:
  ProgressWindow(Runtime& rt, std::string text);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void update(uint32_t done, uint32_t total);

 private:
  Runtime& rt_;
  Value window_;
};

}  // namespace kob::data
