// UserPrompts: the questions and progress windows of the table layer, shown
// through the message functions registered by name (VRL_MSGRETRYCANCEL,
// VRL_MSGNOYES, VRL_MSGSTOP) and the progress view of progress_display.h.
// Where a function is not registered the question gets its safe answer
// (Cancel, No); without a progress view nothing is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/progress_display.h"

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

// The progress of one job in the installed progress view, refreshed at most
// about 10,000 times however large the job. Taken away on destruction.
class ProgressWindow {
 public:
  ProgressWindow(Runtime& rt, std::string text);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void update(uint32_t done, uint32_t total);

 private:
  std::unique_ptr<ProgressView> view_;
};

}  // namespace kob::data
