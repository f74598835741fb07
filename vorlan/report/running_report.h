// RunningReport: the report THISREPORT() gives, one per Runtime
// (rt.service<RunningReport>()). A report becomes it at init and stays it
// after a destroy with the keep-open flag, so that the next report continues
// its output; a destroy without the flag clears it. It also remembers the
// name a chain's first call gave the output in place of the caller's, so
// that the chain's next calls, which pass the caller's name again, continue
// the same file.
#pragma once

#include <string>
#include <utility>

#include "platform/core/ref.h"
#include "vorlan/report/report.h"

namespace kob::report {

class RunningReport {
 public:
  const Ref<Report>& get() const { return report_; }
  // Makes `r` the running report (nothing clears it) and gives the previous one.
  Ref<Report> set(Ref<Report> r) {
    Ref<Report> old = std::move(report_);
    report_ = std::move(r);
    return old;
  }
  void clearIf(const Report* r) {
    if (report_.get() == r) report_ = nullptr;
  }
  // The chain's output is `chosen` (without extension) where its caller said `asked`.
  void renamed(std::string asked, std::string chosen) {
    asked_ = std::move(asked);
    chosen_ = std::move(chosen);
  }
  // The name a call of the running chain writes to in place of `asked`.
  const std::string& nameFor(const std::string& asked) const { return report_ && asked == asked_ ? chosen_ : asked; }

 private:
  Ref<Report> report_;
  std::string asked_, chosen_;
};

}  // namespace kob::report
