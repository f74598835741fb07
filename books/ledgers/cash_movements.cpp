// The anti-money-laundering list over the companies of the year.
#include "books/ledgers/cash_movements.h"

#include <optional>

#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "books/common/journal_row.h"
#include "books/common/readable_companies.h"
#include "platform/core/cents.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// Lists the cash movements of 1,000.00 or more across the year's companies. scanCashMovements
// walks the readable company folders. For each one it closes every area, sets CODAZ and the data
// folder, opens the company's tables, finds the cash account and collects its rows. CurrentCompany
// saves the running company's folder and code first, and puts them back with all areas closed when
// the walk ends by any path. antiMoneyLaundering reads the default short name, runs the form and
// prints the lines. kThreshold is in cents.
constexpr int kJournalByAccount = 2;
constexpr int64_t kThreshold = 100000;  // 1,000.00

// The company of this run, put back when the walk over the others ends.
class CurrentCompany {
 public:
  explicit CurrentCompany(Runtime& rt)
      : rt_(rt), path_(rt.settings().defaultPath), code_(rt.service<Variables>().text("CODAZ")) {}
  // The destructor closes the last company's areas before putting the path back, so no area stays
  // open on another company's folder.
  ~CurrentCompany() {
    rt_.service<dbf::WorkAreas>().closeAll();
    rt_.settings().defaultPath = path_;
    rt_.service<Variables>().setPublic("CODAZ", Value::text(code_));
  }
  CurrentCompany(const CurrentCompany&) = delete;
  CurrentCompany& operator=(const CurrentCompany&) = delete;

 private:
  Runtime& rt_;
  std::string path_, code_;
};

std::string shortName(Runtime& rt) {
  // The name is A999's DESCR, padded and cut to exactly 8 characters. A missing record gives 8
  // blanks.
  return padRight(common::codeRecordField(rt, "A999", "DESCR").value_or(""), 8).substr(0, 8);
}

std::string cashAccount(Runtime& rt) {
  // The automatic account is the first 6 characters of U001's FILLER, trimmed. A blank or missing
  // value falls back to searching the chart.
  const std::string automatic = trimmed(padRight(common::codeRecordField(rt, "U001", "FILLER").value_or(""), 6).substr(0, 6));
  if (!automatic.empty()) return automatic;
  dbf::WorkArea* pdc = rt.service<dbf::WorkAreas>().find("pdc");
  if (!pdc) return "";
  // Order 1 decides which matching account the fallback finds first.
  pdc->setOrder(1);
  for (pdc->goTop(); !pdc->eof(); pdc->skip(1)) {
    const std::string code = trimmed(pdc->text("CODICE"));
    // Only codes of exactly 6 characters after trimming count, and DENOMI must contain "CASSA "
    // including the trailing blank.
    if (code.size() == 6 && pdc->text("DENOMI").find("CASSA ") != std::string::npos) return code;
  }
  return "";
}

std::string amountText(Runtime& rt, Cents c) {
  static const Picture picture = Picture::parse("@ZE 999,999,999,999.99");
  return stdlib::transformText(rt, Value::number(c.amount(), 16, 2), picture);
}

// The sensitive movements of the cash account `code` of the open company.
std::vector<std::string> sensitiveRows(Runtime& rt, const std::string& code) {
  std::vector<std::string> out;
  // `mov` is expected to be open here; scanCashMovements opens it before calling.
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  // Only general-ledger rows are read: kind "G" followed by the code padded to 6.
  const std::string account = "G" + padRight(code, 6);
  mov->setOrder(kJournalByAccount);
  (void)mov->seek(Value::text(account), true, false);
  for (; !mov->eof() && mov->text(MovField::kKind) + mov->text(MovField::kCode) == account; mov->skip(1)) {
    const std::string type = mov->text(MovField::kType);
    if (type == "BA" || type == "BC") continue;
    const Cents amount = mov->cents(MovField::kDebit) + mov->cents(MovField::kCredit);
    // The threshold is in cents: 999.99 (99,999 cents) is skipped, while 1,000.00 (100,000 cents)
    // is kept.
    if (amount.count() < kThreshold) continue;
    // A date field that is not a date prints as 10 blanks, which keeps the columns aligned.
    const Value d = mov->value(MovField::kDate);
    out.push_back(std::string(12, ' ') + type + mov->text(MovField::kNumber) + " " +
                  (d.isDate() ? d.asDate().format("dd/mm/yyyy") : std::string(10, ' ')) + amountText(rt, amount) + " " +
                  mov->text(MovField::kDescr));
  }
  return out;
}

}  // namespace

CashScan scanCashMovements(Runtime& rt, const std::string& year, const std::string& responsible,
                           const std::function<void(const std::string&)>& stop) {
  CashScan scan;
  const common::DataPaths paths(rt);
  const common::CompanyReach reach = common::readableCompanies(rt, paths.yearFolder(year));
  // Folders the user may not read are only reported, never opened.
  for (const common::CompanyFolder& c : reach.skipped) scan.skipped.push_back(c.folder);
  // The current company is saved before the first switch, so its destructor restores the company
  // that was current when the scan began.
  CurrentCompany current(rt);
  auto& areas = rt.service<dbf::WorkAreas>();
  for (const common::CompanyFolder& c : reach.readable) {
    areas.closeAll();
    // CODAZ and the data folder are switched before the tables are opened, so the tables come from
    // this company's folder.
    rt.service<Variables>().setPublic("CODAZ", Value::text(c.code));
    paths.set(year, c.folder);
    if (!data::netAprFile(rt, "tabe\xA7mov\xA7pdc")) {
      stop("Impossibile aprire gli archivi\xA7\xA7" "dell'azienda " + c.folder);
      continue;
    }
    // The filter reads the short name from `tabe`, so it can only run after the open. Both names
    // are compared trimmed.
    if (!trimmed(responsible).empty() && trimmed(responsible) != trimmed(shortName(rt))) continue;
    const std::string cash = cashAccount(rt);
    if (cash.empty()) {
      stop("Conto cassa non trovato in azienda " + c.folder);
      continue;
    }
    const std::vector<std::string> rows = sensitiveRows(rt, cash);
    // A company with no sensitive row adds nothing. Otherwise it adds its folder name, its rows
    // and an empty separator line.
    if (rows.empty()) continue;
    scan.lines.push_back(c.folder);
    scan.lines.insert(scan.lines.end(), rows.begin(), rows.end());
    scan.lines.emplace_back();
  }
  return scan;
}

void antiMoneyLaundering(Runtime& rt) {
  const std::string year = trimmed(rt.service<Variables>().text("CODAN"));
  std::string responsible;
  {
    if (!data::netAprFile(rt, "tabe")) return;
    responsible = shortName(rt);
    rt.service<dbf::WorkAreas>().closeAll();
  }
  PrivateScope scope(rt);
  Value& resp = scope.declare("RESP", Value::text(responsible));
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("ivatel")});
  if (!done || !done->isLogical() || !done->asLogical()) return;
  // The form may change RESP. A value that is not text counts as blank, which means every company.
  const CashScan scan = scanCashMovements(rt, year, resp.isText() ? resp.textCopy() : std::string(),
                                          [&](const std::string& why) { forms::msgStop(rt, why); });
  if (!scan.skipped.empty()) {
    std::string names;
    // Each skipped folder goes on its own line of the message.
    for (const std::string& f : scan.skipped) names += "\n" + f;
    forms::msgInfo(rt, "Aziende escluse (utente non abilitato):" + names);
  }
  if (scan.lines.empty()) {
    forms::msgInfo(rt, "\xA7Nessuna azienda con movimenti sensibili");
    return;
  }
  std::vector<Value> lines;
  for (const std::string& l : scan.lines) lines.push_back(Value::text(l));
  scope.declare("ALINES", Value::array(std::move(lines)));
  scope.declare("NRIGA", Value::number(1));
  scope.declare("AAZ", Value::text(year));
  report::PrintRequest request;
  request.layout = "antiric";
  request.device = Value::text("*");
  request.message = "Dati antiriciclaggio";
  (void)report::dataPrint(rt, request);
}

}  // namespace kob::ledgers
