// AppRegistry: where THISAPP keeps the one application object of the run.
// A Runtime service: rt.service<kob::app::AppRegistry>().
//
// registerApp() accepts one object only: a second raises framework error
// 1999 "App object redefine error" and keeps the first. app() before any
// registration raises 1998 "App object undefined error" unless `mustExist`
// is false, in which case it gives null (the error handler asks that way).
#pragma once

#include "app/app_object.h"
#include "platform/lang/runtime.h"

namespace kob::app {

constexpr int kAppUndefined = 1998;
constexpr int kAppRedefined = 1999;

class AppRegistry {
 public:
  explicit AppRegistry(Runtime& rt) : rt_(rt) {}

  // True when `app` became the application object.
  bool registerApp(Ref<VrlApp> app);
  VrlApp* app(bool mustExist = true);
  Ref<VrlApp> appRef() const { return app_; }

 private:
  Runtime& rt_;
  Ref<VrlApp> app_;
};

}  // namespace kob::app
