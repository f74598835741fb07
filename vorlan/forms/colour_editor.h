// The colour editor and the colour picker. The editor shows the sample
// screen in the present colour slots; a left click on an element opens the
// picker for that element's slot and stores the attribute chosen in the
// slot (ColourSlots), redrawing the sample. It ends on the outer window's
// close corner, or on Esc after asking whether the colours are to be the
// user's own. The screen is put back as it was.
//
//   if (runColourEditor(rt)) ... store rt.service<ColourSlots>().bytes() ...
#pragma once

namespace kob {
class Runtime;
}

namespace kob::forms {

// Whether the user asked to keep the colours as his own (Esc, then Yes).
bool runColourEditor(Runtime& rt);
// The picker for slot `slot`: the attribute chosen (0..255) or -1.
int runColourPicker(Runtime& rt, int slot);

}  // namespace kob::forms
