// The steps the screens of the tax files share: the person in charge of the
// current company as the forms propose it, and a form run for its answer.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// A999 DESCR 1-8 of the current company ("" when its code table cannot be
// read); the code table is closed again.
std::string proposedResponsible(Runtime& rt);
// The form `form` run; whether it was confirmed.
bool askForm(Runtime& rt, const char* form);

}  // namespace kob::taxfiles
