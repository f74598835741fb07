// AreasCloser: closes every work area when it goes out of scope, so that the
// tables a screen or a print opened for itself go with it however it ends (a
// return, an Esc, an error raised through the handler).
#pragma once

#include "platform/dbf/work_areas.h"

namespace kob::dbf {

class AreasCloser {
 public:
  explicit AreasCloser(WorkAreas& areas) : areas_(areas) {}
  ~AreasCloser() { areas_.closeAll(); }
  AreasCloser(const AreasCloser&) = delete;
  AreasCloser& operator=(const AreasCloser&) = delete;

 private:
  WorkAreas& areas_;
};

}  // namespace kob::dbf
