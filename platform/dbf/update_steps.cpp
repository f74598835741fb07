// The hook on the steps of an update.
#include "platform/dbf/update_steps.h"

#include <atomic>

namespace kob::dbf {
namespace {

std::atomic<UpdateStepHook> installedStepHook{nullptr};

}  // namespace

void setUpdateStepHook(UpdateStepHook h) { installedStepHook.store(h); }

void updateStepDone(UpdateStep step) {
  if (UpdateStepHook h = installedStepHook.load()) h(step);
}

}  // namespace kob::dbf
