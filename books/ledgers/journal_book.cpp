// The journal book.
#include "books/ledgers/journal_book.h"

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {
namespace {

constexpr int kBookByDate = 1;
// This is the while condition of the walk and of the layout. It stops at the first row dated after
// the ADATA private, so the period end is whatever ADATA holds.
constexpr const char* kWhile = "mov->data<=adata";

bool holdsFor(Runtime& rt, const std::string& text) {
  const Value v = evaluate(rt, text);
  return v.isLogical() && v.asLogical();
}

// Whether a row of the period passes the filter (the table left on it).
bool anyRow(Runtime& rt, const std::string& filter, Date from) {
  data::TableVisit mov(rt, "mov", data::TableVisit::Keep::selection);
  if (!mov) return false;
  mov->setOrder(kBookByDate);
  (void)mov->seek(Value::text(from.dtos()), true, false);
  // The filter is evaluated as an expression on the current row. The first row that passes stops
  // the search.
  for (; !mov->eof() && holdsFor(rt, kWhile); mov->skip(1))
    if (holdsFor(rt, filter)) return true;
  return false;
}

int settingNumber(Runtime& rt, const char* key, size_t length) {
  // DESCR is padded, so the first `length` characters always exist. A missing record or
  // non-numeric text gives 0. For example, DESCR "132 colonne" with length 3 gives 132.
  const std::string d = padRight(common::codeRecordField(rt, key, "DESCR").value_or(""), length);
  return std::atoi(trimmed(d.substr(0, length)).c_str());
}

std::string companyTitle(Runtime& rt) {
  const std::vector<std::string> name =
      common::codeRecordFields(rt, "A000", {"DESCR", "FILLER"}).value_or(std::vector<std::string>{"", ""});
  return trimmed(trimmed(name[0]) + " " + trimmed(name[1]));
}

}  // namespace

std::string journalBookFilter(int kind) {
  // Each test is added to the rows of class A, V or P. Kind 1, or any kind outside 1 to 4, leaves
  // out causes Z, BC, BA and ZA. Kind 2 takes only BA, kind 3 takes Z or ZA, and kind 4 takes only
  // BC.
  static const char* const tests[] = {".and.!mov->caus$'Z ,BC,BA,ZA'", ".and.mov->caus=='BA'",
                                      ".and.mov->caus$'Z ,ZA'", ".and.mov->caus=='BC'"};
  return std::string("mov->cdoc$'AVP'") + tests[kind >= 1 && kind <= 4 ? kind - 1 : 0];
}

common::Outcome storeLastPage(Runtime& rt, int lastPage) {
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return common::Outcome::refused("Archivio delle tabelle non aperto.");
  tabe->setOrder(1);
  // The page counter is stored in DESCR of A900. Without that record, nothing is written.
  if (!tabe->seek(Value::text("A900"), false, false) || !tabe->found())
    return common::Outcome::refused("Parametro A900 mancante: numero delle pagine non aggiornato.");
  std::string page = std::to_string(lastPage);
  // The page is right-aligned in 4 characters; for example, 57 becomes two spaces followed by
  // "57".
  page = std::string(page.size() < 4 ? 4 - page.size() : 0, ' ') + page;
  data::Document doc;
  doc.update("tabe", tabe->recno(), [page](dbf::WorkArea& a) {
    // DESCR is padded to 30 characters, so only its first four characters are replaced and the
    // rest of the setting is kept.
    const std::string d = padRight(a.text("DESCR"), 30);
    return data::FieldValues{{"DESCR", Value::text(page.substr(0, 4) + d.substr(4))}};
  });
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

namespace {

// The privates the layouts "libgio" and "libgio8" read, declared in
// `scope`; the first page's number and the period are returned to be set.
struct BookPrivates {
  // These are references into the caller's PrivateScope. They are valid only while that scope
  // lives.
  Value& pages;
  Value& from;
  Value& to;
  int width;
};

BookPrivates declareBook(Runtime& rt, PrivateScope& scope, int kind) {
  const std::string filter = journalBookFilter(kind);
  const int width = settingNumber(rt, "A100", 3);
  // PAGGIO starts from the page number stored in A900. journalBook stores its value after the
  // print as the last page.
  Value& pages = scope.declare("PAGGIO", Value::number(settingNumber(rt, "A900", 4), 4, 0));
  scope.declare("COLSTA", Value::number(width, 3, 0));
  scope.declare("TITOLO", Value::text(companyTitle(rt)));
  scope.declare("CFOR", Value::text(filter));
  scope.declare("CWHILE", Value::text(kWhile));
  // The print expression adds to the filter a test on `riga`, leaving out rows whose `riga` is B,
  // D, H, L or P.
  scope.declare("CSTAMPA", Value::text(filter + ".and.!mov->riga$'BDHLP'"));
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  scope.declare("PRGD", Value::number(0, 15, 2));
  scope.declare("PRGA", Value::number(0, 15, 2));
  scope.declare("NUMERA", Value::text("N"));
  return {pages, from, to, width};
}

int printBook(Runtime& rt, int width, const Value& device, const std::string& file) {
  auto& areas = rt.service<dbf::WorkAreas>();
  areas.select(areas.find("mov")->number());
  report::PrintRequest request;
  // A width of exactly 132 selects "libgio". Any other width, including 0 when A100 is missing,
  // selects "libgio8".
  request.layout = width == 132 ? "libgio" : "libgio8";
  request.device = device;
  request.message = "Stampa libro giornale";
  request.file = file;
  return report::dataPrint(rt, request);
}

}  // namespace

int printJournalBook(Runtime& rt, int kind, Date from, Date to, const Value& device, const std::string& file) {
  // This returns 1 when the tables cannot be opened. A non-zero result is also what a failed print
  // gives.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7mov")) return 1;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  BookPrivates book = declareBook(rt, scope, kind);
  // The period asked for replaces the defaults, and it is printed without checking that any row
  // falls in it.
  book.from = Value::date(from);
  book.to = Value::date(to);
  return printBook(rt, book.width, device, file);
}

void journalBook(Runtime& rt, int kind) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  const std::string filter = journalBookFilter(kind);
  PrivateScope scope(rt);
  BookPrivates book = declareBook(rt, scope, kind);
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("riporti")});
    if (!done || !done->isLogical() || !done->asLogical()) return;
    // Only the start date is passed. The end of the period reaches anyRow through the ADATA
    // private inside its while condition.
    if (!anyRow(rt, filter, book.from.asDate())) {
      forms::msgInfo(rt, "Nessun movimento da stampare\xA7nel periodo richiesto");
      continue;
    }
    // A print that does not return 0 goes back to the form without offering to update the page
    // number.
    if (printBook(rt, book.width, Value::text("*"), "") != 0) continue;
    // The page number reached by the print is written to A900 only after the user confirms, and
    // the outcome is reported.
    if (forms::msgNoYes(rt, "\xA7Si vuole aggiornare il numero delle pagine\xA7\xA7stampate del libro giornale?\xA7\xA7"
                            "(Stampa definitiva)\xA7\xA7"))
      common::tell(rt, storeLastPage(rt, static_cast<int>(book.pages.asNumber())));
  }
}

}  // namespace kob::ledgers
