// THISAPP's registration of the application object.
#include "app/app_registry.h"

#include "vorlan/util/framework_error.h"

namespace kob::app {

bool AppRegistry::registerApp(Ref<VrlApp> app) {
  // A second registration raises error 1999 before returning false, keeping the first object.
  if (app_) {
    rt_.raise(util::frameworkError(kAppRedefined, "App object redefine error", "ThisApp()"));
    return false;
  }
  app_ = std::move(app);
  return true;
}

VrlApp* AppRegistry::app(bool mustExist) {
  // When the raise returns, null is given back, as for mustExist false.
  if (!app_ && mustExist) rt_.raise(util::frameworkError(kAppUndefined, "App object undefined error", "ThisApp()"));
  return app_.get();
}

}  // namespace kob::app
