// The demo company's daily receipts.
#include "tools/demodata/demo_vatcomm.h"

#include "books/common/code_record.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/vat/receipts_import.h"
#include "books/vat/receipts_month.h"
#include "platform/core/text.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

// The month of the demo receipts; both the existence check and the import setup use this one
// constant, so they always look at the same month.
constexpr int kMay = 5;

// Builds one daily closure document as text by plain concatenation: the seller's VAT number goes
// into PIVAEsercente, `when` into DataOraRilevazione, the rate summaries into DatiRT and
// `progressive` into the transmission block.
std::string closure(const std::string& vat, const std::string& when, const std::string& summaries,
                    const std::string& progressive) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DatiCorrispettivi versione=\"COR10\"><Trasmissione>"
         "<Progressivo>" + progressive + "</Progressivo><Formato>COR10</Formato><Dispositivo><Tipo>RT</Tipo>"
         "<IdDispositivo>96SRT004711</IdDispositivo></Dispositivo><PIVAEsercente>" + vat +
         "</PIVAEsercente></Trasmissione><DataOraRilevazione>" + when + "</DataOraRilevazione><DatiRT>" + summaries +
         "</DatiRT></DatiCorrispettivi>";
}

// One summary per VAT rate; the tax is passed in already worked out and is not computed here, e.g.
// rate "22.00" on amount "100.00" comes with tax "22.00".
std::string atRate(const std::string& rate, const std::string& tax, const std::string& amount) {
  return "<Riepilogo><IVA><AliquotaIVA>" + rate + "</AliquotaIVA><Imposta>" + tax + "</Imposta></IVA><Ammontare>" +
         amount + "</Ammontare></Riepilogo>";
}

// True only when a May sales document already exists: `mov` is visited in order 1 and sought with
// a key built the same way the import's month document is keyed.
bool hasMonth(Runtime& rt, int year) {
  data::TableVisit mov(rt, "mov");
  mov->setOrder(1);
  // Key text: May's last day as dtos() text, then the month sales type, then "000005"; for 2026
  // the date part comes from 2026-05-31.
  const std::string key = vat::ReceiptsMonth::lastDay(year, kMay).dtos() + vat::kMonthSalesType + "000005";
  return mov->seek(Value::text(key), false, false) && mov->found();
}

}  // namespace

// Steps in order: scope to the demo company and year, open the tables, stop if May is present,
// make sure the types exist, then import three closures and require all three processed.
bool DemoVatComm::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Corrispettivi di maggio dell'azienda " + std::string(company::PilotDemo::kCode);
  // The scope stays alive until return, so every table opened below belongs to the demo company of
  // `year`.
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  // atoi gives 0 for text that is not a number; main only passes four digits from 2002 or the
  // current year.
  const int y = std::atoi(std::string(year).c_str());
  // Already present counts as success, so main's chain of steps goes on.
  if (hasMonth(rt, y)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  // The receipt types are ensured before the import, which writes documents of those types.
  if (const common::Outcome types = vat::ReceiptsImport::ensureTypes(rt); !types.ok()) {
    report.push_back(what + ": " + types.message);
    return false;
  }
  vat::ReceiptsSetup s;
  s.year = y;
  s.month = kMay;
  // Trimmed DESCR of code record "A002", empty when the record is missing; the same text fills
  // PIVAEsercente of every closure below.
  s.vatNumber = trimmed(common::codeRecordField(rt, "A002", "DESCR").value_or(""));
  s.cashAccount = "160201";
  s.customer = "000001";
  s.salesAccount = "500104";
  s.vatAccount = "360101";
  const std::string ys(year);
  // Two closures on the 4th (the second with two rates: 50.00 at 10% and 30.00 at 4%) and one on
  // the 6th, with distinct progressives 101, 102 and 103.
  const std::vector<vat::ZipEntry> files = {
      {"cassa1.xml", closure(s.vatNumber, ys + "-05-04T12:30:00", atRate("22.00", "22.00", "100.00"), "101")},
      {"cassa2.xml", closure(s.vatNumber, ys + "-05-04T19:45:00",
                             atRate("10.00", "5.00", "50.00") + atRate("4.00", "1.20", "30.00"), "102")},
      {"cassa3.xml", closure(s.vatNumber, ys + "-05-06T19:10:00", atRate("22.00", "44.00", "200.00"), "103")}};
  // The callback returns "000" for every text the import asks it about.
  const vat::ReceiptsResult r =
      vat::ReceiptsImport(rt, s, [](const std::string&) { return std::string("000"); }).run(files);
  // Success needs both an ok result and exactly three processed files; a partial run reports the
  // import's counts, a failure its message.
  if (!r.ok() || r.counts.processed != 3) {
    report.push_back(what + ": " + (r.ok() ? vat::ReceiptsImport::report(r.counts) : r.message));
    return false;
  }
  report.push_back(what + ": 3 chiusure giornaliere importate");
  return true;
}

}  // namespace kob::demodata
