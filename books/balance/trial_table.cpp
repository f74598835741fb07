// Reading the progressives and the journal into the trial balance, and
// writing the work table `prs`.
#include "books/balance/trial_table.h"

#include <cmath>

#include "books/common/journal_row.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::balance {

using common::MovField;

TrialAmounts amountsOf(dbf::WorkArea& a) {
  return {a.cents("ADARE").count(), a.cents("AAVERE").count(), a.cents("DARE").count(), a.cents("AVERE").count()};
}

void putCents(dbf::WorkArea& a, std::string_view field, int64_t cents) {
  const int pos = a.fieldPos(field);
  // fieldPos is 1-based; a field the table lacks gives 0 and nothing is written.
  if (pos > 0) a.put(pos - 1, Value::number(Cents::whole(cents).amount(), 13, 2));
}

namespace {

TrialKey keyOf(dbf::WorkArea& a) {
  // Each part is padded to its width so keys read from `prg` and `prs` compare equal to those
  // built from `mov`.
  return {padRight(a.text("CONTIP"), 1), padRight(a.text("CODICE"), 6), padRight(a.text("SCONTO"), 6)};
}

void putAmounts(dbf::WorkArea& prs, const TrialAmounts& a) {
  putCents(prs, "ADARE", a.openDebit);
  putCents(prs, "AAVERE", a.openCredit);
  putCents(prs, "DARE", a.debit);
  putCents(prs, "AVERE", a.credit);
}

bool appendEntry(dbf::WorkArea& prs, const TrialKey& key, const TrialAmounts& a, bool excess) {
  if (!prs.append(false)) return false;
  prs.put(prs.fieldPos("CONTIP") - 1, Value::text(std::get<0>(key)));
  prs.put(prs.fieldPos("CODICE") - 1, Value::text(std::get<1>(key)));
  prs.put(prs.fieldPos("SCONTO") - 1, Value::text(std::get<2>(key)));
  putAmounts(prs, a);
  if (excess) {
    putCents(prs, "EDARE", a.excessDebit());
    putCents(prs, "EAVERE", a.excessCredit());
  }
  return true;
}

// The yyyymmdd number is scaled by 100 so putCents stores it as yyyymmdd.00 and period() reads it
// back whole; an empty date stores 0.
int64_t stampOf(Date d) { return d.empty() ? 0 : static_cast<int64_t>(std::stoll(d.dtos())) * 100; }

constexpr std::string_view kModes = "NSTW";

}  // namespace

int modeNumber(char mode) {
  const size_t at = kModes.find(mode);
  // N, S, T and W give 1 to 4; any other letter gives 0, which modeLetter turns back into a blank.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char modeLetter(int number) { return number >= 1 && number <= 4 ? kModes[static_cast<size_t>(number - 1)] : ' '; }

void TrialTable::readFrozen(dbf::WorkArea& prg, int first, int last, const std::string& flags, TrialSums& sums) {
  const int mese = prg.fieldPos("MESE");
  for (prg.goTop(); !prg.eof(); prg.skip(1)) {
    const std::string month = prg.get(mese - 1).textCopy();
    // A month text that is not a number gives 0 and is dropped by the range check.
    const int m = std::atoi(month.c_str());
    if (m < first || m > last || m < 1 || m > 12) continue;
    if (static_cast<size_t>(m) > flags.size() || flags[static_cast<size_t>(m - 1)] == 'N') continue;
    const TrialKey key = keyOf(prg);
    if (std::get<1>(key) == "000000" || std::get<0>(key) == "D") continue;
    sums.addAmounts(key, amountsOf(prg));
  }
}

void TrialTable::readJournal(dbf::WorkArea& mov, Date from, Date to, TrialSums& sums,
                             const std::function<void(Date)>& onDate) {
  const int data = mov.fieldPos(MovField::kDate), caus = mov.fieldPos(MovField::kType),
            cdoc = mov.fieldPos(MovField::kClass), riga = mov.fieldPos(MovField::kLetter),
            contip = mov.fieldPos(MovField::kKind), codice = mov.fieldPos(MovField::kCode),
            sconto = mov.fieldPos(MovField::kSub), dare = mov.fieldPos(MovField::kDebit),
            avere = mov.fieldPos(MovField::kCredit);
  // Order 1 runs by date: the soft seek stands on the first row at or after `from`, and the first
  // row after `to` ends the loop.
  mov.setOrder(1);
  mov.seek(Value::text(from.dtos()), true, false);
  Date shown;
  TrialRow row;
  for (; !mov.eof(); mov.skip(1)) {
    const Date d = mov.get(data - 1).asDate();
    if (d > to) break;
    row.cls = mov.get(cdoc - 1).textCopy();
    row.letter = mov.get(riga - 1).textCopy();
    // The same row is reused; class and letter are filled first so rows that do not count skip
    // reading the rest.
    if (!TrialSums::counted(row)) continue;
    // The callback runs only when the date changes among counted rows, so the wait window is
    // redrawn once per day.
    if (onDate && d != shown) onDate(shown = d);
    row.type = padRight(mov.get(caus - 1).textCopy(), 2);
    row.key = {padRight(mov.get(contip - 1).textCopy(), 1), padRight(mov.get(codice - 1).textCopy(), 6),
               padRight(mov.get(sconto - 1).textCopy(), 6)};
    row.debit = Cents::of(mov.get(dare - 1).asNumber()).count();
    row.credit = Cents::of(mov.get(avere - 1).asNumber()).count();
    sums.addRow(row);
  }
}

bool TrialTable::write(dbf::WorkArea& prs, const TrialSums& sums, const std::optional<Period>& period) {
  // The old records go first; a failure after this leaves a table without the stamp, which
  // period() rejects.
  if (!prs.zap()) return false;
  for (const auto& [key, amounts] : sums.entries())
    if (!appendEntry(prs, key, amounts, period.has_value())) return false;
  if (period) {
    TrialAmounts stamp;
    stamp.debit = stampOf(period->first);
    stamp.credit = stampOf(period->last);
    stamp.openDebit = stampOf(period->builtOn);
    stamp.openCredit = static_cast<int64_t>(period->builtAt) * 100;
    // The stamp's blank key sorts first in `prs` though it is appended last.
    if (!appendEntry(prs, {" ", std::string(6, ' '), std::string(6, ' ')}, stamp, false)) return false;
    // The mode goes in EDARE after appendEntry, since the stamp is appended without excess
    // columns.
    putCents(prs, "EDARE", static_cast<int64_t>(modeNumber(period->mode)) * 100);
  }
  return prs.commit();
}

bool TrialTable::merge(dbf::WorkArea& prs, const TrialSums& sums) {
  for (const auto& [key, amounts] : sums.entries()) {
    // The text key joins the padded parts, as order 1 of `prs` expects.
    const std::string text = std::get<0>(key) + std::get<1>(key) + std::get<2>(key);
    if (prs.seek(Value::text(text), false, false) && prs.found()) {
      TrialAmounts now = amountsOf(prs);
      now.add(amounts);
      putAmounts(prs, now);
    } else if (!appendEntry(prs, key, amounts, false)) {
      return false;
    }
  }
  return prs.commit();
}

std::optional<Period> TrialTable::period(dbf::WorkArea& prs) {
  prs.setOrder(1);
  if (!prs.goTop() || prs.eof()) return std::nullopt;
  // The first record in key order must have a blank CONTIP, else the table has no stamp.
  if (!prs.text("CONTIP").empty() && prs.text("CONTIP") != " ") return std::nullopt;
  auto numberOf = [&](std::string_view f) { return std::llround(prs.get(prs.fieldPos(f) - 1).asNumber()); };
  auto dateOf = [&](std::string_view f) { return Date::fromDtos(std::to_string(numberOf(f))); };
  Period p{dateOf("DARE"), dateOf("AVERE")};
  p.mode = modeLetter(static_cast<int>(numberOf("EDARE")));
  // ADARE 0 leaves builtOn empty; a stamp needs both period dates to be returned.
  if (numberOf("ADARE") > 0) p.builtOn = dateOf("ADARE");
  p.builtAt = static_cast<int>(numberOf("AAVERE"));
  if (p.first.empty() || p.last.empty()) return std::nullopt;
  return p;
}

}  // namespace kob::balance
