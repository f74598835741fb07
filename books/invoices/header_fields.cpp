// The header form's fields into the editor's variables.
#include "books/invoices/header_fields.h"

#include <initializer_list>

#include "books/journal/form_fields.h"
#include "platform/lang/variables.h"

namespace kob::invoices {
namespace {

void copyTyped(Runtime& rt, std::initializer_list<const char*> sources) {
  for (const char* source : sources) {
    // typedValue gives nil for a field the running form does not have. In that case the variable
    // keeps its previous value.
    Value typed = journal::typedValue(rt, source);
    if (!typed.isNil()) rt.service<Variables>().assign(source, typed);
  }
}

}  // namespace

void HeaderFields::capture(Runtime& rt) {
  copyTyped(rt, {"mCodice", "mSConto", "mDescr", "mTotFt", "DocRit", "mCodPag", "mDScade", "mDDocum", "cNumFat",
                 "DocMag"});
}

void HeaderFields::captureWarehouse(Runtime& rt) {
  copyTyped(rt, {"mTotFt", "mAgente"});
  // A sale takes the payment code and destination. Any other class takes only the supplier number.
  if (rt.service<Variables>().text("MCLASDOC") == "V")
    copyTyped(rt, {"mCodPag", "mSConto"});
  else
    copyTyped(rt, {"cNumFat"});
}

}  // namespace kob::invoices
