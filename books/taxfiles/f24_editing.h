// The F24 form being edited, as its screens share it: the header's values
// (the privates of EDITF24), the totals per section, whether the form is
// in the table and whether it was deleted or saved from its form.
#pragma once

#include "books/taxfiles/f24_forms.h"
#include "platform/lang/runtime.h"

namespace kob::forms {
class FormEngine;
}

namespace kob::taxfiles {

struct F24Editing {
  F24Totals totals;
  bool existed = false;  // in the table before this edit, or lines stored since
  bool deleted = false;
  bool saved = false;
};

// The header as the privates of EDITF24 hold it.
F24Head editedF24Head(Runtime& rt);
// Whether the form is in the table (ESISTE).
bool editedF24Exists(Runtime& rt);
void setEditedF24Exists(Runtime& rt, bool exists);
// The form "anaf24" (the current one or the one under the current grid);
// its values are taken into their privates.
forms::FormEngine* takeF24FormValues(Runtime& rt);
// The totals of the form's stored lines drawn in "anaf24".
void drawF24Totals(Runtime& rt);
// A section's totals on the bottom rows beside its grid.
void drawF24SectionTotals(Runtime& rt, char section);
// Money as "@ZE 999,999,999.99" shows it (blank when zero), right-aligned.
std::string f24Money(Cents c, size_t width);

// The form being edited printed on PDF with layout "f24", over the image
// "f24.jpg" of the common folder; without it the user is told and the form
// is printed all the same.
void printF24Form(Runtime& rt);

void registerF24Editor(Runtime& rt);
void registerF24Grids(Runtime& rt);

}  // namespace kob::taxfiles
