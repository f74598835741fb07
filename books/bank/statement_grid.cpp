// The grid "tabec" over an edit copy (`tecr`) of the statement's rows not
// yet booked: TABEC fills it at the start and, when the grid is confirmed
// with F10, writes the assignments back to `ecr` in one write and books
// the rows; CHGORDEC orders the copy by bank causal or by row; ECDESCR
// edits a row's long description; ECSALDA refers a row to an open item.
#include "books/bank/statement_screens.h"

#include <algorithm>

#include "books/bank/bank_names.h"
#include "books/bank/statement_import.h"
#include "books/common/outcome_box.h"
#include "books/journal/form_fields.h"
#include "books/payments/open_items.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::bank {
namespace {

constexpr const char* kEdited[] = {"CONTIP", "CODICE", "DESCR", "LONGDESCR", "DDOCUM", "CDOCUM", "NDOCUM"};
constexpr const char* kCopied[] = {"DATA", "DARE", "AVERE", "CAUBAN", "RIGA"};

std::string protocolOf(Runtime& rt) {
  const std::string p = rt.service<Variables>().text("MECPROT");
  if (!trimmed(p).empty()) return p;
  dbf::WorkArea* ecd = data::openArea(rt, "ecd");
  return ecd ? ecd->text("CODICE") : std::string();
}

// The order of the copy: 1 date and row, 2 bank causal, date and row.
int orderOf(Runtime& rt) {
  const Value* v = rt.service<Variables>().find("MECORDINE");
  return v && v->isNumber() && v->asNumber() == 2 ? 2 : 1;
}

struct CopyRow {
  std::vector<Value> values;  // kCopied then kEdited
  uint32_t record = 0;
  std::string key(int order) const {
    const std::string when = values[0].asDate().dtos() + values[4].textCopy();
    return order == 2 ? values[3].textCopy() + when : when;
  }
};

std::vector<CopyRow> waitingRows(dbf::WorkArea& ecr, const std::string& protocol) {
  std::vector<CopyRow> out;
  ecr.setOrder(1);
  for (ecr.seek(Value::text(protocol), true, false); !ecr.eof() && ecr.text("CODECD") == protocol; ecr.skip(1)) {
    if (!trimmed(ecr.text("CAUS")).empty() && !trimmed(ecr.text("NDOC")).empty()) continue;
    CopyRow r;
    for (const char* f : kCopied) r.values.push_back(ecr.value(f));
    for (const char* f : kEdited) r.values.push_back(ecr.value(f));
    r.record = ecr.recno();
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<CopyRow> copiedRows(dbf::WorkArea& tecr) {
  std::vector<CopyRow> out;
  for (tecr.goTop(); !tecr.eof(); tecr.skip(1)) {
    CopyRow r;
    for (const char* f : kCopied) r.values.push_back(tecr.value(f));
    for (const char* f : kEdited) r.values.push_back(tecr.value(f));
    r.record = static_cast<uint32_t>(tecr.number("ECRREC"));
    out.push_back(std::move(r));
  }
  return out;
}

void fill(dbf::WorkArea& tecr, std::vector<CopyRow> rows, int order) {
  std::stable_sort(rows.begin(), rows.end(), [order](const CopyRow& a, const CopyRow& b) { return a.key(order) < b.key(order); });
  tecr.zap();
  for (const CopyRow& r : rows) {
    tecr.append(false);
    size_t i = 0;
    for (const char* f : kCopied) tecr.put(f, r.values[i++]);
    for (const char* f : kEdited) tecr.put(f, r.values[i++]);
    tecr.put("ECRREC", Value::number(r.record, 10, 0));
  }
  tecr.commit();
  tecr.goTop();
}

// The assignments of the copy written back to their rows, in one write.
common::Outcome writeBack(Runtime& rt, dbf::WorkArea& tecr) {
  data::TableVisit ecr(rt, "ecr");
  if (!ecr) return common::Outcome::refused("Archivi degli estratti conto non aperti.");
  data::Document doc;
  for (const CopyRow& r : copiedRows(tecr)) {
    data::FieldValues fields;
    size_t i = std::size(kCopied);
    for (const char* f : kEdited) fields.push_back({f, r.values[i++]});
    doc.replace(ecr->alias(), r.record, std::move(fields));
  }
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

bool start(Runtime& rt, const std::string& protocol) {
  common::tell(rt, StatementImporter::prepare(rt, protocol));
  rt.service<data::AreaStack>().push("tecr");
  if (!data::openArea(rt, "tecr") && !data::getArea(rt, "tecr", false, true)) return false;
  dbf::WorkArea* tecr = data::openArea(rt, "tecr");
  data::TableVisit ecr(rt, "ecr");
  if (!tecr || !ecr) return false;
  fill(*tecr, waitingRows(*ecr, protocol), orderOf(rt));
  rt.service<dbf::WorkAreas>().select(tecr->number());
  return true;
}

// TABEC(start, key): the copy filled at the start; F10 books.
Value fnTabEc(Runtime& rt, Args& a) {
  const std::string protocol = protocolOf(rt);
  if (a[0].isLogical() && a[0].asLogical()) return Value::logical(start(rt, protocol));
  const int key = a.has(1) ? static_cast<int>(a[1].asNumber()) : key::kF10;
  dbf::WorkArea* tecr = data::openArea(rt, "tecr");
  if (key != key::kF10 || !tecr) return Value::logical(true);
  if (!common::tell(rt, writeBack(rt, *tecr))) return Value::logical(false);
  return Value::logical(common::tell(rt, StatementImporter::book(rt, protocol)));
}

// CHGORDEC (F6): the copy ordered by bank causal or by row; the grid is
// drawn again from its first row.
Value fnChgOrdEc(Runtime& rt, Args&) {
  dbf::WorkArea* tecr = data::openArea(rt, "tecr");
  if (!tecr) return Value::logical(false);
  journal::writeTypedRow(rt, false);
  const int order = orderOf(rt) == 1 ? 2 : 1;
  rt.service<Variables>().assign("MECORDINE", Value::number(order, 1, 0));
  fill(*tecr, copiedRows(*tecr), order);
  rt.service<Console>().queue().push(key::kF12);
  return Value::logical(false);
}

// ECDESCR (F5 on the description): the long description edited; the
// description takes its first line.
Value fnEcDescr(Runtime& rt, Args&) {
  dbf::WorkArea* tecr = data::openArea(rt, "tecr");
  if (!tecr) return Value::logical(false);
  PrivateScope scope(rt);
  Value& text = scope.declare("MECLONG", Value::text(trimmed(tecr->text("LONGDESCR"))));
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("editdec")});
  if (!done || !done->isLogical() || !done->asLogical()) return Value::logical(false);
  std::string long_ = text.textCopy();
  std::replace(long_.begin(), long_.end(), '\n', ' ');
  std::replace(long_.begin(), long_.end(), '\r', ' ');
  std::string single;
  for (char c : long_)
    if (c != ' ' || single.empty() || single.back() != ' ') single += c;
  single = trimmed(single);
  tecr->put("LONGDESCR", Value::text(single.substr(0, 255)));
  const std::string first = single.substr(0, 40);
  tecr->put("DESCR", Value::text(first));
  tecr->commit();
  if (journal::formField(rt, "tecr->DESCR")) journal::replaceTyped(rt, "tecr->DESCR", Value::text(padRight(first, 40)));
  return Value::logical(false);
}

std::string euro(Runtime& rt, double v) {
  return Picture::parse("@E 999,999,999.99").format(Value::number(v, 12, 2), rt.settings());
}

// ECSALDA(kind + code): the party's open items; the chosen one becomes the
// row's reference and description.
Value fnEcSalda(Runtime& rt, Args& a) {
  const std::string party = padRight(a[0].isText() ? a[0].textCopy() : std::string(), 7);
  const std::string kind = party.substr(0, 1);
  if (kind != "C" && kind != "F") {
    forms::msgInfo(rt, "Il saldaconto vale per le righe di clienti e fornitori.", common::kWarningTitle);
    return Value::logical(false);
  }
  const std::vector<payments::OpenItem> items = payments::OpenItems::unpaid(rt, kind, party.substr(1, 6));
  std::vector<std::string> lines;
  for (const payments::OpenItem& i : items)
    lines.push_back(i.key.type + i.key.number + "  " + i.key.date.format("dd/mm/yyyy") + " " + euro(rt, i.residual()));
  forms::PickOptions opts;
  opts.rows = 10;
  opts.header = "Selezione fattura|N.Docum.  Data doc.          Importo";
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  dbf::WorkArea* tecr = data::openArea(rt, "tecr");
  if (chosen <= 0 || !tecr) return Value::logical(false);
  const books::OpenItemKey& key = items[static_cast<size_t>(chosen - 1)].key;
  const std::string descr = key.description();
  tecr->put("DDOCUM", Value::date(key.date));
  tecr->put("CDOCUM", Value::text(key.type));
  tecr->put("NDOCUM", Value::text(key.number));
  tecr->put("DESCR", Value::text(descr));
  tecr->commit();
  if (journal::formField(rt, "tecr->DESCR")) journal::replaceTyped(rt, "tecr->DESCR", Value::text(padRight(descr, 40)));
  return Value::logical(false);
}

}  // namespace

void registerStatementGrid(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kTabEc, fnTabEc);
  f.add("CHGORDEC", fnChgOrdEc);
  f.add("ECDESCR", fnEcDescr);
  f.add(names::kEcSalda, fnEcSalda);
}

}  // namespace kob::bank
