// The warehouse ledger of an article.
#include "books/stock/warehouse_ledger.h"

#include "books/journal/document_types.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock {
namespace {

constexpr int kByAccount = 2;  // contip+codice+the note's or the row's date
constexpr const char* kWalk =
    "mag->contip + mag->codice == TipCon + CodCon .and. iif(Empty(mag->datab), mag->data, mag->datab) <= aData";


Date rowDate(dbf::WorkArea& mag) {
  const Date note = mag.date("DATAB");
  return note.empty() ? mag.date("DATA") : note;
}

std::string filterOf(const WarehouseLedgerRequest& r) {
  std::string f = "mag->riga != 'L' .and. mag->cdoc $ Classi";
  if (!trimmed(r.warehouse).empty()) f += " .and. mag->nmagaz == SotCon";
  if (!trimmed(r.warehouseType).empty()) f += " .and. mag->caus + ',' $ TipiMag";
  return f;
}

void tell(Runtime& rt, const WarehouseLedgerRequest& r, const std::string& text) {
  if (!r.keepOpen) forms::msgInfo(rt, text);
}

}  // namespace

bool WarehouseLedger::holds(Runtime& rt, const std::string& text) {
  const Value v = evaluate(rt, text);
  return v.isLogical() && v.asLogical();
}

std::string WarehouseLedger::typesOf(Runtime& rt, const std::string& warehouseType) {
  std::string out;
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return out;
  tabe->setOrder(1);
  for (tabe->seek(Value::text("C"), true, false); !tabe->eof() && tabe->text("TIPO") == "C"; tabe->skip(1)) {
    const std::string filler = padRight(tabe->text("FILLER"), 11);
    if (filler.substr(10, 1) == warehouseType) out += padRight(tabe->text("CODICE"), 2) + ",";
  }
  return out;
}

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
  const std::string kind = r.account.substr(0, 1), code = padRight(r.account.size() > 1 ? r.account.substr(1) : "", 6);
  if (kind != "M") {
    tell(rt, r, "Mastrino di magazzino dei conti e delle anagrafiche: funzione non ancora disponibile.");
    return false;
  }
  const Date from = r.from.empty() ? journal::DocumentTypes::yearStart(rt) : r.from;
  const Date to = r.to.empty() ? journal::DocumentTypes::yearEnd(rt) : r.to;
  PrivateScope scope(rt);
  scope.declare("TIPCON", Value::text(kind));
  scope.declare("CODCON", Value::text(code));
  scope.declare("SOTCON", Value::text(padRight(r.warehouse, 2)));
  scope.declare("CLASSI", Value::text(classes(r.flags)));
  scope.declare("TIPIMAG", Value::text(typesOf(rt, r.warehouseType)));
  scope.declare("MAGAZ", Value::text(padRight(r.warehouse, 2)));
  scope.declare("DADATA", Value::date(from));
  scope.declare("ADATA", Value::date(to));
  const std::string filter = filterOf(r);
  scope.declare("WCOND", Value::text(kWalk));
  scope.declare("FCOND", Value::text(filter));
  Value& ripda = scope.declare("RIPDA", Value::number(0, 16, 2));
  Value& ripav = scope.declare("RIPAV", Value::number(0, 16, 2));
  data::TableVisit mag(rt, "mag");
  if (!mag) return false;
  mag->setOrder(kByAccount);
  const std::string shown = kind + code;
  if (!mag->seek(Value::text(shown), true, false) || mag->eof() || mag->text("CONTIP") + mag->text("CODICE") != shown) {
    tell(rt, r, "Conto " + shown + " mai movimentato");
    return false;
  }
  Cents debit, credit;
  for (; !mag->eof() && mag->text("CONTIP") + mag->text("CODICE") == shown && rowDate(*mag) < from; mag->skip(1)) {
    if (!holds(rt, filter)) continue;
    debit += mag->cents("DARE");
    credit += mag->cents("AVERE");
  }
  if (r.carry) {
    ripda = Value::number(debit.amount(), 16, 2);
    ripav = Value::number(credit.amount(), 16, 2);
  }
  while (!mag->eof() && holds(rt, kWalk) && !holds(rt, filter)) mag->skip(1);
  if (mag->eof() || !holds(rt, kWalk)) {
    tell(rt, r, "Conto " + shown + " non movimentato nel periodo richiesto");
    return false;
  }
  report::PrintRequest request;
  request.layout = r.card ? "mastr14" : "mastrmg";
  request.device = r.device;
  request.message = "     Partitari     ";
  request.keepOpen = r.keepOpen;
  if (r.keepOpen) request.file = rt.service<Variables>().text("FILENAME");
  return report::dataPrint(rt, request) == 0;
}

int WarehouseLedger::multiple(Runtime& rt, const std::string& fromArticle, const std::string& toArticle,
                              WarehouseLedgerRequest r, const std::string& file, const std::string& group,
                              const std::string& category) {
  data::TableVisit art(rt, "art");
  if (!art) return -1;
  PrivateScope scope(rt);
  scope.declare("FILENAME", Value::text(file.empty() ? data::tempName(rt, "_tmp_mastrin", true) : file));
  r.keepOpen = true;
  int printed = 0;
  art->setOrder(1);
  for (art->seek(Value::text(fromArticle), true, false); !art->eof() && art->text("CODICE") <= padRight(toArticle, 6);
       art->skip(1)) {
    if ((!trimmed(group).empty() && trimmed(art->text("GRUPPO")) != trimmed(group)) ||
        (!trimmed(category).empty() && trimmed(art->text("CATEGO")) != trimmed(category)))
      continue;
    r.account = "M" + art->text("CODICE");
    const uint32_t at = art->recno();
    if (run(rt, r)) ++printed;
    (void)art->goTo(at);
  }
  report::PrintRequest closing;
  closing.device = r.device;
  closing.message = "     Partitari     ";
  closing.file = rt.service<Variables>().text("FILENAME");
  if (printed > 0 && report::dataPrint(rt, closing) != 0) return -1;
  return printed;
}

}  // namespace kob::stock
