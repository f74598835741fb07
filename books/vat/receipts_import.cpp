// The import of daily closures into the journal.
#include "books/vat/receipts_import.h"

#include <cstdio>
#include <optional>

#include "books/common/journal_row.h"
#include "books/journal/month_freeze.h"
#include "books/vat/receipts_month.h"
#include "books/journal/stored_document.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::vat {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// A code record in `tabe` that ensureTypes writes when it is missing.
struct TypeRecord {
  const char* code;
  const char* descr;
  const char* filler;
};
constexpr TypeRecord kTypes[] = {{kDayReceiptsType, "CORRISPETTIVI DEL GIORNO", "P   S    AG N"},
                                 {kMonthSalesType, "VENDITE CORRISPETTIVI XML", "V   S    AG N"}};

// Right-aligned in four places: 7 gives "   7". Counts of five digits or more widen the line.
std::string count4(int n) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%4d", n);
  return buf;
}

// The extension test ignores case, and a name of only ".XML" is rejected.
bool endsWithXml(const std::string& name) { return name.size() > 4 && upperAscii(name.substr(name.size() - 4)) == ".XML"; }

// The fields shared by every row of a day's document, which is keyed by date, type and day number.
JournalRecord dayRow(const DailyClosure& c, const std::string& user) {
  JournalRecord r;
  r.date = c.day;
  r.type = kDayReceiptsType;
  r.cls = 'P';
  r.number = ReceiptsImport::dayNumber(c.day);
  r.user = user;
  return r;
}

// Device "A1", time "10:30" and progressive "12" give "A1-10:30 - <12>". imported() later searches
// for the bracketed progressive and the time in this text.
std::string cashText(const DailyClosure& c) { return c.device + "-" + c.time + " - <" + c.progressive + ">"; }

}  // namespace

std::string ReceiptsImport::dayNumber(Date day) {
  char buf[16];
  // The day of the year, zero-padded to six: 1 February is day 32, "000032".
  std::snprintf(buf, sizeof(buf), "%06d", day.julian() - Date::fromYmd(day.year(), 1, 1).julian() + 1);
  return buf;
}

std::string ReceiptsImport::report(const ReceiptsCounts& n) {
  std::string out = count4(n.found) + " file di trasmissione presenti nel file compresso\n";
  const std::pair<int, const char*> optional[] = {
      {n.otherMerchant, " file con partita IVA esercente diversa da quella dell'azienda\n"},
      {n.otherMonth, " file di trasmissione non riguardanti il mese di elaborazione\n"},
      {n.already, " file di trasmissione gi\xE0 acquisiti in precedente importazione\n"},
      {n.zero, " file di trasmissione contenenti solo righe con ammontare ed imposta pari a zero\n"}};
  // Zero counts are left out, while the found and processed lines always appear.
  for (const auto& [count, text] : optional)
    if (count != 0) out += count4(count) + text;
  out += count4(n.processed) + " file di trasmissione processati ed inseriti nel file dei movimenti contabili\n";
  if (n.discarded() > 0)
    out += count4(n.discarded()) + " file di trasmissione contenenti anomalie e scartati durante l'acquisizione";
  return out;
}

bool ReceiptsImport::monthFrozen(Runtime& rt, int month) {
  const std::optional<std::string> flags = journal::MonthFreeze::flags(rt);
  // Any flag other than 'N' marks the month frozen. Missing flags or a month outside 1-12 count as
  // not frozen.
  return flags && month >= 1 && month <= 12 && (*flags)[static_cast<size_t>(month - 1)] != 'N';
}

common::Outcome ReceiptsImport::post(Runtime& rt, journal::Posting& posting) {
  // With no question on a lock and a two-second wait, a locked journal fails this closure instead
  // of halting the run.
  posting.options.askOnLock = false;
  posting.options.lockSeconds = 2;
  return journal::JournalGateway::post(rt, posting);
}

common::Outcome ReceiptsImport::ensureTypes(Runtime& rt) {
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return common::Outcome::refused("Archivio dei codici non aperto.");
  tabe->setOrder(1);
  data::Document doc;
  for (const TypeRecord& t : kTypes) {
    // Each type already present is skipped. When both are present, nothing is written.
    if (tabe->seek(Value::text(std::string("C") + t.code + " "), false, false) && tabe->found()) continue;
    doc.append("tabe", {{"TIPO", Value::text("C")},
                        {"CODICE", Value::text(std::string(t.code) + " ")},
                        {"DESCR", Value::text(t.descr)},
                        {"FILLER", Value::text(t.filler)}});
  }
  if (doc.empty()) return common::Outcome::done();
  data::WriterOptions options;
  options.askOnLock = false;
  return common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
}

bool ReceiptsImport::imported(const DailyClosure& c) {
  // If `mov` cannot be opened, the closure is treated as not yet imported.
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  if (!mov) return false;
  // A closure counts as imported when the day's document holds a cash-account row with the same
  // account and device sub-code whose description carries both its progressive and its time.
  for (const auto& [recno, r] : journal::StoredDocument::read(*mov, c.day.dtos() + kDayReceiptsType + dayNumber(c.day)).rows)
    if (r.kind == PartyKind::Account && trimmed(r.code) == trimmed(setup_.cashAccount) &&
        trimmed(r.sub) == c.deviceCode() && r.descr.find("<" + c.progressive + ">") != std::string::npos &&
        r.descr.find(c.time) != std::string::npos)
      return true;
  return false;
}

journal::Posting ReceiptsImport::dayPosting(dbf::WorkArea& mov, const DailyClosure& c) const {
  const Cents total = c.total();
  const journal::StoredDocument day = journal::StoredDocument::read(mov, c.day.dtos() + kDayReceiptsType + dayNumber(c.day));
  journal::PostedDocument d = day.edit();
  // All closures of a day share one document. An existing head is rewritten with its credit raised
  // by this closure's total, otherwise a new head is added for the customer. Each closure then
  // adds one cash debit of the same total, so the day's debit and credit stay equal.
  if (std::optional<JournalRecord> head = day.headRow()) {
    head->credit += total;
    d.rewritten.emplace_back(day.head->first, *head);
  } else {
    JournalRecord h = dayRow(c, setup_.user);
    h.letter = RowLetter::Head;
    h.kind = PartyKind::Customer;
    h.code = setup_.customer;
    h.credit = total;
    h.descr = "Incasso corrispettivi XML";
    d.added.push_back(h);
  }
  JournalRecord cash = dayRow(c, setup_.user);
  cash.kind = PartyKind::Account;
  cash.code = setup_.cashAccount;
  cash.sub = c.deviceCode();
  cash.debit = total;
  cash.descr = cashText(c);
  d.added.push_back(cash);
  journal::Posting p;
  p.documents.push_back(std::move(d));
  return p;
}

// The closure's rows in one posting; "" when written, else why not.
std::string ReceiptsImport::writeDay(const DailyClosure& c) {
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  if (!mov) return "Archivio movimenti non aperto.";
  journal::Posting p = dayPosting(*mov, c);
  const common::Outcome out = post(rt_, p);
  // An empty string means the posting succeeded. Otherwise the posting's message is returned.
  return out.ok() ? std::string() : out.message;
}

std::string ReceiptsImport::refusedRun() {
  if (monthFrozen(rt_, setup_.month))
    return "Il mese " + std::to_string(setup_.month) + " \xE8 congelato: i corrispettivi non possono essere importati.";
  if (journal::JournalGateway::yearClosed(rt_)) return journal::JournalGateway::closedYearText(setup_.year);
  return {};
}

ReceiptsResult ReceiptsImport::run(const std::vector<ZipEntry>& files) {
  ReceiptsResult result;
  // A frozen month or a closed year refuses the whole run before any file is read.
  if (std::string why = refusedRun(); !why.empty()) {
    result.failed = true;
    result.message = std::move(why);
    return result;
  }
  ClosureSummary summary;
  for (const ZipEntry& f : files) {
    // Entries that are not XML are not counted among those found.
    if (!endsWithXml(f.name)) continue;
    ++result.counts.found;
    const std::optional<DailyClosure> c = DailyClosure::parse(f.bytes, natureCode_);
    switch (fateOf(c, setup_.vatNumber, setup_.year, setup_.month)) {
      case ClosureFate::OtherMerchant: ++result.counts.otherMerchant; continue;
      case ClosureFate::OtherMonth: ++result.counts.otherMonth; continue;
      case ClosureFate::Zero: ++result.counts.zero; continue;
      // An unreadable file goes to the problems list, not to a count.
      case ClosureFate::Unreadable: result.problems.push_back(f.name + ": file non leggibile"); continue;
      case ClosureFate::Accepted: break;
    }
    // An already-imported closure is counted but never posted again.
    if (imported(*c)) {
      ++result.counts.already;
      continue;
    }
    // A posting failure records the file's name and reason. The closure is left out of the summary
    // and the run goes on.
    if (const std::string problem = writeDay(*c); !problem.empty()) {
      result.problems.push_back(f.name + ": " + problem);
      continue;
    }
    addToSummary(summary, *c);
    ++result.counts.processed;
  }
  // The month is rebuilt only when at least one closure was posted. A failure there replaces the
  // result's outcome while its counts and problems are kept.
  if (summary.empty()) return result;
  const common::Outcome month = ReceiptsMonth::rebuild(rt_, setup_, summary);
  if (!month.ok()) static_cast<common::Outcome&>(result) = month;
  return result;
}

}  // namespace kob::vat
