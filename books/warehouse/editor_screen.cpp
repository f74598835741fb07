// GSTMOVMAG: the editor of goods received notes, delivery notes and orders.
#include "books/warehouse/editor_screen.h"

#include <chrono>
#include <ctime>

#include "books/common/journal_row.h"
#include "books/warehouse/warehouse_names.h"
#include "books/journal/document_types.h"
#include "books/journal/month_freeze.h"
#include "books/warehouse/document_read.h"
#include "books/warehouse/editor_print.h"
#include "books/warehouse/stock.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// Gives the current local time as "hh:mm", the starting value of MORA; five characters plus the
// terminator fill the buffer exactly.
std::string nowText() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[6];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

// The transport variables from the document's `trs` record.
void loadTransport(Runtime& rt, const journal::DocumentKey& key) {
  // The variables keep the values declareVariables gave them when `trs` cannot be opened or holds
  // no record for type + number.
  data::TableVisit trs(rt, "trs");
  if (!trs) return;
  trs->setOrder(1);
  if (!trs->seek(Value::text(key.type + key.number), false, false) || !trs->found()) return;
  Variables& v = rt.service<Variables>();
  // The date goes into MDTRASP, because MDATA holds the document's own date.
  v.assign("MDTRASP", Value::date(trs->date("DTRAS")));
  v.assign("MORA", Value::text(trs->text("OTRAS")));
  // NCOLLI is read as a 9-digit integer, the width MCOLLI is declared with.
  v.assign("MCOLLI", Value::number(trs->number("NCOLLI"), 9, 0));
  v.assign("MCAUSALE", Value::text(trs->text("CTRAS")));
  v.assign("MTRASP", Value::text(trs->text("CURA")));
  v.assign("MPORTO", Value::text(trs->text("PORTO")));
  v.assign("MTARGA", Value::text(trs->text("TARGA")));
  v.assign("MVETTORE", Value::text(trs->text("VETTORE")));
  v.assign("MASPETTO", Value::text(trs->text("ASPETTO")));
}

}  // namespace

// Every variable is declared in the caller's scope, so all of them disappear when run returns. The
// values are those of a new document, and run overwrites some of them for a stored one.
void EditorScreen::declareVariables(Runtime& rt, PrivateScope& scope) {
  const journal::DocumentKey key = DocumentRead::key(rt);
  const Date yearEnd = journal::DocumentTypes::yearEnd(rt);
  // Sales classes get customer parties (TIPANA "C") and the VAT account of automatic code "005";
  // purchase classes get "F" and "003".
  const bool sales = isSalesSide(key.cls);
  for (const char* n : {"TOTDA", "TOTAV", "TIVA", "MIVA", "MTOTFT", "MLORDO"}) scope.declare(n, Value::number(0, 12, 2));
  scope.declare("MSTRREC", Value::text(""));
  scope.declare("MRECTESTA", Value());
  scope.declare("EDIREC", Value::number(0));
  scope.declare("STAMPABOL", Value::logical(false));
  scope.declare("MALIQ", Value::text(""));
  scope.declare("MSCONTO", Value::text(std::string(6, ' ')));
  scope.declare("MCODPAG", Value::text(std::string(3, ' ')));
  scope.declare("CNUMFAT", Value::text(std::string(20, ' ')));
  scope.declare("MCODICE", Value::text(std::string(6, ' ')));
  scope.declare("MDESCR", Value::text(std::string(40, ' ')));
  scope.declare("MDDOCUM", Value::date(key.date));
  scope.declare("MDSCADE", Value::date(Date()));
  scope.declare("TIPANA", Value::text(sales ? "C" : "F"));
  scope.declare("DOCVE", Value::logical(sales));
  scope.declare("MIVACOD", Value::text(journal::DocumentTypes::autoAccount(rt, sales ? "005" : "003", false)));
  scope.declare("DOCRIT", Value::text("N"));
  // The transport date is capped at the year's end. A document dated after yearEnd starts with
  // yearEnd; with no yearEnd, the document's own date is used.
  scope.declare("MDTRASP", Value::date(!yearEnd.empty() && yearEnd < key.date ? yearEnd : key.date));
  scope.declare("MORA", Value::text(nowText()));
  scope.declare("MCOLLI", Value::number(0, 9, 0));
  scope.declare("MCAUSALE", Value::text(padRight(key.type == "SD" ? "RESO C/DEPOSITO" : "VENDITA", 20)));
  scope.declare("MTRASP", Value::text(std::string(15, ' ')));
  scope.declare("MPORTO", Value::text(std::string(15, ' ')));
  scope.declare("MTARGA", Value::text(std::string(40, ' ')));
  scope.declare("MVETTORE", Value::text(std::string(6, ' ')));
  scope.declare("MASPETTO", Value::text(std::string(15, ' ')));
  scope.declare("LDATITRASP", Value::logical(false));
  scope.declare("ALOTTI", Value::array(std::vector<Value>{}));
  // A document with no date passes month 0 to the freeze check.
  scope.declare("MDOCGELATO", Value::logical(journal::MonthFreeze::frozen(rt, key.date.empty() ? 0 : key.date.month())));
}

void EditorScreen::run(Runtime& rt) {
  // The scope must live until the data entry below has ended, because the form reads these
  // variables.
  PrivateScope scope(rt);
  declareVariables(rt, scope);
  Variables& v = rt.service<Variables>();
  journal::DocumentKey key = DocumentRead::key(rt);
  // For a stored document, the head row sets EDIREC, ACCESSNUM and MDATA, and the transport
  // variables are loaded from `trs`.
  const uint32_t head = DocumentRead::head(rt, key.type, key.number);
  bool closed = false;
  if (head) {
    data::TableVisit mag(rt, "mag");
    mag->goTo(head);
    v.assign("EDIREC", Value::number(head));
    v.assign("ACCESSNUM", mag->value(F::kCounter));
    v.assign("MDATA", Value::date(mag->date(F::kDate)));
    v.assign("MDUPLICA", Value::logical(false));
    v.assign("MEXCLIFOR", Value::text(std::string(6, ' ')));
    // Only orders (classes O and Q) can count as closed, and only when their STATUS is "*".
    closed = (key.cls == 'O' || key.cls == 'Q') && mag->text("STATUS") == "*";
    // The key takes the stored date, so the print after saving uses it.
    key.date = mag->date(F::kDate);
    loadTransport(rt, key);
  } else if (v.logical("MDOCGELATO")) {
    forms::msgStop(rt, "Mese congelato");
    return;
  }
  // A closed order is loaded through the closed-order reader, after a warning that changes will
  // not be kept.
  if (closed) {
    forms::msgExclamation(rt,
                          "L'ordine risulta chiuso o annullato.\nLe eventuali variazioni apportate\n non saranno memorizzate");
    DocumentRead::loadClosedOrder(rt);
  } else {
    DocumentRead::load(rt);
  }
  // Without the data-entry function there is no form to show, so the editor stops here.
  if (!rt.functions().contains(forms::names::kDataEntry)) {
    forms::msgStop(rt, "Maschera del documento non disponibile.", "ERRORE");
    return;
  }
  // Sales classes open the "ricmmve" form, and all other classes open "ricmmaq".
  callIfRegistered(rt, forms::names::kDataEntry, {Value::text(isSalesSide(key.cls) ? "ricmmve" : "ricmmaq")});
  // STAMPABOL starts false, so the document is printed only when it has become true while the form
  // ran.
  if (v.logical("STAMPABOL")) EditorPrint::savedDocument(rt, key);
}

}  // namespace kob::warehouse
