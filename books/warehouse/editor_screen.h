// GSTMOVMAG: the editor of goods received notes, delivery notes and orders
// from "Prima Nota": the shared variables of the editor, the document
// loaded into `tmag`, the header form and, from its F10, the warehouse
// grid; then the print when it was asked for.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

class EditorScreen {
 public:
  static void run(Runtime& rt);
  // The shared variables of the editor, declared in the caller's scope.
  static void declareVariables(Runtime& rt, PrivateScope& scope);
};

}  // namespace kob::warehouse
