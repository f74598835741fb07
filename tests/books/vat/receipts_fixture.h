// The fixture of the daily receipts' tests: the settlement fixture's
// company (VAT number 01234567897), a receipts customer with its link
// account, the cash, sales and VAT accounts in the chart, closure files of
// a telematic cash register and zips of them written as the tax agency
// delivers them, and the import run over a zip read in memory.
#pragma once

#include <zip.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "books/vat/receipts_import.h"
#include "tests/books/vat/ivp_fixture.h"

namespace kob::vat::test {

inline constexpr const char* kCash = "160201";
inline constexpr const char* kSales = "400101";
inline constexpr const char* kVatAccount = "360101";
inline constexpr const char* kReceiptsCustomer = "000015";

using ZipFiles = std::vector<std::pair<std::string, std::string>>;

// One closure file: merchant, day and time, summaries.
inline std::string closureFile(const std::string& vat, const std::string& when, const std::string& summaries,
                               const std::string& progressive) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n1:DatiCorrispettivi xmlns:n1=\"urn:x\" versione=\"COR10\">"
         "<Trasmissione><Progressivo>" + progressive + "</Progressivo><Formato>COR10</Formato><Dispositivo>"
         "<Tipo>RT</Tipo><IdDispositivo>96SRT001234</IdDispositivo></Dispositivo><PIVAEsercente>" + vat +
         "</PIVAEsercente></Trasmissione><DataOraRilevazione>" + when + "</DataOraRilevazione><DatiRT>" + summaries +
         "</DatiRT></n1:DatiCorrispettivi>";
}

// A summary at a rate, or of a nature when `nature` is given.
inline std::string summary(const std::string& rate, const std::string& tax, const std::string& amount,
                           const std::string& nature = "") {
  if (!nature.empty())
    return "<Riepilogo><Natura>" + nature + "</Natura><Ammontare>" + amount + "</Ammontare></Riepilogo>";
  return "<Riepilogo><IVA><AliquotaIVA>" + rate + "</AliquotaIVA><Imposta>" + tax + "</Imposta></IVA><Ammontare>" +
         amount + "</Ammontare></Riepilogo>";
}

// Two closures of 2 March 2026: 100.00 at 22 %; 50.00 at 10 % and 20.00 of nature N4.
inline std::string kFirstClosure() {
  return closureFile(kVat, "2026-03-02T12:00:00", summary("22.00", "22.00", "100.00"), "1");
}
inline std::string kSecondClosure() {
  return closureFile(kVat, "2026-03-02T21:00:00", summary("10.00", "5.00", "50.00") + summary("", "", "20.00", "N4"),
                     "2");
}

class ReceiptsTest : public IvpTest {
 protected:
  ReceiptsTest() {
    addAccounts({{kSales, "VENDITE CORRISPETTIVI", "4"}, {kCash, "CASSA", "1"}, {kVatAccount, "IVA SU VENDITE", "2"}});
    EXPECT_TRUE(ok("NETAPRFILE", {txt("ana\xA7pdc")}));
    EXPECT_NE(appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(kReceiptsCustomer)},
                                 {"RAGSOC", txt("CLIENTI CORRISPETTIVI")}, {"AGGANC", txt("150101")}}),
              0u);
    EXPECT_NE(appendAsIs("pdc", {{"CODICE", txt("150101")}, {"DENOMI", txt("CLIENTI")}}), 0u);
    areas().closeAll();
  }

  std::string zipOf(const ZipFiles& entries) {
    const std::string path = dir + "/closures.zip";
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
      zip_fileinfo info{};
      EXPECT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0), ZIP_OK);
      EXPECT_EQ(zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
      EXPECT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    EXPECT_EQ(zipClose(z, nullptr), ZIP_OK);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ReceiptsSetup setup(int month = 3) const {
    ReceiptsSetup s;
    s.year = kYear;
    s.month = month;
    s.vatNumber = kVat;
    s.cashAccount = kCash;
    s.customer = kReceiptsCustomer;
    s.salesAccount = kSales;
    s.vatAccount = kVatAccount;
    return s;
  }

  // The zip of `entries` read in memory and imported for `month`.
  ReceiptsResult import(const ZipFiles& entries, int month = 3) {
    const ZipRead zip = ZipEntries::read(zipOf(entries));
    EXPECT_TRUE(zip.problem.empty()) << zip.problem;
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana\xA7pdc\xA7mov\xA7tabe")}));
    EXPECT_TRUE(ReceiptsImport::ensureTypes(rt).ok());
    auto natures = [](const std::string& n) { return n == "N4" ? std::string("E04") : std::string("000"); };
    ReceiptsResult r = ReceiptsImport(rt, setup(month), natures).run(zip.entries);
    return r;
  }

  // The rows of a stored document, as the journal fixture lists them, with
  // sub-account, VAT code and VAT.
  std::vector<std::string> rows(const std::string& type, const std::string& number, Date date) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    const std::string key = date.dtos() + type + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      if (m.date("DATA").dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      out.push_back(m.text("CDOC") + " " + m.text("RIGA") + " " + m.text("CONTIP") + " " + m.text("CODICE") + " " +
                    m.text("SCONTO") + " " + money(m.number("DARE")) + " " + money(m.number("AVERE")) + " [" +
                    m.text("ALIQUO") + "] " + money(m.number("IVA")));
    }
    return out;
  }
};

}  // namespace kob::vat::test
