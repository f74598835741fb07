// An earlier year's column of the comparative balance sheets.
#include "books/statements/year_column.h"

#include "books/balance/balance_names.h"
#include "books/common/journal_row.h"
#include "books/common/year_folder.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/window.h"

namespace kob::statements {
namespace {

constexpr int kByDate = 1;  // order of `mov`: date + type + number + row

std::string company(Runtime& rt) { return rt.service<Variables>().text("CODAZ"); }

// Whether `folder` holds the company's file of `table`, named table + company code + ".dbf", e.g.
// "prs" with code "01" gives prs01.dbf.
bool tableFile(Runtime& rt, const std::string& folder, const char* table) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  return fs.exists(fs.onDisk(folder + "/" + table + company(rt) + ".dbf"));
}

// The table as stored: its "G" records, period and build marks.
struct Stored {
  std::vector<ExcessRecord> records;
  std::optional<SheetPeriod> period;
  StampBuild build;
};

std::optional<Stored> storedTable(Runtime& rt, const std::string& folder) {
  // The table is opened under the alias "prsanno" so that a `prs` already open is not disturbed,
  // and it is closed again once records, period and stamp are read.
  if (!tableFile(rt, folder, "prs")) return std::nullopt;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::getAreaAlias(rt, "prs", "prsanno", folder, "", false, false)) return std::nullopt;
  dbf::WorkArea& prs = *areas.find("prsanno");
  Stored t{excessRecords(prs), stampPeriod(prs), stampBuild(prs)};
  areas.close(prs.number());
  return t;
}

// Whether the year's journal holds closing rows ("BC") dated `day`.
bool closedOn(Runtime& rt, const std::string& folder, const Date& day) {
  if (!tableFile(rt, folder, "mov")) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::getAreaAlias(rt, "mov", "movanno", folder, "", false, false)) return false;
  dbf::WorkArea& mov = *areas.find("movanno");
  bool found = false;
  mov.setOrder(kByDate);
  // Starts at the first row of `day` in date order and stops at the first row of another date or
  // as soon as a "BC" row is seen, since `found` ends the loop.
  for (mov.seek(Value::text(day.dtos()), true, false); !mov.eof() && !found; mov.skip(1)) {
    const common::JournalRecord r = common::journalRecordOf(mov);
    if (r.date != day) break;
    found = r.type == "BC";
  }
  areas.close(mov.number());
  return found;
}

// " il dd/mm/yyyy alle hh:mm" ("del dd/mm/yyyy hh:mm" when `brief`); "" when not known.
std::string when(const StampBuild& b, bool brief = false) {
  // builtAt holds hours and minutes as hhmm, so 1435 prints as "14:35".
  if (b.builtOn.empty()) return "";
  return (brief ? " del " : " il ") + b.builtOn.format("dd/mm/yyyy") + (brief ? " " : " alle ") +
         zeroPadded(b.builtAt / 100, 2) + ":" + zeroPadded(b.builtAt % 100, 2);
}

std::string modeText(char mode) {
  switch (mode) {
    case 'S': return "chiusura inclusa";
    case 'T': return "chiusura esclusa, seconda serie inclusa";
    case 'W': return "solo la seconda serie";
    // Any other mode, including ' ', reads as closing left out.
    default: return "chiusura esclusa";
  }
}

std::string briefMode(char mode) {
  switch (mode) {
    case 'S': return "con chiusura";
    case 'T': return "con seconda serie";
    case 'W': return "solo seconda serie";
    default: return "senza chiusura";
  }
}

// The folder, code and tables of the current year put back however the
// rebuild ends.
class YearGuard {
 public:
  // Saves the default path before switching it, and closes every table first so that the year's
  // tables open from `folder`; the destructor undoes both, so the guard must not be copied.
  YearGuard(Runtime& rt, const std::string& folder) : rt_(rt), path_(rt.settings().defaultPath), wait_(rt) {
    rt.service<dbf::WorkAreas>().closeAll();
    rt.settings().defaultPath = folder;
    wait_.show("Attendere prego \xA7\xA7ricalcolo dell'anno precedente in corso .....\xA7\xA7");
  }
  ~YearGuard() {
    wait_.close();
    rt_.service<dbf::WorkAreas>().closeAll();
    rt_.settings().defaultPath = path_;
  }
  YearGuard(const YearGuard&) = delete;
  YearGuard& operator=(const YearGuard&) = delete;

 private:
  Runtime& rt_;
  std::string path_;
  forms::WaitWindow wait_;
};

// The "G" records of the work table `prs`, each netted.
std::vector<ExcessRecord> netRecords(dbf::WorkArea& prs) {
  std::vector<ExcessRecord> out;
  prs.setOrder(1);
  // Order 1 must group records by CONTIP, since the walk stops at the first record not of type
  // "G".
  prs.seek(Value::text("G"), true, false);
  for (; !prs.eof() && prs.text("CONTIP") == "G"; prs.skip(1)) {
    const Net n = Net::of(prs.cents("DARE").count(), prs.cents("AVERE").count());
    out.emplace_back(prs.text("CODICE"), prs.text("SCONTO"), n.debit, n.credit);
  }
  return out;
}

// The year's trial balance of the period built again from its journal in
// mode "N" (closing left out), the parties added to their control accounts;
// nothing when the year's tables cannot be read.
std::optional<std::vector<ExcessRecord>> rebuiltRecords(Runtime& rt, const std::string& folder, const SheetPeriod& p) {
  if (!tableFile(rt, folder, "mov") || !tableFile(rt, folder, "ana")) return std::nullopt;
  // The guard is made only after the file checks, so those early returns leave the current year
  // untouched.
  YearGuard guard(rt, folder);
  if (!data::netAprFile(rt, "mov\xA7" "ana") ||
      !data::getAreaAlias(rt, "prs", "prs", "", data::tempName(rt, "_tmp_prsprec"), true, false))
    return std::nullopt;
  // The balance routine builds `prs` for the period in mode "N"; when it is not registered the
  // rebuild yields nothing.
  std::optional<Value> done = callIfRegistered(
      rt, balance::names::kProgSeq,
      {Value::date(p.first), Value::date(p.last), Value::text("N"), Value::number(0, 16, 2), Value::number(0, 16, 2)});
  if (!done) return std::nullopt;
  dbf::WorkArea& prs = *rt.service<dbf::WorkAreas>().find("prs");
  // Party record numbers are gathered first and kAggRiepCF is then called on each in turn, so the
  // calls cannot disturb the walk over `prs`.
  std::vector<uint32_t> parties;
  prs.setOrder(1);
  for (prs.goTop(); !prs.eof(); prs.skip(1))
    if (prs.text("CONTIP") == "C" || prs.text("CONTIP") == "F") parties.push_back(prs.recno());
  for (uint32_t recno : parties) {
    prs.goTo(recno);
    if (!callIfRegistered(rt, balance::names::kAggRiepCF)) return std::nullopt;
  }
  std::vector<ExcessRecord> out = netRecords(prs);
  (void)prs.zap();
  return out;
}

}  // namespace

std::optional<YearColumn> yearColumn(Runtime& rt, int year) {
  const std::string folder = common::yearFolder(rt, year);
  if (folder.empty()) return std::nullopt;
  std::optional<Stored> stored = storedTable(rt, folder);
  if (!stored) return std::nullopt;
  const SheetPeriod whole{Date::fromYmd(year, 1, 1), Date::fromYmd(year, 12, 31)};
  // A table without a period stamp is taken as the whole calendar year, and `part` names the dates
  // only when the period differs from it.
  const SheetPeriod period = stored->period.value_or(whole);
  const std::string part = period.first == whole.first && period.last == whole.last
                               ? ""
                               : ", dal " + period.first.format("dd/mm/yyyy") + " al " + period.last.format("dd/mm/yyyy");
  const StampBuild& b = stored->build;
  YearColumn c;
  c.period = period;
  std::string why;  // why the table as built does not serve
  // The stored table is refused when it has no period stamp, when it was built with closing ('S'),
  // or when its mode is blank and the journal holds closing rows on the period's last day; any
  // other case uses it as it is.
  if (!stored->period)
    why = "situazione dell'anno incompleta";
  else if (b.mode == 'S')
    why = "la situazione" + when(b, true) + " la include";
  else if (b.mode == ' ' && closedOn(rt, folder, period.last))
    why = "la situazione elaborata non dice se la include";
  if (why.empty()) {
    c.records = std::move(stored->records);
    c.source = b.mode == ' ' ? "situazione contabile come elaborata, chiusura non registrata nell'anno"
                             : "situazione contabile elaborata" + when(b) + ", " + modeText(b.mode);
    c.source += part;
    // For a blank mode `brief` is "come elaborata"; otherwise it is the build time in short form
    // followed by the short mode.
    c.brief = b.mode == ' ' ? "come elaborata" : trimmed(when(b, true)) + " " + briefMode(b.mode);
    return c;
  }
  std::optional<std::vector<ExcessRecord>> rebuilt = rebuiltRecords(rt, folder, period);
  // On failure only `problem` and `period` are set, and `records` stays empty.
  if (!rebuilt) {
    c.problem = "Saldi dell'anno " + std::to_string(year) + " non ricalcolabili senza la chiusura (" + why +
                "):\nmovimenti dell'anno non leggibili.";
    return c;
  }
  c.records = std::move(*rebuilt);
  c.rebuilt = true;
  c.source = "saldi ricalcolati dai movimenti, chiusura esclusa (" + why + ")" + part;
  c.brief = "ricalcolata senza chiusura";
  return c;
}

}  // namespace kob::statements
