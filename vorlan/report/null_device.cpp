// NullDevice: the metrics of a page of points, and nothing printed.
#include "vorlan/report/null_device.h"

#include "vorlan/report/report.h"

namespace kob::report {

bool NullDevice::prepare(Report& report, bool) {
  const std::string& orient = report.layout().orient;
  m_.landscape = !orient.empty() && (orient[0] == 'L' || orient[0] == 'l');
  m_.pageHeight = 72 * (m_.landscape ? 21.0 : 29.7);
  m_.topMargin = 28;
  m_.leftMargin = 28;
  m_.charHeight = 12;
  m_.lineHeight = 12;
  setBottomMargin(report.layout().footLen);
  return true;
}

}  // namespace kob::report
