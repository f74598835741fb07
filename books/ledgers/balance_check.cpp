// The balance check of the journal.
#include "books/ledgers/balance_check.h"

#include "books/common/journal_row.h"
#include "books/ledgers/row_fields.h"

#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// Builds the lines of the balance check by walking a journal table over a date range.
// balanceCheckLines seeks the start of the range, skips memo rows and passes every other row to
// Check. Check keeps running totals per document, per day and overall, and writes lines whenever
// the document or the day changes. finish closes the last document and day, then appends the grand
// total. The two constants are the orders for the whole journal and for a single account.
constexpr int kCheckByDate = 1;
constexpr int kCheckByAccount = 2;

struct Totals {
  Cents debit, credit;
  void add(Cents d, Cents c) {
    debit += d;
    credit += c;
  }
};

std::string checkAmount(Runtime& rt, Cents c) {
  // The picture is parsed once and shared by every call.
  static const Picture picture = Picture::parse("@ZE 99,999,999,999.99");
  return stdlib::transformText(rt, Value::number(c.amount(), 16, 2), picture);
}

// The walk of the rows in range and the lines it builds.
class Check {
 public:
  Check(Runtime& rt, bool byAccount) : rt_(rt), byAccount_(byAccount) {}

  void row(dbf::WorkArea& a) {
    const Date date = dateField(a, MovField::kDate);
    const std::string key = date.dtos() + a.text(MovField::kType) + a.text(MovField::kNumber);
    // The first row seeds the document key and the days, so the first comparison below never
    // closes an empty document or day.
    if (!started_) {
      started_ = true;
      docKey_ = key;
      day_ = date;
      docDay_ = date;
      docType_ = a.text(MovField::kType);
      docNumber_ = a.text(MovField::kNumber);
    }
    const Cents d = a.cents(MovField::kDebit), c = a.cents(MovField::kCredit);
    // A document is identified by date, type and number together, and a change of that key closes
    // the previous document. With an account selected, rows are not grouped by document.
    if (!byAccount_ && key != docKey_) {
      closeDocument();
      docKey_ = key;
      docType_ = a.text(MovField::kType);
      docNumber_ = a.text(MovField::kNumber);
      docDay_ = date;
    }
    // Document totals are kept only for the whole journal, since the rows of one account need not
    // balance within a document.
    if (!byAccount_) doc_.add(d, c);
    // The day is closed before this row is added, so the row counts in its own day.
    if (date != day_) {
      closeDay();
      day_ = date;
    }
    dayTotals_.add(d, c);
    grand_.add(d, c);
  }

  std::vector<std::string> finish() {
    // When only memo rows were in range, no document or day line is written, only the rule and a
    // zero grand total.
    if (started_) {
      if (!byAccount_) closeDocument();
      closeDay();
    }
    lines_.push_back(std::string(80, '-'));
    lines_.push_back(balanceLine(rt_, "TOTALI   :", grand_.debit, grand_.credit));
    return std::move(lines_);
  }

 private:
  void closeDocument() {
    // Only an unbalanced document writes lines: an error heading, then its totals under a blank
    // label, then a row of asterisks.
    if (doc_.debit != doc_.credit) {
      lines_.push_back("** ERRORE ** nel documento " + docType_ + " " + docNumber_ + " del " + docDay_.format("dd/mm/yyyy"));
      lines_.push_back(balanceLine(rt_, std::string(8, ' '), doc_.debit, doc_.credit));
      lines_.push_back(std::string(80, '*'));
    }
    doc_ = {};
  }
  void closeDay() {
    std::optional<Cents> balance;
    // For one account the balance column is the running debit minus credit over all rows so far,
    // because grand_ already holds this day. For the whole journal, balanceLine uses the day's own
    // difference.
    if (byAccount_) balance = (grand_.debit - grand_.credit);
    lines_.push_back(balanceLine(rt_, day_.format("dd/mm/yyyy"), dayTotals_.debit, dayTotals_.credit, balance));
    dayTotals_ = {};
  }

  Runtime& rt_;
  bool byAccount_;
  bool started_ = false;
  std::string docKey_, docType_, docNumber_;
  Date day_, docDay_;
  Totals doc_, dayTotals_, grand_;
  std::vector<std::string> lines_;
};

bool memoRow(dbf::WorkArea& a) {
  const common::RowLetter letter = common::rowLetterAt(a);
  return common::outsideTotals(letter) || letter == common::RowLetter::Description;
}

}  // namespace

std::string balanceLine(Runtime& rt, const std::string& label, Cents debit, Cents credit, std::optional<Cents> balance) {
  // Example: label "TOTALI   :", debit 10.00 and credit 4.00 with no balance give the label, then
  // each amount after six blanks through the picture, with 6.00 as the balance.
  const std::string gap(6, ' ');
  return label + gap + checkAmount(rt, debit) + gap + checkAmount(rt, credit) + gap +
         checkAmount(rt, balance.value_or(debit - credit));
}

std::optional<std::vector<std::string>> balanceCheckLines(Runtime& rt, const BalanceCheckRequest& r) {
  data::TableVisit table(rt, r.alias, data::TableVisit::Keep::selection);
  if (!table) return std::nullopt;
  dbf::WorkArea& a = *table;
  // After trimming, a blank kind means the whole journal. Otherwise the kind padded to 1 and the
  // code padded to 6 form the 7-character account compared with each row.
  const bool byAccount = !trimmed(r.kind).empty();
  const std::string account = padRight(r.kind, 1) + padRight(r.code, 6);
  a.setOrder(byAccount ? kCheckByAccount : kCheckByDate);
  (void)a.seek(Value::text((byAccount ? account : std::string()) + r.from.dtos()), true, false);
  // The range ends at end of file, at the first row of another account, or at the first row dated
  // after `to`.
  auto inRange = [&] {
    return !a.eof() && (!byAccount || a.text(MovField::kKind) + a.text(MovField::kCode) == account) &&
           dateField(a, MovField::kDate) <= r.to;
  };
  Check check(rt, byAccount);
  bool any = false;
  for (; inRange(); a.skip(1)) {
    // `any` is set by memo rows too, so a range that holds only memo rows still gives lines, with
    // zero totals.
    any = true;
    if (!memoRow(a)) check.row(a);
  }
  // The order is set back to 1 before either return, whichever order the walk used.
  a.setOrder(kCheckByDate);
  if (!any) return std::nullopt;
  return check.finish();
}

}  // namespace kob::ledgers
