// DeletionScreen (DELMVPN): the deletion of the document being edited on
// the screen: refused in a box when it is read-only, confirmed by the user,
// the questions of the deletion asked in Yes/No boxes (No focused), its
// outcome told. Returns true when the grid is to be left (also when the
// deletion is not confirmed), false when nothing happened.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::deletion {

class DeletionScreen {
 public:
  static bool run(Runtime& rt);
};

}  // namespace kob::deletion
