// Event classes of key and event codes, for the event mask.
#include "platform/console/keys.h"

namespace kob::key {

int maskClass(int code) {
  switch (code) {
    case kMouseMove: return mask::kMove;
    case kLeftDown:
    case kLeftDouble: return mask::kLeftDown;
    case kLeftUp: return mask::kLeftUp;
    case kRightDown:
    case kRightDouble: return mask::kRightDown;
    case kRightUp: return mask::kRightUp;
    case kMiddleDown:
    case kMiddleUp:
    case kMiddleDouble: return mask::kMiddle;
    case kWheelForward:
    case kWheelBackward: return mask::kWheel;
    case kResize:
    case kClose: return mask::kWindow;
    default: return isMouse(code) ? mask::kMove : mask::kKeyboard;
  }
}

}  // namespace kob::key
