// The steps of the stock situation offered by name.
#include "books/stock/situation_steps.h"

#include "books/stock/situation.h"
#include "books/stock/stock_tables.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::stock {
namespace {

// Assigning through the base reference replaces only the Outcome part, so notes, debit and credit
// remain at their defaults.
StepOutcome notWritten(const char* table) {
  StepOutcome out;
  static_cast<common::Outcome&>(out) = common::Outcome::refused(std::string("Archivio ") + table + " non scritto.");
  return out;
}

StepOutcome notOpen() {
  StepOutcome out;
  static_cast<common::Outcome&>(out) = common::Outcome::refused("Archivi del magazzino non aperti.");
  return out;
}

}  // namespace

// Rows are added onto whatever `mrs` and `mrd` already hold, so running this twice over one period
// counts the period twice.
StepOutcome SituationSteps::addPeriod(Runtime& rt, Date from, Date to) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  dbf::WorkArea* mrs = data::openArea(rt, "mrs");
  dbf::WorkArea* mrd = data::openArea(rt, "mrd");
  if (!mag || !mrs || !mrd) return notOpen();
  // For example, a start of 10 February with no end date reads through the last day of February.
  if (to.empty()) to = Date::fromYmd(from.year(), from.month(), Date::daysInMonth(from.year(), from.month()));
  WarehouseTypes types(rt);
  StockSums read;
  {
    // The block ends the visit on `mag` before `mrs` and `mrd` are written.
    data::TableVisit visit(mag);
    readRows(*mag, from, to, types, read);
  }
  // The first failed write stops the loop, and the records already added stay added.
  for (const auto& [key, s] : read.accounts)
    if (!addToRecord(*mrs, {{"CONTIP", std::get<0>(key)}, {"CODICE", std::get<1>(key)}, {"SCONTO", std::get<2>(key)}}, s))
      return notWritten("mrs");
  for (const auto& [key, s] : read.parties)
    if (!addToRecord(*mrd, {{"CODICE", key.first}, {"CLIFOR", key.second}}, s)) return notWritten("mrd");
  StepOutcome out;
  // Debit and credit are reported in raw cents, here as int64 values.
  out.debit = read.debit;
  out.credit = read.credit;
  return out;
}

StepOutcome SituationSteps::moveCurrent(Runtime& rt, const std::string& kinds) {
  dbf::WorkArea* mrs = data::openArea(rt, "mrs");
  if (!mrs) return notOpen();
  // An end-of-file position or a kind outside `kinds` returns an empty outcome, which counts as
  // success with nothing moved.
  if (mrs->eof() || kinds.find(padRight(mrs->text("CONTIP"), 1)) == std::string::npos) return {};
  data::TableVisit visit(mrs);
  // Key parts are padded to 1, 6 and 6 characters so that they match the keys onAccounts builds.
  const AccountKey key{padRight(mrs->text("CONTIP"), 1), padRight(mrs->text("CODICE"), 6),
                       padRight(mrs->text("SCONTO"), 6)};
  StepOutcome out;
  // A one-record map is passed in. Its moved totals are added to account records of the same table
  // `mrs`.
  for (const auto& [account, s] : StockSituation::onAccounts(rt, {{key, amountsOf(*mrs)}}, out.notes))
    if (!addToRecord(*mrs, {{"CONTIP", std::get<0>(account)}, {"CODICE", std::get<1>(account)},
                            {"SCONTO", std::get<2>(account)}},
                     s))
      return notWritten("mrs");
  return out;
}

// Each record is valued from its own amounts and committed individually. A failed commit stops the
// loop, and earlier records stay valued.
StepOutcome SituationSteps::valueAll(Runtime& rt) {
  dbf::WorkArea* mrt = data::openArea(rt, "mrt");
  if (!mrt) return notOpen();
  data::TableVisit visit(mrt);
  for (mrt->goTop(); !mrt->eof(); mrt->skip(1)) {
    putValuation(*mrt, amountsOf(*mrt));
    if (!mrt->commit()) return notWritten("mrt");
  }
  return {};
}

}  // namespace kob::stock
