// Building the trial-balance work table.
#include "books/balance/trial_balance.h"

#include <ctime>
#include <optional>

#include "books/balance/trial_table.h"
#include "books/journal/journal_names.h"
#include "platform/console/console.h"
#include "platform/core/cents.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"

namespace kob::balance {
namespace {

constexpr const char* kWait = "Attendere prego \xA7\xA7" "elaborazione in corso .....\xA7\xA7";

// Turns the whole cents back into an amount 16 wide with 2 decimals, then formats it with
// `picture`; the imbalance alert uses it for each of its three figures.
std::string shown(Runtime& rt, int64_t cents, const char* picture) {
  return stdlib::transformText(rt, Value::number(Cents::whole(cents).amount(), 16, 2), Picture::parse(picture));
}

// The stored flags of "G000" after CREAMESI; twelve "N" when unreadable.
std::string storedFlags(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* tabe = areas.find("tabe");
  if (!tabe) return std::string(12, 'N');
  // The caller's selected area is remembered because `tabe` is selected for CREAMESI, and it is
  // selected again at the end.
  const int previous = areas.currentNumber();
  areas.select(tabe->number());
  (void)callIfRegistered(rt, journal::names::kCreaMesi);
  std::string flags(12, 'N');
  const int order = tabe->order();
  tabe->setOrder(1);
  if (tabe->seek(Value::text("G000"), false, false) && tabe->found()) {
    // Only the first twelve characters of DESCR count, padded when shorter; any character but "N",
    // padding included, sends that month to `prg` instead of the journal.
    flags = padRight(tabe->text("DESCR").substr(0, 12), 12);
  }
  tabe->setOrder(order);
  areas.select(previous);
  return flags;
}

// Shows the date of the row being read on the wait window.
std::function<void(Date)> dateShower(Runtime& rt, const forms::Window* w) {
  if (!w) return {};
  // The lambda keeps `rt` by reference and the window by pointer, so it must not outlive the wait
  // window of the build.
  return [&rt, w](Date d) {
    const forms::WindowGeometry& g = w->geometry();
    const std::string text = d.format("dd/mm/yyyy");
    // The date is centred two rows above the window's bottom: with 40 columns and the ten
    // characters of dd/mm/yyyy it starts at left + 15.
    rt.service<Console>().screen().write(g.bottom - 2, g.left + (g.cols - static_cast<int>(text.size())) / 2, text,
                                        rt.service<forms::ColourSlots>().slot(10));
  };
}

// The journal rows of each open month of the period, into `sums`.
void readOpenMonths(Runtime& rt, dbf::WorkArea& mov, Date first, Date last, const std::string& flags,
                    TrialSums& sums, const forms::Window* wait) {
  const int year = first.year();
  for (int m = first.month(); m <= last.month(); ++m) {
    if (flags[static_cast<size_t>(m - 1)] != 'N') continue;
    // Only the first and last months are cut to the period: day 15 of month 3 to day 20 of month 5
    // reads 15–31 of March, all of April and 1–20 of May.
    const Date from = m == first.month() ? first : Date::fromYmd(year, m, 1);
    const Date monthEnd = Date::fromYmd(year, m, Date::daysInMonth(year, m));
    const Date to = m == last.month() ? last : monthEnd;
    // Each open month is a separate readJournal with its own seek, so the frozen months in between
    // are never walked.
    TrialTable::readJournal(mov, from, to, sums, dateShower(rt, wait));
  }
}

// The hour and minute now, as hhmm.
int timeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_hour * 100 + tm.tm_min;
}

}  // namespace

std::string TrialBalance::monthFlags(const std::string& stored, Date first, Date last, char mode) {
  if (mode == 'T' || mode == 'W') return std::string(12, 'N');
  std::string flags = padRight(stored, 12);
  // Frozen progressives cover whole months, so a period starting after the 1st reads its first
  // month from the journal; a start on the 15th of March sets the third flag to "N".
  if (first.day() != 1) flags[static_cast<size_t>(first.month() - 1)] = 'N';
  if (last.day() != Date::daysInMonth(last.year(), last.month())) flags[static_cast<size_t>(last.month() - 1)] = 'N';
  // Mode S always reads December from the journal, since only in that mode does TrialSums count
  // the "BC" rows.
  if (mode == 'S') flags[11] = 'N';
  return flags;
}

bool TrialBalance::imbalance(int64_t debit, int64_t credit) {
  const char* pic = "@E 99,999,999,999.99";
  // The difference is debit less credit: 100000 and 99950 cents give an imbalance of 50 cents.
  forms::Alert(rt_, {"\xA7" "Attenzione!\xA7La situazione contabile non quadra:\xA7" "Dare      := " + shown(rt_, debit, pic) +
                         "\xA7" "Avere     := " + shown(rt_, credit, pic) + "\xA7" "Sbilancio := " +
                         shown(rt_, debit - credit, pic) + "\xA7",
                     forms::alertButtons(1)})
      .run();
  return false;
}

bool TrialBalance::build(Date first, Date last, char mode) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  // One flag string decides both the frozen and the journal part, so no month is counted twice.
  const std::string flags = monthFlags(storedFlags(rt_), first, last, mode);
  forms::WaitWindow wait(rt_, kWait);
  TrialSums sums(mode);
  if (dbf::WorkArea* prg = areas.find("prg")) {
    prg->setOrder(1);
    // Frozen amounts enter through addAmounts and stay out of the running totals, so only the
    // journal part is checked for balance.
    TrialTable::readFrozen(*prg, first.month(), last.month(), flags, sums);
    areas.close(prg->number());
  }
  dbf::WorkArea* mov = areas.find("mov");
  if (!mov) {
    forms::msgStop(rt_, "Archivio movimenti non aperto: situazione contabile non elaborata.", "ERRORE");
    return false;
  }
  // readJournal switches `mov` to order 1, so the order is saved here and put back after every
  // month is read.
  const int movOrder = mov->order();
  readOpenMonths(rt_, *mov, first, last, flags, sums, wait.window());
  mov->setOrder(movOrder);
  if (!data::getArea(rt_, "prs", false, true)) return false;
  dbf::WorkArea* prs = areas.find("prs");
  if (!prs) return false;
  prs->setOrder(1);
  // An unbalanced table is still written, but with no excess columns and no period stamp, so it
  // cannot be used.
  if (!sums.balanced()) {
    if (!TrialTable::write(*prs, sums, std::nullopt))
      forms::msgStop(rt_, "Tabella della situazione contabile non scritta.", "ERRORE");
    return imbalance(sums.runningDebit(), sums.runningCredit());
  }
  // Control accounts are added only on the balanced path, before the write, so each party's
  // amounts also show on its chart account.
  addControls(sums);
  if (!TrialTable::write(*prs, sums, Period{first, last, mode, Date::today(), timeNow()})) {
    forms::msgStop(rt_, "Tabella della situazione contabile non scritta.", "ERRORE");
    return false;
  }
  areas.select(prs->number());
  (void)prs->goTop();
  return true;
}

bool TrialBalance::addStretch(Date from, Date to, char mode, int64_t& debit, int64_t& credit) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkArea* mov = areas.find("mov");
  dbf::WorkArea* prs = areas.find("prs");
  if (!mov || !prs) return false;
  // An empty `to` means the last day of the month of `from`: the 10th of February gives the 28th
  // or 29th by the year.
  if (to.empty()) to = Date::fromYmd(from.year(), from.month(), Date::daysInMonth(from.year(), from.month()));
  TrialSums sums(mode);
  const int order = mov->order();
  TrialTable::readJournal(*mov, from, to, sums);
  mov->setOrder(order);
  debit += sums.runningDebit();
  credit += sums.runningCredit();
  prs->setOrder(1);
  const bool ok = TrialTable::merge(*prs, sums);
  areas.select(prs->number());
  return ok;
}

std::string TrialBalance::controlAccount(const std::string& type, const std::string& code) {
  dbf::WorkArea* ana = rt_.service<dbf::WorkAreas>().find("ana");
  std::string account;
  bool found = false;
  if (ana) {
    const int order = ana->order();
    const uint32_t recno = ana->recno();
    ana->setOrder(1);
    found = ana->seek(Value::text(type + code), false, false) && ana->found();
    if (found) account = ana->text("AGGANC");
    ana->setOrder(order);
    (void)ana->goTo(recno);
  }
  // An empty or all-blank AGGANC fails like a missing record; the message tells the two cases
  // apart.
  if (account.find_first_not_of(' ') == std::string::npos) {
    forms::msgStop(rt_, std::string(found ? "Conto di aggancio errato in anagrafica " : "Non trovata anagrafica ") +
                            type + code);
    return "";
  }
  return account;
}

void TrialBalance::addControls(TrialSums& sums) {
  std::vector<std::pair<TrialKey, TrialAmounts>> parties;
  // The parties are copied out first so the loop that adds control entries does not walk the map
  // it grows.
  for (const auto& [key, amounts] : sums.entries())
    if (std::get<0>(key) == "C" || std::get<0>(key) == "F") parties.emplace_back(key, amounts);
  for (const auto& [key, amounts] : parties) {
    // When no account is found the empty code pads to six blanks, and the amounts go to a "G"
    // entry with a blank code.
    const std::string account = controlAccount(std::get<0>(key), std::get<1>(key));
    // The party's own entry stays, so its amounts appear on the party and again on the control
    // account.
    sums.entries()[sums.controlKey(account)].add(amounts);
  }
}

bool TrialBalance::addToControl() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkArea* prs = areas.find("prs");
  if (!prs || prs->eof()) return false;
  const uint32_t recno = prs->recno();
  const std::string type = prs->text("CONTIP"), code = prs->text("CODICE");
  const TrialAmounts a = amountsOf(*prs);
  // `one` starts empty, so controlKey gives "G" + code with a blank sub-account; it serves only as
  // a keyed holder of one entry.
  TrialSums one('N');
  one.addAmounts(one.controlKey(controlAccount(type, code)), a);
  // The first record of the control account, whatever its sub-account.
  const TrialKey control = one.entries().begin()->first;
  bool ok = true;
  // The soft seek lands on the account's first record, whatever its sub-account; the checks make
  // sure it is that account and not the next.
  if (prs->seek(Value::text("G" + std::get<1>(control)), true, false) && !prs->eof() &&
      prs->text("CONTIP") == "G" && prs->text("CODICE") == std::get<1>(control)) {
    TrialAmounts now = amountsOf(*prs);
    now.add(a);
    putCents(*prs, "ADARE", now.openDebit);
    putCents(*prs, "AAVERE", now.openCredit);
    putCents(*prs, "DARE", now.debit);
    putCents(*prs, "AVERE", now.credit);
    ok = prs->commit();
  } else {
    ok = TrialTable::merge(*prs, one);
  }
  (void)prs->goTo(recno);
  return ok;
}

}  // namespace kob::balance
