// The withholding of a stored invoice read into the editor.
#include "books/invoices/withholding_load.h"

#include "books/journal/balance.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/msgbox.h"

namespace kob::invoices {
namespace {

constexpr const char* kTitle = "ERRORE!!!";

}  // namespace

void WithholdingLoad::load(Runtime& rt, const InvoiceHeader& stored) {
  if (stored.withholding == "N") return;
  if (stored.withholdingRecords.empty()) {
    forms::msgStop(rt, "Manca la quadratura delle ritenute (riga B)", kTitle);
    rt.service<Variables>().assign("DOCRIT", Value::text("S"));
    return;
  }
  for (uint32_t rec : stored.withholdingRecords) callIfRegistered(rt, "KOB_LEGGIRIT", {Value::number(rec)});
  if (!rt.functions().contains("KOB_LEGGIRIT")) return;
  if (journal::cents(rt.service<Variables>().value("LORDO").asNumber() + rt.service<Variables>().value("INPS4").asNumber()) != 0) return;
  forms::msgStop(rt, "L'imponibile soggetto a ritenuta d'acconto\n\xE8 pari a zero.\nRicontrollare quadro ritenute", kTitle);
  rt.service<Variables>().assign("MALRIT", Value::number(0, 5, 2));
}

}  // namespace kob::invoices
