// The withholding of a stored invoice read into the editor.
#include "books/invoices/withholding_load.h"

#include "books/invoices/invoice_lent.h"
#include "books/journal/balance.h"
#include "platform/core/cents.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {

constexpr const char* kTitle = "ERRORE!!!";

}  // namespace

void WithholdingLoad::load(Runtime& rt, const InvoiceHeader& stored) {
  // Only "N" means no withholding. Any other value, blank included, goes on to the B rows.
  if (stored.withholding == "N") return;
  if (stored.withholdingRecords.empty()) {
    forms::msgStop(rt, "Manca la quadratura delle ritenute (riga B)", kTitle);
    rt.service<Variables>().assign("DOCRIT", Value::text("S"));
    return;
  }
  const LentFunction& read = rt.service<InvoiceLent>().withholdingRead;
  // Each stored B row's record number goes to the read function in turn. The check below sees the
  // LORDO and INPS4 left by the last read.
  for (uint32_t rec : stored.withholdingRecords) callLent(rt, read, {Value::number(rec)});
  // With no read function nothing was read, so the zero check is skipped.
  if (!read) return;
  // LORDO plus INPS4 is compared in whole cents. Any sum that keeps a nonzero cent returns here,
  // and only a zero sum reaches the message.
  if (Cents::of(rt.service<Variables>().value("LORDO").asNumber() + rt.service<Variables>().value("INPS4").asNumber()) != Cents()) return;
  forms::msgStop(rt, "L'imponibile soggetto a ritenuta d'acconto\n\xE8 pari a zero.\nRicontrollare quadro ritenute", kTitle);
  rt.service<Variables>().assign("MALRIT", Value::number(0, 5, 2));
}

}  // namespace kob::invoices
