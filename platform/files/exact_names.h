// ExactNames: while one lives, the disk paths this thread hands to the file
// system are used as written: a part that does not exist is not looked up
// ignoring case. For a caller that has looked its names up itself: a batch
// that writes many new files into one large folder would otherwise read the
// whole folder once per file. Scopes nest; keep them around the calls that
// need them only.
#pragma once

namespace kob::files {

class ExactNames {
 public:
  ExactNames();
  ~ExactNames();
  ExactNames(const ExactNames&) = delete;
  ExactNames& operator=(const ExactNames&) = delete;

  // Whether a scope is open on this thread.
  static bool active();
};

}  // namespace kob::files
