// The invoice header edited again from the VAT grid.
#include "books/invoices/header_reedit.h"

#include "books/invoices/header_fields.h"
#include "books/invoices/row_preparation.h"
#include "books/journal/form_fields.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {

// F8 of the grid sets this variable, and it is read after the grid has ended, through requested().
constexpr const char* kRequest = "LTESTAFATT";

bool warehouseRows(Runtime& rt) { return rt.service<Variables>().text("DOCMAG") == "S"; }

Value fnTestaFatt(Runtime& rt, Args&) {
  // The request is refused while DOCMAG is "S". Returning false does not end the grid, and the
  // header is not asked for.
  if (warehouseRows(rt)) {
    forms::msgInfo(rt, "La testata di un documento con righe di magazzino\nsi modifica dalla gestione del magazzino.",
                   "ATTENZIONE");
    return Value::logical(false);
  }
  // This only records the request. run() later opens the header form, and it clears the request
  // first.
  rt.service<Variables>().assign(kRequest, Value::logical(true));
  return Value::logical(true);
}

Value fnMemBis(Runtime& rt, Args&) {
  // When the form's fields are not all valid, false is returned before anything is copied, so the
  // form does not end.
  if (!callLogicalIfRegistered(rt, forms::names::kAllValid, {}, true)) return Value::logical(false);
  HeaderFields::capture(rt);
  if (warehouseRows(rt))
    HeaderFields::captureWarehouse(rt);
  else
    RowPreparation::prepare(rt, 1);
  return Value::logical(true);
}

}  // namespace

bool HeaderReedit::requested(Runtime& rt) { return rt.service<Variables>().logical(kRequest); }

void HeaderReedit::clearRequest(Runtime& rt) { rt.service<Variables>().assign(kRequest, Value::logical(false)); }

void HeaderReedit::run(Runtime& rt) {
  // The request is cleared before the form opens, so the header is not asked for again when the
  // grid reopens.
  clearRequest(rt);
  const bool sale = rt.service<Variables>().text("MCLASDOC") == "V";
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, sale ? "bismove" : "bismoaq");
  // If the form is missing, the user gets a message and no header form opens.
  if (!form) {
    forms::msgStop(rt, "Maschera della testata non disponibile.", "ERRORE");
    return;
  }
  forms::dataEntry(rt, *form);
}

void registerHeaderReedit(Runtime& rt) {
  rt.functions().add("KOB_TESTAFATT", fnTestaFatt);
  rt.functions().add("MEMBIS", fnMemBis);
}

}  // namespace kob::invoices
