// FormTooltip: showing and removing a form's tooltip.
#include "vorlan/forms/engine/form_engine_tooltip.h"

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/keys/tooltip.h"

namespace kob::forms {

void FormTooltip::show(Runtime& rt, int row, int col, std::string_view text) {
  // Empty text shows nothing, but the caller has already erased the old box and recorded the field
  // or key.
  if (text.empty()) return;
  Screen& screen = rt.service<Console>().screen();
  box_ = Tooltip::showText(screen, row, col, text, rt.service<ColourSlots>().slot(24));
}

void FormTooltip::showField(Runtime& rt, int item, int row, int col, std::string_view text) {
  // On the same field with no key tooltip active, the existing box stays without being redrawn. A
  // key tooltip in between forces a redraw.
  if (item == field_ && key_ == 0) return;
  erase(rt);
  field_ = item;
  show(rt, row, col, text);
}

void FormTooltip::showKey(Runtime& rt, int code, int row, int col, std::string_view text) {
  if (code == key_ && field_ == 0) return;
  erase(rt);
  key_ = code;
  show(rt, row, col, text);
}

void FormTooltip::erase(Runtime& rt) {
  // The saved cells are put back before the box is forgotten. Both ids are reset, so the next show
  // always redraws.
  if (box_) rt.service<Console>().screen().restore(*box_);
  box_.reset();
  field_ = 0;
  key_ = 0;
}

}  // namespace kob::forms
