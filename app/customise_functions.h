// The user's customisation of the interface, by name: APPCOLORSHOW (the
// colour editor), CHANGECOLOR (the colour picker), CHANGEAPPFONT (the font
// list), RESETLAYOUTTODEFAULT (the stored choice removed) and CREDITS (the
// about box).
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

void registerCustomiseFunctions(Runtime& rt);

// The lines of the about box: program, version and build, runtime, compiler.
std::string creditsText(Runtime& rt);

}  // namespace kob::app
