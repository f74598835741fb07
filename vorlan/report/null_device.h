// NullDevice (device "nul"): prints nothing. Reports run on it only for the
// side effects of their expressions. Metrics in points: LineHeight and
// CharHeight 12, TopMargin and LeftMargin 28, PageHeight 72 × 29.7 portrait
// or 72 × 21 landscape (orientation beginning "L"); CharWidth stays 0.
#pragma once

#include "vorlan/report/device.h"

namespace kob::report {

class NullDevice : public ReportDevice {
 public:
  NullDevice() : ReportDevice(DeviceType::Null) {}
  std::string_view className() const override { return "VRL_NULPRN"; }

  bool prepare(Report& report, bool keepOpen) override;
  bool destroy(Report&, bool) override { return true; }
};

}  // namespace kob::report
