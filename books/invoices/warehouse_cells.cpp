// The cells of the warehouse invoice grid.
#include "books/invoices/warehouse_cells.h"

#include "vorlan/forms/engine/form_engine.h"

namespace kob::invoices {
namespace {

// With no running form or no active cell, nothing changes and the answer is an empty value.
// Otherwise only the colours are reset, and the cell's value is returned unchanged.
Value fnResetColor(Runtime& rt, Args&) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  forms::VrlGet* cell = form ? form->active() : nullptr;
  if (!cell) return Value();
  cell->setColors(form->unselectedColour(), form->enhancedColour());
  return cell->value();
}

}  // namespace

void registerWarehouseCells(Runtime& rt) { rt.functions().add("RESETCOLOR", fnResetColor); }

}  // namespace kob::invoices
