// The automatic payment of a saved invoice.
#include "books/payments/automatic_payment.h"

#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/numbering.h"
#include "books/payments/open_items.h"
#include "books/withholding/withholding_payment.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::payments {

using common::MovField;

namespace {

// Only these five fields are set; every other field keeps the EditRow default.
journal::EditRow paymentRow(const std::string& kind, const std::string& code, const std::string& side, double amount,
                            const std::string& descr) {
  journal::EditRow r;
  r.kind = kind;
  r.code = code;
  r.side = side;
  r.amount = amount;
  r.descr = descr;
  return r;
}

}  // namespace

bool AutomaticPayment::prepare(Runtime& rt) {
  const Date date = rt.service<Variables>().value("MDATA").asDate();
  // The document's type is padded to 2 and its number to 6 so that they line up with the journal's
  // date key.
  const std::string type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  const std::string number = padRight(rt.service<Variables>().text("MNDOC"), 6);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) {
    forms::msgStop(rt, "Archivio di lavoro dei movimenti non aperto: pagamento automatico non preparato.", "ERRORE");
    return false;
  }
  uint32_t head = 0;
  books::OpenItemKey key;
  double total = 0;
  bool withholding = false;
  {
    data::TableVisit mov(rt, "mov");
    if (!mov) return false;
    mov->setOrder(journal::Numbering::kByDate);
    // Looks for the invoice's row with letter "A" by date, type and number; without it nothing is
    // prepared.
    if (!mov->seek(Value::text(date.dtos() + type + number + "A"), false, false) || !mov->found()) {
      forms::msgStop(rt, "Documento " + type + " " + number + " non trovato: pagamento automatico non preparato.",
                     "ERRORE");
      return false;
    }
    head = mov->recno();
    key = OpenItems::keyOfRow(*mov);
    // The row's amount, whichever side it is booked on.
    total = mov->number(MovField::kDebit) + mov->number(MovField::kCredit);
    withholding = mov->text(MovField::kVatCode).starts_with("*");
  }
  const double paid = OpenItems::paid(rt, key);
  // Rounded to cents, e.g. a total of 1220 with 500 paid leaves 720.
  const double residual = roundHalfAway(total - paid, 2);
  if (residual == 0) {
    // With nothing left to pay, the edit copy is emptied and nothing else changes.
    tmov->zap();
    forms::msgInfo(rt, "Il documento risulta gi\xE0 pagato.", "ATTENZIONE");
    return false;
  }
  // Automatic account 001 is needed only for the cash row, which a withholding payment doesn't
  // use.
  const std::string cashAccount = withholding ? std::string() : journal::DocumentTypes::autoAccount(rt, "001", false);
  if (!withholding && trimRight(cashAccount).empty()) {
    forms::msgStop(rt, "Attenzione conto automatico 001 inesistente\n\nPagamento automatico non preparato.", "ERRORE");
    return false;
  }
  tmov->zap();
  if (withholding) {
    data::TableVisit mov(rt, "mov");
    // The withholding payment is prepared from the invoice's head row, so mov is put back on it
    // first.
    mov->goTo(head);
    if (!withholding::WithholdingPayment::prepare(rt)) return false;
  } else {
    // For a sale the party row goes on side "A" and the cash row on "D"; for a purchase the sides
    // are swapped.
    const bool sale = key.kind == "C";
    const std::string descr = type + number + " del " + date.format("dd/mm/yyyy");
    journal::EditRow party = paymentRow(key.kind, key.code, sale ? "A" : "D", residual, descr);
    // The party row refers to the invoice's open item, so that OpenItems::paid counts this payment
    // against it later.
    party.refDate = key.date;
    party.refType = key.type;
    party.refNumber = key.number;
    journal::EditRow cash = paymentRow("G", cashAccount, sale ? "D" : "A", residual, descr);
    cash.counterpart = rt.service<Variables>().text("MCPARTE");
    journal::appendEditRow(*tmov, party);
    journal::appendEditRow(*tmov, cash);
    tmov->commit();
  }
  rt.service<Variables>().assign("MTDOC", Value::text("P "));
  rt.service<Variables>().assign("MCLASDOC", Value::text("P"));
  // The editor's variables now describe a new document "P " with the next number for the invoice's
  // date. It is marked as not existing and as a duplicate.
  rt.service<Variables>().assign("MNDOC", Value::text(journal::Numbering::next(rt, "P ", date)));
  rt.service<Variables>().assign("ESISTE", Value::logical(false));
  rt.service<Variables>().assign("MDUPLICA", Value::logical(true));
  return true;
}

}  // namespace kob::payments
