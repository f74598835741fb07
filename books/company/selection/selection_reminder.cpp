// The backup reminder of the company selection.
#include "books/company/selection/selection_reminder.h"

#include <charconv>

#include "books/company/company_lent.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::company {
namespace {

// A growth of more than 100 ana records, or more than 300 mov or mag records, raises the question
// whatever the age of the backup.
constexpr long long kPartyLimit = 100;
constexpr long long kRowLimit = 300;
constexpr int kOldAfterDays = 60;
constexpr size_t kCountWidth = 10;
constexpr const char* kDateFormat = "dd/mm/yyyy";

// Reads the 10-character count that starts at `from`. Leading blanks are skipped and from_chars
// parses the digits, so "       123" gives 123. A slice past the end, or one that does not start
// with a digit, gives 0.
long long countAt(std::string_view filler, size_t from) {
  if (from >= filler.size()) return 0;
  std::string_view part = filler.substr(from, kCountWidth);
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  long long n = 0;
  std::from_chars(part.data(), part.data() + part.size(), n);
  return n;
}

// Pads with blanks on the left to 10 characters; for example, 42 becomes eight blanks followed by
// "42".
std::string rightAligned(long long n) {
  std::string s = std::to_string(n);
  return s.size() < kCountWidth ? std::string(kCountWidth - s.size(), ' ') + s : s;
}

// Positions the code table on setting "A" + code; false when missing.
bool seekSetting(Runtime& rt, dbf::WorkArea& tabe, const char* code) {
  // tabe is kept selected while it is set to order 1 and sought on "A" + code, for example "A901".
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), tabe.number());
  tabe.setOrder(1);
  tabe.seek(Value::text(std::string("A") + code), false, false);
  return tabe.found();
}

long long recordCount(Runtime& rt, const char* alias) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find(alias);
  return a ? static_cast<long long>(a->table().recCount()) : 0;
}

// Opens the code table and the counted tables; nullptr when any fails.
dbf::WorkArea* openTables(Runtime& rt, bool warehouse) {
  // The aliases are joined by the same separator byte used in the messages. mag is opened only for
  // a warehouse company.
  if (!data::netAprFile(rt, warehouse ? "tabe\xA7" "ana\xA7" "mov\xA7" "mag" : "tabe\xA7" "ana\xA7" "mov"))
    return nullptr;
  return rt.service<dbf::WorkAreas>().find("tabe");
}

// mag stays 0 without a warehouse, which matches the 0 that parse reads from a FILLER holding only
// two counts.
TableCounts countsNow(Runtime& rt, bool warehouse) {
  return {recordCount(rt, "ana"), recordCount(rt, "mov"), warehouse ? recordCount(rt, "mag") : 0};
}

// Appends setting "A" + code with `descr` and releases it; false when the
// append lock is refused.
bool appendSetting(Runtime& rt, dbf::WorkArea& tabe, const char* code, const std::string& descr) {
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), tabe.number());
  // append(false) fails when the append lock is refused. Otherwise the new record is committed and
  // unlocked at once, so no lock outlives this call.
  if (!tabe.append(false)) return false;
  tabe.put(tabe.fieldPos("TIPO") - 1, Value::text("A"));
  tabe.put(tabe.fieldPos("CODICE") - 1, Value::text(code));
  tabe.put(tabe.fieldPos("DESCR") - 1, Value::text(descr));
  tabe.commit();
  tabe.unlock(tabe.recno());
  return true;
}

// Position 5 of A900 DESCR is index 4. A DESCR of four characters or fewer leaves the reminder on.
bool reminderOff(const std::string& a900) { return a900.size() > 4 && a900[4] == 'N'; }

bool warehouseCompany(Runtime& rt) {
  Value* maga = rt.service<Variables>().find("MAGA");
  return maga && maga->isLogical() && maga->asLogical();
}

}  // namespace

// The date is the first ten characters of DESCR, and the counts sit at offsets 0, 10 and 20 of
// FILLER. A FILLER of 20 characters therefore gives mag 0.
LastBackup LastBackup::parse(std::string_view descr, std::string_view filler) {
  LastBackup b;
  b.date = std::string(descr.substr(0, 10));
  b.counts = {countAt(filler, 0), countAt(filler, kCountWidth), countAt(filler, 2 * kCountWidth)};
  return b;
}

bool LastBackup::never() const {
  // A date that is all blanks, or one that equals kNoBackup exactly once its leading blanks are
  // removed, counts as never.
  const size_t first = date.find_first_not_of(' ');
  return first == std::string::npos || date.substr(first) == BackupReminder::kNoBackup;
}

std::string LastBackup::filler(const TableCounts& counts, bool warehouse) {
  return rightAligned(counts.ana) + rightAligned(counts.mov) + (warehouse ? rightAligned(counts.mag) : "");
}

std::optional<std::string> BackupReminder::question(const LastBackup& last, const TableCounts& now,
                                                    const Date& today) {
  // These are the differences since the recorded backup. For example, ana at 250 now against 120
  // stored gives 130, which is over 100, so the large-growth question is asked whatever the date.
  // A table that shrank gives a negative difference and triggers nothing.
  const long long ana = now.ana - last.counts.ana, mov = now.mov - last.counts.mov, mag = now.mag - last.counts.mag;
  const bool never = last.never();
  if (ana > kPartyLimit || mov > kRowLimit || mag > kRowLimit)
    return "Rilevata una grande quantit\xE0 di movimenti\ninseriti " +
           (never ? std::string("senza alcuna copia di sicurezza") : "dopo l'ultimo backup del " + last.date) +
           "\nVuoi procedere con la copia degli archivi";
  const Date when = Date::parse(last.date, kDateFormat, 1900);
  // An unreadable date gives an empty Date and counts as old. Otherwise old means more than 60
  // days apart in Julian days, so a backup from 61 days ago plus one new mov record asks the
  // question.
  const bool old = when.empty() || today.julian() - when.julian() > kOldAfterDays;
  if (old && (ana > 0 || mov > 0 || mag > 0))
    return (never ? std::string("La copia di sicurezza dell'azienda non \xE8 mai stata eseguita.")
                  : "L'ultimo backup risale al " + last.date) +
           "\nVuoi procedere con la copia degli archivi?";
  return std::nullopt;
}

bool BackupReminder::reminderOn(Runtime& rt) {
  if (!data::netAprFile(rt, "tabe")) return false;
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  // The append result is not checked. When its lock is refused A901 stays missing, and remind then
  // works from an empty LastBackup.
  if (!seekSetting(rt, *tabe, "901")) appendSetting(rt, *tabe, "901", kNoBackup);
  const bool off = seekSetting(rt, *tabe, "900") && reminderOff(tabe->text("DESCR"));
  // Every work area is closed before returning, including any the caller had open.
  rt.service<dbf::WorkAreas>().closeAll();
  return !off;
}

bool BackupReminder::remind(Runtime& rt, bool warehouse) {
  if (!reminderOn(rt)) return false;
  dbf::WorkArea* tabe = openTables(rt, warehouse);
  if (!tabe) return false;
  LastBackup last;
  // Without A901, the default LastBackup has a blank date and zero counts. never() then holds, and
  // any record at all counts as growth.
  if (seekSetting(rt, *tabe, "901")) last = LastBackup::parse(tabe->text("DESCR"), tabe->text("FILLER"));
  std::optional<std::string> ask = question(last, countsNow(rt, warehouse), Date::today());
  rt.service<dbf::WorkAreas>().closeAll();
  // The tables are already closed while the user reads the question, and msgNoYes is asked only
  // when there is a question.
  return ask && forms::msgNoYes(rt, *ask);
}

void BackupReminder::recordBackup(Runtime& rt, bool warehouse) {
  dbf::WorkArea* tabe = openTables(rt, warehouse);
  if (!tabe) return;
  const std::string today = Date::today().format(kDateFormat);
  const std::string filler = LastBackup::filler(countsNow(rt, warehouse), warehouse);
  // A missing A901 is appended with today's date and then sought again to land on its record. A
  // second miss returns without writing.
  if (!seekSetting(rt, *tabe, "901")) {
    appendSetting(rt, *tabe, "901", today);
    if (!seekSetting(rt, *tabe, "901")) return;
  }
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), tabe->number());
  const uint32_t n = tabe->recno();
  // The record is locked and read again before both fields are overwritten. When the lock is
  // refused nothing is recorded, and the reminder will ask again.
  if (!tabe->lockRecord(n, false)) return;
  tabe->goTo(n);
  tabe->put(tabe->fieldPos("DESCR") - 1, Value::text(today));
  tabe->put(tabe->fieldPos("FILLER") - 1, Value::text(filler));
  tabe->commit();
  tabe->unlock(n);
}

void BackupReminder::run(Runtime& rt, std::string_view prefix) {
  const bool warehouse = warehouseCompany(rt);
  const bool wanted = remind(rt, warehouse);
  rt.service<dbf::WorkAreas>().closeAll();
  if (!wanted) return;
  // ZIPAZ receives the program name as its prefix. Only a true result records the backup, so a
  // false one leaves A901 unchanged.
  const LentFunction& zipAz = rt.service<CompanyLent>().zipAz;
  if (!zipAz)
    forms::msgStop(rt, "Salvataggio archivi compressi: funzione non ancora disponibile.");
  else if (callLogicalLent(rt, zipAz, {Value::text(std::string(prefix))}, false))
    recordBackup(rt, warehouse);
  rt.service<dbf::WorkAreas>().closeAll();
}

}  // namespace kob::company
