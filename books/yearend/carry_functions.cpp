// The open-item functions of the opening by name. They work on the row of
// the previous year's journal that is current in the selected work area
// (the item), reading the whole of that table for its payments, and on
// this year's journal open as `mov`; the opening's own pass calls the same
// functions of Opening and Carry.
#include "books/yearend/carry_functions.h"

#include "books/common/open_item_key.h"
#include "books/common/outcome_box.h"
#include "books/common/year_folder.h"
#include "books/journal/document_types.h"
#include "books/yearend/carry.h"
#include "books/yearend/opening.h"
#include "books/yearend/year_tables.h"
#include "books/yearend/year_write.h"
#include "books/yearend/yearend_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {
namespace {

constexpr const char* kNotOpen = "Partite aperte: archivio movimenti dell'anno in uso non aperto.";

// The previous year's rows as the selected work area holds them, with the
// current row (the item) found among them.
struct SelectedYear {
  books::BookData data;
  const books::BookRow* item = nullptr;
};

bool selectedYear(Runtime& rt, SelectedYear& out) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area || area->eof()) return false;
  const uint32_t current = area->recno();
  for (const StoredRow& s : readRows(*area, Date(), Date())) {
    books::BookRow r;
    static_cast<JournalRecord&>(r) = s.row;
    r.recno = s.recno;
    out.data.rows.push_back(std::move(r));
  }
  for (const books::BookRow& r : out.data.rows)
    if (r.recno == current) out.item = &r;
  return out.item != nullptr;
}

std::string textArg(Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : ""; }

// The item of the selected row, when it is one still to carry (CTRLRESID).
std::optional<CarriedItem> itemOfSelected(Runtime& rt, const SelectedYear& year) {
  if (!Opening::qualifies(*year.item)) return std::nullopt;
  const Cents rest = Opening::residual(Payments(year.data.rows), *year.item);
  if (rest == Cents()) return std::nullopt;
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkAreas::Selection keep(areas, areas.currentNumber());
  const books::OpenItemKey key = books::itemOf(*year.item);
  const auto items = Opening::itemsToCarry(rt, year.data, key.kind);
  auto party = items.find(key.kind + padRight(key.code, 6));
  if (party == items.end()) return std::nullopt;
  for (const CarriedItem& it : party->second)
    if (it.row->recno == year.item->recno) return it;
  return std::nullopt;
}

Value fnCtrlResid(Runtime& rt, Args&) {
  SelectedYear year;
  return Value::logical(selectedYear(rt, year) && data::openArea(rt, "mov") && itemOfSelected(rt, year).has_value());
}

Value fnSaldoDoc(Runtime& rt, Args&) {
  SelectedYear year;
  if (!selectedYear(rt, year)) return Value::number(0, 13, 2);
  return Value::number(Opening::residual(Payments(year.data.rows), *year.item).amount(), 13, 2);
}

// GETPAGAME(type + number + date of the item, account code).
Value fnGetPagame(Runtime& rt, Args& a) {
  SelectedYear year;
  if (!selectedYear(rt, year)) return Value::number(0, 13, 2);
  return Value::number(Payments(year.data.rows).paid(padRight(textArg(a, 0), 16), textArg(a, 1)).amount(), 13, 2);
}

// PESCA: the selected item carried into its party's opening document.
Value fnPesca(Runtime& rt, Args&) {
  SelectedYear year;
  if (!selectedYear(rt, year) || !data::openArea(rt, "mov")) return Value::logical(common::tell(rt, common::Outcome::refused(kNotOpen)));
  std::optional<CarriedItem> item = itemOfSelected(rt, year);
  if (!item) return Value::logical(false);
  Carry carry(rt, year.data, autoAccount(rt, "012"));
  return Value::logical(common::tell(rt, carry.party(item->key.kind + padRight(item->key.code, 6), {*item})));
}

// RIGAB(residual, document number) and RIGAL(document number, customer,
// row "B" written): the rows of the selected item appended to this year's
// opening document.
common::Outcome appendRow(Runtime& rt, const JournalRecord& row) {
  YearWrite write(rt, "Apertura contabile");
  write.add(row);
  return write.write();
}

Value fnRigaB(Runtime& rt, Args& a) {
  SelectedYear year;
  if (!selectedYear(rt, year) || !data::openArea(rt, "mov")) return Value::logical(false);
  const Cents residual = a.size() > 0 && a[0].isNumber() ? Cents::of(a[0].asNumber()) : Cents();
  Carry carry(rt, year.data, autoAccount(rt, "012"));
  std::optional<JournalRecord> b =
      carry.withholdingCopy({year.item, books::itemOf(*year.item), residual}, padRight(textArg(a, 1), 6));
  return Value::logical(b && common::tell(rt, appendRow(rt, *b)));
}

Value fnRigaL(Runtime& rt, Args& a) {
  SelectedYear year;
  if (!selectedYear(rt, year) || !data::openArea(rt, "mov")) return Value::logical(false);
  const bool withholding = a.size() > 2 && a[2].isLogical() && a[2].asLogical();
  Carry carry(rt, year.data, autoAccount(rt, "012"));
  const CarriedItem item{year.item, books::itemOf(*year.item),
                         Opening::residual(Payments(year.data.rows), *year.item)};
  return Value::logical(common::tell(rt, appendRow(rt, carry.openItemRow(item, padRight(textArg(a, 0), 6), withholding))));
}

// The previous year's books of the current company; false (told) when
// they cannot be read.
bool previousYear(Runtime& rt, books::BookData& prev) {
  const int year = journal::DocumentTypes::currentYear(rt);
  std::string problem;
  const std::string folder = common::yearFolder(rt, year - 1);
  if (!folder.empty() &&
      prev.read(rt.service<files::FileSystem>(), folder, std::string(trimRight(rt.service<Variables>().text("CODAZ"))), problem))
    return true;
  return common::tell(rt, common::Outcome::refused("\xA7Non rilevati archivi anno precedente.\xA7"));
}

// TRASPART(kind): every item of customers ("C") or suppliers ("F") of the
// previous year carried.
Value fnTrasPart(Runtime& rt, Args& a) {
  const std::string kind = textArg(a, 0);
  if (kind != "C" && kind != "F") return Value::logical(false);
  if (!data::openArea(rt, "mov")) return Value::logical(common::tell(rt, common::Outcome::refused(kNotOpen)));
  books::BookData prev;
  if (!previousYear(rt, prev)) return Value::logical(false);
  Carry carry(rt, prev, autoAccount(rt, "012"));
  for (const auto& [party, list] : Opening::itemsToCarry(rt, prev, kind))
    if (!common::tell(rt, carry.party(party, list))) return Value::logical(false);
  return Value::logical(true);
}

// QUADRABA(kind, code): the party's balancing opening entry, when its rows
// "L" of this year do not add up to its closing balance.
Value fnQuadraBa(Runtime& rt, Args& a) {
  if (!data::openArea(rt, "mov")) return Value::logical(common::tell(rt, common::Outcome::refused(kNotOpen)));
  books::BookData prev;
  if (!previousYear(rt, prev)) return Value::logical(false);
  Carry carry(rt, prev, autoAccount(rt, "012"));
  std::string report;
  return Value::logical(common::tell(
      rt, Opening::balanceParties(rt, prev, carry, textArg(a, 0).substr(0, 1) + padRight(textArg(a, 1), 6), report)));
}

}  // namespace

void registerCarryFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kTrasPart, fnTrasPart);
  f.add(names::kCtrlResid, fnCtrlResid);
  f.add(names::kSaldoDoc, fnSaldoDoc);
  f.add(names::kGetPagame, fnGetPagame);
  f.add(names::kPesca, fnPesca);
  f.add(names::kRigaB, fnRigaB);
  f.add(names::kRigaL, fnRigaL);
  f.add(names::kQuadraBa, fnQuadraBa);
}

}  // namespace kob::yearend
