// DeletionScreen (DELMVPN): the deletion of the document being edited on
// the screen: refused in a box when it is read-only, confirmed by the user,
// the questions of the deletion asked in Yes/No boxes (No focused), its
// outcome told. Once the document is removed the grid is left as with Esc
// (two Esc queued: no question of abandon, nothing emptied or saved again);
// answered No or refused, the grid goes on. Always false, so that the grid
// itself neither empties its rows nor asks about them.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::deletion {

class DeletionScreen {
 public:
  static bool run(Runtime& rt);
};

}  // namespace kob::deletion
