// The table layer's progress view drawn by the forms layer: the window of
// the function MESSAGE (called by name, so that a replacement is used too)
// with the percentage written in front of its "% completata" line (where the
// text puts it; else row top + 7, column left + cols / 2 - 8), colour slot 10.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::forms {

// Installs the view as the maker of rt.service<data::ProgressDisplay>().
void installProgressView(Runtime& rt);

}  // namespace kob::forms
