// RunningReport: the report THISREPORT() gives, one per Runtime
// (rt.service<RunningReport>()). A report becomes it at init and stays it
// after a destroy with the keep-open flag, so that the next report continues
// its output; a destroy without the flag clears it.
#pragma once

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

 private:
  Ref<Report> report_;
};

}  // namespace kob::report
