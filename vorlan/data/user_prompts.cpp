// Questions and progress windows of the table layer, through the registered
// message functions.
#include "vorlan/data/user_prompts.h"

#include <cstdint>
#include <utility>

#include "platform/lang/named_call.h"

namespace kob::data {

int askRetryCancel(Runtime& rt, std::string_view text) {
  std::optional<Value> v = callIfRegistered(rt, "VRL_MSGRETRYCANCEL", {Value::text(std::string(text))});
  // Any reply other than a number that truncates to kRetry counts as Cancel: an unregistered
  // function, a logical reply or any other button number all give kCancel.
  return v && v->isNumber() && static_cast<int>(v->asNumber()) == kRetry ? kRetry : kCancel;
}

bool askNoYes(Runtime& rt, std::string_view text) {
  std::optional<Value> v = callIfRegistered(rt, "VRL_MSGNOYES", {Value::text(std::string(text))});
  return v && v->isLogical() && v->asLogical();
}

void tellStop(Runtime& rt, std::string_view text) {
  callIfRegistered(rt, "VRL_MSGSTOP", {Value::text(std::string(text))});
}

ProgressWindow::ProgressWindow(Runtime& rt, std::string text)
    : view_(rt.service<ProgressDisplay>().open(rt, std::move(text))) {}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::update(uint32_t done, uint32_t total) {
  if (!view_ || total == 0) return;
  // Below 10,000 every call repaints; above that, only multiples of total/10000 do (total 50,000
  // gives step 5, so done 7 is skipped), and done == total always shows.
  uint32_t step = total < 10000 ? 1 : total / 10000;
  if (done % step != 0 && done != total) return;
  // Done is widened to 64 bits so done * 100 cannot overflow a 32-bit value on large jobs.
  view_->showPercent(static_cast<int>(static_cast<uint64_t>(done) * 100 / total));
}

}  // namespace kob::data
