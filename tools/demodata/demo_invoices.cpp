// The demo company's invoices.
#include "tools/demodata/demo_invoices.h"

#include <filesystem>

#include "books/fatturapa/fpa_issue.h"
#include "books/einvoice/xml_document.h"
#include "books/invoices/invoice_save.h"
#include "books/invoices/received_invoice.h"
#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_writer.h"
#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_demo.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

using invoices::InvoiceHeader;
using invoices::VatLine;

// Party codes as `demo_parties.cpp` creates them: customer "000001", public body "000002",
// supplier "000003" (kind "F") and the company itself "000900".
constexpr const char* kCustomer = "000001";
constexpr const char* kPublicBody = "000002";
constexpr const char* kSupplier = "000003";
constexpr const char* kSelf = "000900";

// Builds a VAT row of kind "G" on `account`. Taxable and VAT amounts are given, not computed; for
// example, 1000.00 at " 22" carries 220.00.
VatLine vatLine(const char* account, double taxable, const char* code, double vat) {
  VatLine l;
  l.kind = "G";
  l.code = account;
  l.vatCode = code;
  l.taxable = taxable;
  l.vat = vat;
  return l;
}

// `day` is a day of February (`add` uses month 2); `supplierNumber` is read only for class 'A'
// documents.
struct DemoInvoice {
  const char* type;
  int day;
  const char* party;
  const char* supplierNumber;
  const char* descr;
  std::vector<VatLine> lines;
};

// The list is built once on first call. The credit note carries negative amounts (-100.00 taxable,
// -22.00 VAT).
const std::vector<DemoInvoice>& typedInvoices() {
  static const std::vector<DemoInvoice> list = {
      {"V ", 3, kCustomer, "", "VENDITA MERCI", {vatLine("500101", 1000.00, " 22", 220.00), vatLine("500101", 250.00, " 10", 25.00)}},
      {"V ", 10, kCustomer, "", "VENDITA PRODOTTI ALIMENTARI", {vatLine("500101", 400.00, "  4", 16.00)}},
      {"V ", 14, kPublicBody, "", "FORNITURA ENTE PUBBLICO", {vatLine("500101", 2000.00, "22Y", 440.00)}},
      {"NC", 20, kCustomer, "", "RESO MERCE", {vatLine("500101", -100.00, " 22", -22.00)}},
      {"A ", 5, kSupplier, "FT-2024/118", "ACQUISTO MATERIALI", {vatLine("600101", 800.00, " 22", 176.00)}},
      {"A ", 12, kSupplier, "FT-2024/131", "SUBAPPALTO EDILE", {vatLine("600101", 1000.00, "22R", 220.00)}},
      {"A ", 18, kSupplier, "FT-2024/140", "CARBURANTE AUTOVETTURA", {vatLine("600104", 100.00, "22I", 22.00)}},
  };
  return list;
}

// The files of the received folder registered as purchases.
const char* const kReceivedFiles[] = {"IT05979361218_004.xml", "IT01234567890_FPR11.xml", "IT05979361218_009.xml"};

// Scans every record of mov and ignores deleted ones. It returns true at the first record whose
// CDOC is "V" or "A", and false when mov cannot be opened.
bool journalHasInvoices(Runtime& rt) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return false;
  for (uint32_t r = 1; r <= mov->table().recCount(); ++r) {
    mov->goTo(r);
    const std::string cls = mov->text("CDOC");
    if (!mov->deleted() && (cls == "V" || cls == "A")) return true;
  }
  return false;
}

// The company's address, VAT number and own recipient code, where the
// settings leave them empty.
bool setCompanyData(Runtime& rt) {
  masterdata::CodeWriter writer(rt);
  if (!writer.begin()) return false;
  // Writes a code of kind "A" but leaves the record untouched when its description is not blank,
  // so values already entered in the settings are kept.
  auto fill = [&](const char* code, const char* descr, const char* filler) {
    return writer.write("A", code, true, [&](masterdata::CodeRecord& r) {
      if (!trimmed(r.descr).empty()) return;
      r.descr = padRight(descr, masterdata::kDescrWidth);
      r.filler = padRight(filler, masterdata::kFillerWidth);
    });
  };
  // The `&&` chain stops at the first write that fails, so later codes stay as they were.
  return fill("001", "VIA ROMA 1", "01514620121") && fill("002", "01234567897", "01234567897") &&
         fill("003", "", "SR0000000A");
}

// Unlike `setCompanyData`, this always overwrites U 034, giving it "C" and the company's own party
// code `kSelf`.
bool setSelfAccount(Runtime& rt) {
  masterdata::CodeWriter writer(rt);
  if (!writer.begin()) return false;
  return writer.write("U", "034", true, [](masterdata::CodeRecord& r) {
    r.descr = padRight("C", masterdata::kDescrWidth);
    r.filler = padRight(kSelf, masterdata::kFillerWidth);
  });
}

// The class comes from the document type, and the party kind follows it: "C" for 'V', "F" for
// every other class. The number is the next one for that type and date. The due date is 30 days
// later; for example, 3 February gives 5 March in a non-leap year.
InvoiceHeader headerOf(Runtime& rt, const std::string& type, Date date, const std::string& party) {
  InvoiceHeader h;
  const char cls = journal::DocumentTypes::classOf(rt, type);
  h.key = {date, type, journal::Numbering::next(rt, type, date), cls};
  h.partyKind = cls == 'V' ? "C" : "F";
  h.partyCode = party;
  h.paymentCode = "001";
  h.dueDate = date.plusDays(30);
  return h;
}

// Saves an invoice; the information messages of the save (documents
// generated) are acknowledged as a user would.
bool saveInvoice(Runtime& rt, const InvoiceHeader& h, const std::vector<VatLine>& lines) {
  // Four Enter keys are queued so that the save's information messages are dismissed without a
  // user.
  KeyQueue& keys = rt.service<Console>().queue();
  for (int i = 0; i < 4; ++i) keys.push(key::kEnter);
  const bool written = invoices::InvoiceSave::save(rt, h, lines).ok();
  // Keys the save did not consume are cleared so they cannot answer a later prompt.
  keys.clear();
  return written;
}

// Unreadable or invalid files are recorded in `problems` and skipped without using a day, but a
// failed save aborts the whole run.
bool addReceived(Runtime& rt, const std::string& folder, int year, int& saved, std::vector<std::string>& problems) {
  int day = 21;
  for (const char* name : kReceivedFiles) {
    const std::string path = folder + "/" + name;
    std::error_code ec;
    std::optional<std::string> text = rt.service<files::FileSystem>().readAll(path, ec);
    if (!text) {
      problems.push_back(std::string(name) + " non leggibile");
      continue;
    }
    auto doc = makeRef<einvoice::XmlDocument>();
    std::string problem;
    if (!doc->parse(*text, problem)) {
      problems.push_back(std::string(name) + ": " + problem);
      continue;
    }
    std::vector<xml::Node> bodies = invoices::ReceivedInvoice::bodies(*doc);
    if (bodies.empty() || !invoices::ReceivedInvoice::problem(*doc, bodies.front()).empty()) {
      problems.push_back(std::string(name) + ": fattura non valida");
      continue;
    }
    KeyQueue& keys = rt.service<Console>().queue();
    for (int i = 0; i < 4; ++i) keys.push(key::kEnter);
    // The received rows default to account 600101. Enter keys are queued around the call and
    // cleared afterwards, as in `saveInvoice`.
    std::vector<VatLine> lines = invoices::ReceivedInvoice::lines(rt, *doc, bodies.front(), "600101", {});
    keys.clear();
    // `day++` runs before the supplier number is built. The first file is dated 21 February with
    // number "XML-22", the second 22 February with "XML-23".
    InvoiceHeader h = headerOf(rt, "A ", Date::fromYmd(year, 2, day++), kSupplier);
    h.supplierNumber = std::string("XML-") + std::to_string(day);
    h.supplierDate = h.key.date;
    h.descr = "DA FATTURA ELETTRONICA";
    if (!saveInvoice(rt, h, lines)) return false;
    ++saved;
  }
  return true;
}

// The e-invoices of the sales, stored in the register and written to the
// company's e-invoice folder; a problem goes to the report. A customer
// without PEC or recipient code gets none.
int generateEinvoices(Runtime& rt, const std::vector<InvoiceHeader>& sales, std::vector<std::string>& problems) {
  // This confirmation answers no to every question passed to it.
  const common::Confirm withoutAddress = [](const std::string&) { return false; };
  int done = 0;
  for (const InvoiceHeader& h : sales) {
    fatturapa::IssueResult issued;
    const common::Outcome out =
        fatturapa::FpaIssue::generate(rt, {h.key.type, h.key.number, h.key.date, false}, withoutAddress, issued);
    // Only invoices whose e-invoice was actually stored are counted, and a failure adds a problem
    // only when it carries a message.
    if (issued.stored) ++done;
    if (!out.ok() && !out.message.empty())
      problems.push_back("fattura elettronica " + h.key.type + h.key.number + ": " + out.message);
  }
  return done;
}

}  // namespace

bool DemoInvoices::add(Runtime& rt, std::string_view year, const std::string& receivedFolder,
                       std::vector<std::string>& report) {
  const std::string what = "Fatture di vendita e di acquisto dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "fel\xA7mov")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  // A journal that already holds invoices is reported as done and counts as success.
  if (journalHasInvoices(rt)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  // The U 034 account is set before the company data; if either fails, no invoice is written.
  if (!setSelfAccount(rt) || !setCompanyData(rt)) {
    report.push_back(what + ": dati dell'azienda per le autofatture e le fatture elettroniche non memorizzati");
    return false;
  }
  // `std::stoi` throws when `year` does not start with a number.
  const int y = std::stoi(std::string(year));
  int saved = 0;
  std::vector<InvoiceHeader> sales;
  for (const DemoInvoice& d : typedInvoices()) {
    InvoiceHeader h = headerOf(rt, d.type, Date::fromYmd(y, 2, d.day), d.party);
    h.descr = d.descr;
    if (h.key.cls == 'A') {
      h.supplierNumber = d.supplierNumber;
      h.supplierDate = h.key.date;
    }
    // The first failed save stops the run, and the invoices saved before it stay in the journal.
    if (!saveInvoice(rt, h, d.lines)) {
      report.push_back(what + ": fattura " + d.type + " del " + h.key.date.format("dd/mm/yyyy") + " non memorizzata");
      return false;
    }
    // Only class 'V' documents are sent on to e-invoice generation.
    if (h.key.cls == 'V') sales.push_back(h);
    ++saved;
  }
  std::vector<std::string> problems;
  // An empty folder skips the received invoices. Per-file problems are reported only after the
  // counts.
  if (!receivedFolder.empty() && !addReceived(rt, receivedFolder, y, saved, problems)) {
    report.push_back(what + ": fattura da file non memorizzata");
    return false;
  }
  report.push_back(what + ": " + std::to_string(saved) + " fatture create");
  report.push_back(what + ": " + std::to_string(generateEinvoices(rt, sales, problems)) +
                   " fatture elettroniche generate");
  for (const std::string& p : problems) report.push_back(what + ": " + p);
  return true;
}

}  // namespace kob::demodata
