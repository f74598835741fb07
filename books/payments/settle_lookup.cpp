// The look-up that pays an item from the journal grid, and the list of the
// payments of an invoice.
#include "books/payments/settle_lookup.h"

#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/form_fields.h"
#include "books/withholding/withholding_names.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::payments {

using common::MovField;

namespace {

// An empty date shows as the blank mask, as wide as a formatted date, so the columns of the list
// stay aligned.
std::string dateText(Date d) { return d.empty() ? "  /  /    " : d.format("dd/mm/yyyy"); }

// The amount as the picture "@E 999,999,999.99" shows it.
std::string euro(Runtime& rt, double v) {
  return Picture::parse("@E 999,999,999.99").format(Value::number(v, 12, 2), rt.settings());
}

void writeRow(Runtime& rt, const OpenItem& item) {
  // If the edit copy is not open, nothing is written.
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) return;
  // The row takes what is still open on the item, not its whole amount.
  const double amount = item.residual();
  tmov->put(MovField::kRefDate, Value::date(item.key.date));
  tmov->put(MovField::kRefType, Value::text(item.key.type));
  tmov->put(MovField::kRefNumber, Value::text(item.key.number));
  tmov->put(MovField::kDescr, Value::text(item.key.description()));
  tmov->put("IMPORTO", Value::number(amount, 12, 2));
  // The same residual is also assigned to the variable _VAR.
  rt.service<Variables>().assign("_VAR", Value::number(amount, 12, 2));
  // The grid writes its fields back when the row is left: they show the
  // same reference.
  if (journal::formField(rt, "tmov->IMPORTO")) journal::replaceTyped(rt, "tmov->IMPORTO", Value::number(amount, 12, 2));
  if (journal::formField(rt, "tmov->DESCR")) journal::replaceTyped(rt, "tmov->DESCR", Value::text(item.key.description()));
  tmov->commit();
}

// The party of the row: as typed in the grid, else as stored in the edit
// copy.
std::string partyOfRow(Runtime& rt) {
  // The typed values are used only when both fields are on the form; a non-text value adds nothing
  // to the party.
  if (journal::formField(rt, "tmov->CONTIP") && journal::formField(rt, "tmov->CODICE")) {
    const Value kind = journal::typedValue(rt, "tmov->CONTIP"), code = journal::typedValue(rt, "tmov->CODICE");
    return (kind.isText() ? kind.textCopy() : std::string()) + (code.isText() ? code.textCopy() : std::string());
  }
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  return tmov ? tmov->text(MovField::kKind) + tmov->text(MovField::kCode) : std::string();
}

// The whole withholding payment in place of the row being typed.
bool withholdingPayment(Runtime& rt, const OpenItem& item) {
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  // The row being typed is marked deleted before the withholding payment is prepared, and it stays
  // deleted even when the preparation fails below.
  if (tmov && !tmov->eof()) tmov->setDeleted(true);
  data::TableVisit mov(rt, "mov");
  // The journal is placed on the item's own record for PREPRITEN; a closed journal or a record
  // that cannot be reached gives false.
  if (!mov || !mov->goTo(item.record)) return false;
  // The function is called by name, so when nothing is registered under it the user is told and
  // false is returned.
  std::optional<Value> done = callIfRegistered(rt, withholding::names::kPrepRiten, {});
  if (!done) {
    forms::msgInfo(rt, "Pagamento con ritenuta: funzione non ancora disponibile.", "ATTENZIONE");
    return false;
  }
  // Only a logical true from PREPRITEN counts as done.
  return done->isLogical() && done->asLogical();
}

}  // namespace

std::string SettleLookup::itemLine(Runtime& rt, const OpenItem& item) {
  // The first character of ALIQUO ("*" for a withholding), or a blank when ALIQUO is empty.
  const char mark = item.vatCode.empty() ? ' ' : item.vatCode[0];
  return item.type + item.number + "  " + std::string(1, mark) + "  " + dateText(item.date) + " " + euro(rt, item.residual()) +
         "  " + item.key.type + item.key.number + " " + dateText(item.key.date);
}

bool SettleLookup::settle(Runtime& rt, const std::string& partyText) {
  // An empty argument takes the party from the grid row; "F12" becomes "F12    ", so kind is "F"
  // and code "12    ".
  const std::string party = padRight(partyText.empty() ? partyOfRow(rt) : partyText, 7);
  const std::string kind = party.substr(0, 1);
  if (kind != "C" && kind != "F") {
    forms::msgInfo(rt, "Il saldaconto vale per le righe di clienti e fornitori.", "ATTENZIONE");
    return false;
  }
  // Only the items not fully paid are offered, in the order unpaid gives them, so `lines` and
  // `items` share their indexes.
  const std::vector<OpenItem> items = OpenItems::unpaid(rt, kind, party.substr(1, 6));
  std::vector<std::string> lines;
  for (const OpenItem& item : items) lines.push_back(itemLine(rt, item));
  forms::PickOptions opts;
  opts.rows = 10;
  opts.header = "Selezione fattura|N.Docum.  R  Data Mov.        Importo  Rif.partita";
  // run gives a 1-based choice; 0 or less (Esc or an empty list) ends with nothing written, and
  // the item is taken at index chosen - 1.
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  if (chosen <= 0) return false;
  const OpenItem& item = items[static_cast<size_t>(chosen - 1)];
  // Only an item with withholding on which nothing is paid yet takes the withholding path, and its
  // result is returned.
  if (!item.vatCode.empty() && item.vatCode[0] == '*' && item.paid == 0) return withholdingPayment(rt, item);
  writeRow(rt, item);
  return false;
}

bool SettleLookup::payments(Runtime& rt) {
  // MTDOC and MNDOC are padded to 2 and 6 characters so that their concatenation has the width of
  // the reference key sought in order 5.
  const std::string type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  const std::string number = padRight(rt.service<Variables>().text("MNDOC"), 6);
  std::vector<std::string> lines;
  {
    data::TableVisit mov(rt, "mov");
    // With the journal closed, no list is shown and the result is false.
    if (!mov) return false;
    mov->setOrder(5);
    // A soft seek lands on the first reference at or after the document, and the loop stops at the
    // first row that refers elsewhere.
    for (mov->seek(Value::text(type + number), true, false); !mov->eof(); mov->skip(1)) {
      if (mov->text(MovField::kRefType) + mov->text(MovField::kRefNumber) != type + number) break;
      // Each line shows the referring row's date, its document, and DARE + AVERE.
      lines.push_back(dateText(mov->value(MovField::kDate).asDate()) + " " + mov->text(MovField::kType) +
                      mov->text(MovField::kNumber) + " " +
                      euro(rt, mov->number(MovField::kDebit) + mov->number(MovField::kCredit)));
    }
  }
  forms::PickOptions opts;
  opts.header = " Documenti derivati|Data Mov. N.Docum.         Importo";
  forms::ArrayPickList(rt, lines, opts).run();
  // The result is true whenever the list was shown, even when it was empty or dismissed.
  return true;
}

}  // namespace kob::payments
