// The bank statement of the demo company.
#include "tools/demodata/demo_bank.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/bank/statement_import.h"
#include "books/bank/statement_store.h"
#include "platform/core/text.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

constexpr const char* kTables = "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7*ecc\xA7*ecr\xA7*ecd";
// Written as the description of bank code 001 when that record is created.
constexpr const char* kIban = "IT98Z1234512345123456789012";

// amount goes unchanged into the numeric cell of column C; causal goes into column E and is the
// key match uses to find the row's account.
struct Line {
  int day;
  const char* amount;  // signed: negative leaves the account
  const char* text;
  const char* causal;
  const char* account;  // the account the row is matched to
};
constexpr Line kLines[] = {
    {12, "-122.00", "Canone e spese tenuta conto", "SPESE", "620112"},
    {18, "1500.00", "Bonifico a vostro favore", "BONIFICO", "800101"},
    {25, "-35.50", "Interessi passivi", "INTERESSI", "820101"},
    {31, "12.30", "Interessi attivi", "INTERATT", "800101"},
};

// text is inserted without XML escaping, so the texts passed in must not contain & or <.
std::string inlineCell(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The layout agrees with the head saved in statement: the account number sits in B3 (numcc) and
// the rows start at 6 (startRow). Each row holds the date in A, the amount in C, the text in D and
// the causal in E. The date is written as day/01/year, so day 12 of 2024 becomes "12/01/2024".
std::string sheet(int year) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    << "<row r=\"3\">" << inlineCell("A3", "Conto") << inlineCell("B3", "C/C 000123456789012") << "</row>";
  // Must stay equal to head.startRow, or the importer reads from the wrong row.
  int r = 6;
  for (const Line& l : kLines) {
    const std::string n = std::to_string(r++);
    char date[16];
    std::snprintf(date, sizeof date, "%02d/01/%04d", l.day, year);
    s << "<row r=\"" << n << "\">" << inlineCell("A" + n, date) << "<c r=\"C" << n << "\"><v>" << l.amount << "</v></c>"
      << inlineCell("D" + n, l.text) << inlineCell("E" + n, l.causal) << "</row>";
  }
  s << "</sheetData></worksheet>";
  return s.str();
}

// The workbook's bytes: the package written to a temporary file and read back.
std::string workbook(Runtime& rt, int year) {
  const std::string path = data::tempName(rt, "_tmp_demoec") + ".xlsx";
  zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!z) return "";
  const std::string body = sheet(year);
  // The && chain stops writing after the first failing call; the package holds only the worksheet
  // part.
  bool ok = zipOpenNewFileInZip(z, "xl/worksheets/sheet1.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) == ZIP_OK &&
            zipWriteInFileInZip(z, body.data(), static_cast<unsigned>(body.size())) == ZIP_OK &&
            zipCloseFileInZip(z) == ZIP_OK;
  // zipClose runs even when a write failed, so the file is closed before it is read back and
  // removed.
  ok = zipClose(z, nullptr) == ZIP_OK && ok;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing; the bytes are already read at
  // this point.
  std::filesystem::remove(path, ec);
  // An empty result is the failure signal statement checks for.
  return ok ? bytes.str() : "";
}

// The bank account "001" of the code table, written when missing.
common::Outcome bankAccount(Runtime& rt) {
  data::TableVisit tabe(rt, "tabe");
  tabe->setOrder(1);
  if (tabe->seek(Value::text("N001"), false, false) && tabe->found()) return common::Outcome::done();
  data::Document doc;
  doc.append(tabe->alias(), {{"TIPO", Value::text("N")}, {"CODICE", Value::text("001")},
                             {"DESCR", Value::text(kIban)}, {"FILLER", Value::text("P 160102")}});
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

// Every imported row matched to the account of its causal, in one write.
common::Outcome match(Runtime& rt, const std::string& protocol) {
  data::TableVisit ecr(rt, "ecr");
  data::Document doc;
  ecr->setOrder(1);
  for (ecr->seek(Value::text(protocol), true, false); !ecr->eof() && ecr->text("CODECD") == protocol; ecr->skip(1))
    for (const Line& l : kLines)
      if (trimmed(ecr->text("CAUBAN")) == l.causal)
        doc.replace(ecr->alias(), ecr->recno(), {{"CONTIP", Value::text("G")}, {"CODICE", Value::text(l.account)}});
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

// The bank account comes first, then the workbook bytes, the head saved together with those bytes,
// import, prepare, match and book. Each step runs only when the one before succeeded, and its
// failure is returned as is.
common::Outcome statement(Runtime& rt, int year) {
  if (common::Outcome o = bankAccount(rt); !o.ok()) return o;
  const std::string bytes = workbook(rt, year);
  if (bytes.empty()) return common::Outcome::refused("cartella di lavoro non scritta");
  bank::StatementHead head;
  // The protocol is taken before the head is saved and is the key every later step works on.
  head.protocol = bank::StatementStore::nextProtocol(rt);
  head.account = "001";
  head.note = "Estratto conto di gennaio";
  head.file = "estratto_gennaio.xlsx";
  head.columns = "ABCDE";
  head.numcc = "B3";
  head.startRow = 6;
  if (common::Outcome o = bank::StatementStore::save(rt, head, bytes); !o.ok()) return o;
  const bank::StatementImport imported = bank::StatementImporter::run(rt, head.protocol, bytes, Cents::whole(1000000));
  if (!imported.ok()) return imported;
  if (common::Outcome o = bank::StatementImporter::prepare(rt, head.protocol); !o.ok()) return o;
  if (common::Outcome o = match(rt, head.protocol); !o.ok()) return o;
  return bank::StatementImporter::book(rt, head.protocol);
}

}  // namespace

// Any record in ecd means a statement already exists: the company is left as it is and the result
// is true.
bool DemoBank::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Estratto conto bancario dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, kTables)) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  {
    data::TableVisit ecd(rt, "ecd");
    ecd->goTop();
    if (!ecd->eof()) {
      report.push_back(what + ": gi\xE0 presente");
      return true;
    }
  }
  // std::stoi throws std::invalid_argument when year does not start with a number.
  const common::Outcome out = statement(rt, std::stoi(std::string(year)));
  report.push_back(what + (out.ok() ? ": importato e contabilizzato" : ": " + out.message));
  return out.ok();
}

}  // namespace kob::demodata
