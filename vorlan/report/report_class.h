// The report classes of the class table (VRL_REPORT, and VRL_DEVICE with the
// metrics and MaxRow() that the devices VRL_NULPRN, VRL_EPSONPRN, VRL_TXTPRN
// and VRL_HTMLPRN inherit) and THISREPORT.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::report {

void registerReportClasses(Runtime& rt);

}  // namespace kob::report
