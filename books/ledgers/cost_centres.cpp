// The rows of the cost-centre prints.
#include "books/ledgers/cost_centres.h"

#include <algorithm>
#include <map>

#include "books/common/journal_row.h"
#include "books/ledgers/cost_centre_rules.h"
#include "books/ledgers/row_fields.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;

using common::PartyKind;

namespace {

// The index orders of `mov` used here: the centre order drives the walk, the date order finds a
// row's head row.
constexpr int kByCentre = 8;
constexpr int kCentreByDate = 1;

// An analytic account of the chart: its trimmed name and its CODFIN, which is printed as the
// expense code.
struct Account {
  std::string name, expenseCode;
};

// Maps each chart code to its account, keeping only rows whose SCONTO is "T" and whose TIPO is "3"
// or "4". The map is empty when `pdc` cannot be visited, and then every row is skipped.
std::map<std::string, Account> analyticAccounts(Runtime& rt) {
  std::map<std::string, Account> out;
  data::TableVisit pdc(rt, "pdc");
  if (!pdc) return out;
  for (pdc->goTop(); !pdc->eof(); pdc->skip(1)) {
    const std::string kind = pdc->text("TIPO");
    if (pdc->text("SCONTO") == "T" && (kind == "3" || kind == "4"))
      out[pdc->text("CODICE")] = {trimmed(pdc->text("DENOMI")), pdc->text("CODFIN")};
  }
  return out;
}

// Seeks `ana` in order 1 on kind + code and gives the trimmed RAGSOC, or "" when the table is
// missing or the party is not found.
std::string partyName(Runtime& rt, const std::string& kind, const std::string& code) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return "";
  ana->setOrder(1);
  return ana->seek(Value::text(kind + code), false, false) && ana->found() ? trimmed(ana->text("RAGSOC")) : "";
}

// The head row of the row's document: class, supplier's document date,
// description and party.
struct Head {
  std::string cls, descr, kind, code;
  Date supplierDate;
};

// Seeks the head row under the date order with the key date + type + number + "A". When nothing is
// found the Head stays empty: its class is "", so the row counts as an invoice with no supplier's
// date and takes its own date.
Head headOf(Runtime& rt, dbf::WorkArea& row) {
  Head h;
  data::TableVisit mov(rt, "mov");
  mov->setOrder(kCentreByDate);
  const std::string key =
      dateField(row, MovField::kDate).dtos() + row.text(MovField::kType) + row.text(MovField::kNumber) + "A";
  if (!mov->seek(Value::text(key), false, false) || !mov->found()) return h;
  h = {mov->text(MovField::kClass), trimmed(mov->text(MovField::kDescr)), mov->text(MovField::kKind),
       mov->text(MovField::kCode), dateField(*mov, MovField::kRefDate)};
  return h;
}

CostCentreRow rowOf(Runtime& rt, dbf::WorkArea& row, const Account& account) {
  const Head head = headOf(rt, row);
  CostCentreRow r;
  // The row is padded before `substr`, so a short field cannot throw: "12" becomes "12  " and atoi
  // gives 12, while a non-numeric start gives 0.
  r.protocol = std::atoi(padRight(row.text(MovField::kProtocol), 4).substr(0, 4).c_str());
  r.type = row.text(MovField::kType);
  r.number = row.text(MovField::kNumber);
  r.date = costCentreDate(head.cls, dateField(row, MovField::kDate), head.supplierDate);
  // Both natures are 8 characters long, so the column keeps one width.
  r.nature = head.cls == "P" ? "RICEVUTA" : "FATTURA ";
  r.expenseCode = account.expenseCode;
  // Class "A" heads print the head's description with the party's name in parentheses; every other
  // row prints its own trimmed description.
  const std::string what = head.cls == "A" ? head.descr + " (" + partyName(rt, head.kind, head.code) + ")"
                                           : trimmed(row.text(MovField::kDescr));
  // The account name and the text are padded or cut to exactly 92 characters.
  r.description = padRight(account.name + " " + what, 92).substr(0, 92);
  // The amount adds the debit, credit and VAT fields of the row.
  r.amount = row.cents(MovField::kDebit) + row.cents(MovField::kCredit) + row.cents(MovField::kVat);
  return r;
}

}  // namespace

// Uses the same head lookup and date rule as the printed rows, for a single row.
Date costCentreDateOf(Runtime& rt, dbf::WorkArea& row) {
  const Head head = headOf(rt, row);
  return costCentreDate(head.cls, dateField(row, MovField::kDate), head.supplierDate);
}

std::vector<CostCentreRow> costCentreRows(Runtime& rt, const CostCentreRequest& r) {
  std::vector<CostCentreRow> out;
  const std::map<std::string, Account> accounts = analyticAccounts(rt);
  data::TableVisit mov(rt, "mov");
  if (!mov) return out;
  // The centre is normalised to 3 characters, so "A" is matched as "A  ".
  const std::string centre = padRight(r.centre, 3).substr(0, 3);
  mov->setOrder(kByCentre);
  // A soft seek stands on the first key at or after the centre. The loop ends at the first row
  // whose SUB prefix differs.
  for ((void)mov->seek(Value::text(centre), true, false);
       !mov->eof() && padRight(mov->text(MovField::kSub), 3).substr(0, 3) == centre; mov->skip(1)) {
    const auto account = accounts.find(mov->text(MovField::kCode));
    // Skips rows that are not booked on an account, and rows whose account is not analytic.
    if (common::partyKindAt(*mov) != PartyKind::Account || account == accounts.end()) continue;
    // `rowOf` seeks `mov` for the head row, so the walk's record is saved here and restored before
    // the skip.
    const uint32_t at = mov->recno();
    CostCentreRow row = rowOf(rt, *mov, account->second);
    (void)mov->goTo(at);
    // The period filters on the derived CDCDATA, not on the row's own date, so the walk cannot
    // stop early on date.
    if (row.date < r.from || row.date > r.to) continue;
    if (r.protocols && (row.protocol < r.protocols->first || row.protocol > r.protocols->second)) continue;
    out.push_back(std::move(row));
  }
  // The protocol print sorts stably, so rows sharing a protocol keep their walk order; the gaps
  // are then computed in that printed order.
  if (r.protocols) {
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.protocol < b.protocol; });
    std::vector<int> numbers;
    for (const CostCentreRow& row : out) numbers.push_back(row.protocol);
    const std::vector<bool> gaps = protocolGaps(numbers);
    for (size_t i = 0; i < out.size(); ++i) out[i].gapBefore = gaps[i];
  } else {
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
  }
  return out;
}

}  // namespace kob::ledgers
