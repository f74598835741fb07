// The lists of the master files and of the journal's attachments.
#include "books/ledgers/master_lists.h"

#include "books/common/journal_row.h"
#include "books/ledgers/row_fields.h"
#include "books/ledgers/row_print.h"
#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::ledgers {

using common::MovField;

namespace {

constexpr const char* kNothing = "\xA7\xA7Non esistono voci\xA7\xA7nei limiti imposti\xA7\xA7";
constexpr int kHeadRows = 3;  // mov3: caus+ndoc+dtos(data), head rows


// The date of the journal document `type` + `number` (its first head row).
Date documentDate(dbf::WorkArea& mov, const std::string& type, const std::string& number) {
  data::TableVisit visit(mov);
  mov.setOrder(kHeadRows);
  // Example: type "FT" and number "123" seek "FT123   "; no match gives an empty Date, which
  // attachmentLines skips.
  if (!mov.seek(Value::text(padRight(type, 2) + padRight(number, 6)), false, false)) return Date();
  return dateField(mov, MovField::kDate);
}

}  // namespace

std::string groupKindName(char kind) {
  switch (kind) {
    case '1': return "Patrimoniale Attivo ";
    case '2': return "Patrimoniale Passivo";
    case '3': return "Economico Costo     ";
    case '4': return "Economico Ricavo    ";
    case '5': return "Conti supplementari";
    // Any kind outside "1".."5" has no name.
    default: return "";
  }
}

std::vector<Value> chartLines(Runtime& rt, char fromKind, char toKind, const std::string& fromCode,
                              const std::string& toCode) {
  std::vector<Value> lines;
  data::TableVisit pdc(rt, "pdc");
  if (!pdc) return lines;
  pdc->setOrder(1);
  (void)pdc->seek(Value::text(fromCode), true, false);
  // The seek is soft, so the walk starts at the first code not below fromCode; it stops once the
  // trimmed code compares above the trimmed toCode as text.
  for (; !pdc->eof() && trimmed(pdc->text("CODICE")) <= trimmed(toCode); pdc->skip(1)) {
    const std::string kind = pdc->text("TIPO"), code = trimmed(pdc->text("CODICE"));
    // A kind outside the range skips only that row, and the walk goes on to the end of the code
    // range.
    if (kind.empty() || kind[0] < fromKind || kind[0] > toKind) continue;
    const std::string name = trimmed(pdc->text("DENOMI"));
    // The level comes from the trimmed code's length: "01" is a group, "0102" a master, and
    // "010203" an account printed as "03" with its CODFIN.
    if (code.size() <= 2)
      lines.push_back(Value::array({text("G"), text(code), text(name), text(groupKindName(kind[0]))}));
    else if (code.size() <= 4)
      lines.push_back(Value::array({text("M"), text(code), text(name), text("")}));
    else
      lines.push_back(Value::array({text("C"), text(code.substr(4)), text(name), text(trimmed(pdc->text("CODFIN")))}));
  }
  return lines;
}

std::vector<Value> partyLines(Runtime& rt, const std::string& kind, int order) {
  std::vector<Value> lines;
  data::TableVisit ana(rt, "ana");
  if (!ana) return lines;
  ana->setOrder(order);
  (void)ana->seek(Value::text(kind), true, false);
  // The walk stops at the first row of another TIPO, so the order given must keep the rows of one
  // kind together after the soft seek.
  for (; !ana->eof() && ana->text("TIPO") == kind; ana->skip(1)) {
    std::vector<Value> cells;
    for (const char* f : {"CODICE", "RAGSOC", "INDIRI", "CAP", "CITTA", "PROV", "PARIVA", "CODFIS", "EMAIL", "PEC", "IBAN",
                          "TELEFO", "FAX"})
      cells.push_back(text(trimmed(ana->text(f))));
    // The name cell joins RAGSOC and ULTRAG, trimmed again so that an empty ULTRAG leaves no
    // trailing space.
    cells[1] = text(trimmed(trimmed(ana->text("RAGSOC")) + " " + trimmed(ana->text("ULTRAG"))));
    lines.push_back(Value::array(std::move(cells)));
  }
  return lines;
}

std::vector<Value> attachmentLines(Runtime& rt, const std::string& type, Date from, Date to) {
  std::vector<Value> lines;
  data::TableVisit all(rt, "all");
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!all || !mov) return lines;
  all->setOrder(1);
  const std::string key = "P" + padRight(type, 2);
  // The seek is exact: when no attachment has this key, more is false and no lines are made.
  bool more = all->seek(Value::text(key), false, false);
  for (; more && !all->eof() && all->text("TIPO") + all->text("SUBCODE") == key; more = all->skip(1)) {
    // documentDate sets `mov` to its order 3 on each call.
    const Date d = documentDate(*mov, type, all->text("CODICE"));
    // Attachments whose document is missing, or dated outside from..to (both ends included), are
    // left out.
    if (d.empty() || d < from || d > to) continue;
    lines.push_back(Value::array({text(type), text(all->text("CODICE")), Value::date(d), text(trimmed(all->text("DESCR")))}));
  }
  return lines;
}

void chartScreen(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& fromKind = scope.declare("DATIPO", Value::text("1"));
  Value& toKind = scope.declare("ATIPO", Value::text("5"));
  Value& fromCode = scope.declare("DACODICE", Value::text("01    "));
  Value& toCode = scope.declare("ACODICE", Value::text("999999"));
  // Each confirmation of the form prints again; leaving the form ends the screen.
  while (dataEntry(rt, "stapdc")) {
    const std::string fk = padRight(fromKind.textCopy(), 1), tk = padRight(toKind.textCopy(), 1);
    std::string first = padRight(fromCode.textCopy(), 6);
    // An empty or lower from-code is raised to "01", so the chart always starts at "01".
    if (trimmed(first) < "01") first = "01    ";
    std::vector<Value> lines = chartLines(rt, fk[0], tk[0], first, toCode.textCopy());
    if (lines.empty()) {
      forms::msgInfo(rt, kNothing);
      continue;
    }
    printRows(rt, std::move(lines), {"stapdc", "Stampa piano dei conti"});
  }
}

void partyListScreen(Runtime& rt, const std::string& kind, int order) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  std::vector<Value> lines = partyLines(rt, kind, order);
  if (lines.empty()) {
    forms::msgInfo(rt, kNothing);
    return;
  }
  PrivateScope scope(rt);
  Value& wide = scope.declare("ESTESA", Value::text("N"));
  if (!dataEntry(rt, "tipstan")) return;
  // ESTESA set to "S" chooses the wide layout "stana2".
  RowPrint p{wide.textCopy() == "S" ? "stana2" : "stana", "Stampa anagrafiche"};
  // Kind "C" is titled as customers; any other kind as suppliers.
  p.privates = {{"CTITOLO", text(kind == "C" ? "C L I E N T I" : "F O R N I T O R I")}};
  printRows(rt, std::move(lines), p);
}

void attachmentListScreen(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "all\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& type = scope.declare("MTDOC", Value::text("  "));
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  while (dataEntry(rt, "allpn")) {
    std::vector<Value> lines = attachmentLines(rt, padRight(type.textCopy(), 2), from.asDate(), to.asDate());
    // Unlike the other lists, an empty result prints nothing and shows no message.
    if (!lines.empty()) printRows(rt, std::move(lines), {"allpn", "Elenco allegati prima nota"});
  }
}

}  // namespace kob::ledgers
