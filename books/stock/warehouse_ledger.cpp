// The warehouse ledger of an article.
#include "books/stock/warehouse_ledger.h"

#include "books/journal/document_types.h"
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock {
namespace {

// The rows are sought and walked in this index order; the date part puts the rows before the
// period first.
constexpr int kByAccount = 2;  // contip+codice+the note's or the row's date
// The alias under which an account's or party's rows are read: the ledger
// layout of accounts ("mastrin") reads its rows there.
constexpr const char* kAccountRows = "mov";

// The walk and filter texts over the rows' table `a`.
std::string walkOf(const std::string& a) {
  // The walk holds while the row is still the account's own and its date (the note's date when
  // set) is not after ADATA.
  return a + "->contip + " + a + "->codice == TipCon + CodCon .and. iif(Empty(" + a + "->datab), " + a + "->data, " + a +
         "->datab) <= aData";
}

// Articles test their warehouse against NMAGAZ and accounts test their sub-account against SCONTO.
// The added comma makes a type match only a whole entry: "VE," is found in "VE,AC,".
std::string filterOf(const std::string& a, const WarehouseLedgerRequest& r, bool article) {
  std::string f = a + "->riga != 'L' .and. " + a + "->cdoc $ Classi";
  if (!trimmed(r.warehouse).empty()) f += " .and. " + a + (article ? "->nmagaz" : "->sconto") + " == SotCon";
  if (article && !trimmed(r.warehouseType).empty()) f += " .and. " + a + "->caus + ',' $ TipiMag";
  return f;
}

Date rowDate(dbf::WorkArea& rows) {
  const Date note = rows.date("DATAB");
  return note.empty() ? rows.date("DATA") : note;
}

void tell(Runtime& rt, const WarehouseLedgerRequest& r, const std::string& text) {
  // Inside a shared output (keepOpen), messages are kept back.
  if (!r.keepOpen) forms::msgInfo(rt, text);
}

// The ledger's rows found and printed from the visited table, whose walk
// and filter texts are declared.
bool printRows(Runtime& rt, const WarehouseLedgerRequest& r, dbf::WorkArea& rows, const std::string& shown, Date from,
               const std::string& layout) {
  Variables& v = rt.service<Variables>();
  // The texts are read back from the variables, so they are the same ones the layout evaluates.
  const std::string walk = v.text("WCOND"), filter = v.text("FCOND");
  rows.setOrder(kByAccount);
  // The seek is confirmed by comparing kind + code, so that landing on another account reads as
  // never moved.
  if (!rows.seek(Value::text(shown), true, false) || rows.eof() || rows.text("CONTIP") + rows.text("CODICE") != shown) {
    tell(rt, r, "Conto " + shown + " mai movimentato");
    return false;
  }
  Cents debit, credit;
  // The rows dated before `from` come first in this order. Those the filter accepts are summed as
  // the carried amounts, and the loop stops at the first row of the period.
  for (; !rows.eof() && rows.text("CONTIP") + rows.text("CODICE") == shown && rowDate(rows) < from; rows.skip(1)) {
    if (!WarehouseLedger::holds(rt, filter)) continue;
    debit += rows.cents("DARE");
    credit += rows.cents("AVERE");
  }
  // Without carry, RIPDA and RIPAV keep the 0 that run declared.
  if (r.carry) {
    v.assign("RIPDA", Value::number(debit.amount(), 16, 2));
    v.assign("RIPAV", Value::number(credit.amount(), 16, 2));
  }
  while (!rows.eof() && WarehouseLedger::holds(rt, walk) && !WarehouseLedger::holds(rt, filter)) rows.skip(1);
  if (rows.eof() || !WarehouseLedger::holds(rt, walk)) {
    tell(rt, r, "Conto " + shown + " non movimentato nel periodo richiesto");
    return false;
  }
  report::PrintRequest request;
  request.layout = layout;
  request.device = r.device;
  request.message = "     Partitari     ";
  request.keepOpen = r.keepOpen;
  // In a shared output, every ledger goes into the one FILENAME.
  if (r.keepOpen) request.file = v.text("FILENAME");
  return report::dataPrint(rt, request) == 0;
}

// The tables the ledger reads that the caller has not opened (the account
// ledger hands an article over without them), opened for the call and
// closed after it; the selection is put back.
class CallTables {
 public:
  // The selection at construction is the one the destructor puts back.
  explicit CallTables(Runtime& rt) : rt_(rt), areas_(rt.service<dbf::WorkAreas>()), previous_(areas_.currentNumber()) {}
  ~CallTables() {
    for (int n : opened_) areas_.close(n);
    areas_.select(previous_);
  }
  CallTables(const CallTables&) = delete;
  CallTables& operator=(const CallTables&) = delete;

  // `name` under `alias`, unless that alias is open already.
  bool open(const char* name, const char* alias) {
    // An alias already open is used as it is and is not closed afterwards.
    if (areas_.find(alias)) return true;
    if (!data::getAreaAlias(rt_, name, alias, "", "", false, false)) return false;
    opened_.push_back(areas_.find(alias)->number());
    // Opening selects the new area, so the previous selection is restored at once.
    areas_.select(previous_);
    return true;
  }

 private:
  Runtime& rt_;
  dbf::WorkAreas& areas_;
  int previous_;
  std::vector<int> opened_;
};

}  // namespace

bool WarehouseLedger::holds(Runtime& rt, const std::string& text) {
  const Value v = evaluate(rt, text);
  // A result that is not logical counts as not holding.
  return v.isLogical() && v.asLogical();
}

// With `tabe` not open, the result is empty.
std::string WarehouseLedger::typesOf(Runtime& rt, const std::string& warehouseType) {
  std::string out;
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return out;
  tabe->setOrder(1);
  for (tabe->seek(Value::text("C"), true, false); !tabe->eof() && tabe->text("TIPO") == "C"; tabe->skip(1)) {
    // The padding to 11 keeps the read of the 11th character, which holds the warehouse type,
    // inside the text.
    const std::string filler = padRight(tabe->text("FILLER"), 11);
    if (filler.substr(10, 1) == warehouseType) out += padRight(tabe->text("CODICE"), 2) + ",";
  }
  return out;
}

// Missing flags are padded to 4 as blanks, so they add nothing. "I" is always present; for
// example, "SSNN" gives "ICASV".
std::string WarehouseLedger::classes(const std::string& flagText) {
  const std::string flags = padRight(flagText, 4);
  std::string out = "I";
  if (flags[0] == 'S') out += "CA";
  if (flags[1] == 'S') out += "SV";
  if (flags[2] == 'S') out += "O";
  if (flags[3] == 'S') out += "Q";
  return out;
}

bool WarehouseLedger::run(Runtime& rt, const WarehouseLedgerRequest& r) {
  // For example, "M123" gives kind "M" and code "123" padded to six characters; an account of one
  // character gives a blank code.
  const std::string kind = r.account.substr(0, 1), code = padRight(r.account.size() > 1 ? r.account.substr(1) : "", 6);
  const bool article = kind == "M";
  const Date from = r.from.empty() ? journal::DocumentTypes::yearStart(rt) : r.from;
  const Date to = r.to.empty() ? journal::DocumentTypes::yearEnd(rt) : r.to;
  const std::string rows = article ? "mag" : kAccountRows;
  PrivateScope scope(rt);
  scope.declare("TIPCON", Value::text(kind));
  scope.declare("CODCON", Value::text(code));
  // The width, 2 for a warehouse and 6 for a sub-account, matches the field the filter compares.
  scope.declare("SOTCON", Value::text(padRight(trimmed(r.warehouse), article ? 2 : 6)));
  scope.declare("CLASSI", Value::text(article ? classes(r.flags) : std::string(kAccountClasses)));
  // TIPIMAG starts empty and is filled for articles once `tabe` is sure to be open.
  scope.declare("TIPIMAG", Value::text(""));
  scope.declare("MAGAZ", Value::text(padRight(article ? r.warehouse : "", 2)));
  scope.declare("DADATA", Value::date(from));
  scope.declare("ADATA", Value::date(to));
  scope.declare("WCOND", Value::text(walkOf(rows)));
  scope.declare("FCOND", Value::text(filterOf(rows, r, article)));
  scope.declare("RIPDA", Value::number(0, 16, 2));
  scope.declare("RIPAV", Value::number(0, 16, 2));
  scope.declare("RIPOR", Value::logical(r.carry));
  scope.declare("SEGNO", Value::text(""));
  CallTables tables(rt);
  // An account's rows need the alias `mov`; while the journal holds it, the ledger is refused.
  if (!article && rt.service<dbf::WorkAreas>().find(kAccountRows)) {
    forms::msgStop(rt, "Mastrino di magazzino non stampabile mentre \xE8 aperto l'archivio dei movimenti contabili.");
    return false;
  }
  // For an article, `rows` is "mag", so the third open finds it open already. For an account, a
  // second `mag` opens as `mov`, and the CallTables destructor closes it on return.
  if (!tables.open("mag", "mag") || !tables.open("tabe", "tabe") || !tables.open("mag", rows.c_str())) return false;
  if (article) rt.service<Variables>().assign("TIPIMAG", Value::text(typesOf(rt, r.warehouseType)));
  data::TableVisit visit(rt, rows);
  // The layouts are "mastrin" for accounts, "mastr14" for the card and "mastrmg" otherwise.
  return printRows(rt, r, *visit, kind + code, from, !article ? "mastrin" : r.card ? "mastr14" : "mastrmg");
}

int WarehouseLedger::multiple(Runtime& rt, const std::string& fromArticle, const std::string& toArticle,
                              WarehouseLedgerRequest r, const std::string& file, const std::string& group,
                              const std::string& category) {
  data::TableVisit art(rt, "art");
  if (!art) return -1;
  PrivateScope scope(rt);
  // FILENAME lives in this scope, so every run shares it; an empty `file` gets a temporary name.
  scope.declare("FILENAME", Value::text(file.empty() ? data::tempName(rt, "_tmp_mastrin", true) : file));
  // With keepOpen set, each run prints into the same output and shows no message.
  r.keepOpen = true;
  int printed = 0;
  art->setOrder(1);
  for (art->seek(Value::text(fromArticle), true, false); !art->eof() && art->text("CODICE") <= padRight(toArticle, 6);
       art->skip(1)) {
    // A blank group or category does not filter.
    if ((!trimmed(group).empty() && trimmed(art->text("GRUPPO")) != trimmed(group)) ||
        (!trimmed(category).empty() && trimmed(art->text("CATEGO")) != trimmed(category)))
      continue;
    r.account = "M" + art->text("CODICE");
    const uint32_t at = art->recno();
    if (run(rt, r)) ++printed;
    (void)art->goTo(at);
  }
  // A request without a layout ends the shared output; it is sent only when something was printed.
  report::PrintRequest closing;
  closing.device = r.device;
  closing.message = "     Partitari     ";
  closing.file = rt.service<Variables>().text("FILENAME");
  if (printed > 0 && report::dataPrint(rt, closing) != 0) return -1;
  return printed;
}

}  // namespace kob::stock
