// The demo company's issued e-invoices, as its own tool makes and stores
// them, imported into an empty company: the same VAT registers and the same
// totals per customer, to the cent, and sound books.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "books/einvoice/stored_memo.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/sales_import.h"
#include "tests/books/felimport/company_figures.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/support/run_program.h"

namespace kob::felimport::test {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";
constexpr const char* kDemoVat = "01234567897";  // the demo company's VAT number and fiscal code

class RoundTrip : public FelImportTest {
 protected:
  RoundTrip() {
    setCompany(kDemoVat, kDemoVat);
    areas().closeAll();
    addAccounts({{"12    ", "CLIENTI", "1"}, {"1201  ", "CLIENTI ITALIA", "1"}, {"120101", "CLIENTI", "1"},
                 {"500101", "RICAVI", "4"},  {"360101", "IVA SU VENDITE", "2"}});
    open();
    sales = dir + "/ftel/001/vendite/";
    fs::create_directories(sales + "acquisite/");
    std::string tmpl = (fs::temp_directory_path() / "kob_roundtrip_XXXXXX").string();
    root = mkdtemp(tmpl.data());
  }
  ~RoundTrip() override { fs::remove_all(root); }

  // The files of the source's issued records written to the sales folder;
  // their documents (type + number).
  std::set<std::string> takeIssued(const std::string& source) {
    files::FileSystem fsys;
    std::set<std::string> issued;
    TableRecords fel(fsys, source + "/fel001");
    EXPECT_TRUE(fel.each([&](TableRecords& r) {
      if (r.text("TIPO") != "V") return;
      const std::optional<std::string> xml = einvoice::StoredMemo::expand(r.text("FILEXML"));
      ASSERT_TRUE(xml) << r.text("NOMEFILE");
      std::ofstream(sales + trimmed(r.text("NOMEFILE")), std::ios::binary) << *xml;
      issued.insert(r.text("CAUS") + r.text("NDOC"));
    }));
    return issued;
  }

  // One pass of the import as the user runs it: every listed invoice,
  // those whose number does not fit the rules left out.
  SalesRun importPass(const std::string& type, const std::string& prefix, std::vector<std::string>& asked) {
    SalesImport importer(rt, {sales, sales + "acquisite/", kDemoVat, kDemoVat, kYear});
    const SalesAnalysis a = importer.analyse(FileSelection::invoiceFiles(rt, sales));
    EXPECT_EQ(a.notices, std::vector<std::string>{});
    SalesOptions o;
    o.setup.type = type;
    o.setup.revenue = "500101";
    o.setup.vatAccount = "360101";
    o.setup.user = "001";
    o.prefix = prefix;
    return importer.import(a.entries, o, [&](const std::string& question) {
      asked.push_back(question);
      return false;
    });
  }

  std::string sales, root;
};

TEST_F(RoundTrip, DemoSalesGiveTheSameRegistersAndCustomerTotals) {
  int status = -1;
  const std::string out = kob::testing::runProgram({kTool, root, std::to_string(kYear)}, status, 120);
  ASSERT_EQ(status, 0) << out;
  const std::string source = root + "/" + std::to_string(kYear) + "/demo.001";
  const std::set<std::string> issued = takeIssued(source);
  ASSERT_EQ(issued.size(), 4u);
  // Invoices numbered "V/n" as type "V ", then the credit notes "NC/n".
  std::vector<std::string> asked;
  const SalesRun invoices = importPass("V ", "V/", asked);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("(NC/1)"), std::string::npos) << asked[0];
  const SalesRun notes = importPass("NC", "NC/", asked);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(invoices.notices, std::vector<std::string>{});
  EXPECT_EQ(notes.notices, std::vector<std::string>{});
  EXPECT_EQ(invoices.imported + notes.imported, 4);
  EXPECT_EQ(FelImportTest::filesIn(sales).size(), 0u);

  const SalesFigures want = salesFigures(source, [&](const std::string& type, const std::string& number) {
    return issued.count(type + number) > 0;
  });
  areas().closeAll();
  const SalesFigures got = salesFigures(dir, [](const std::string&, const std::string&) { return true; });
  EXPECT_EQ(want.documents, 4);
  EXPECT_EQ(got.documents, 4);
  EXPECT_EQ(got.registers, want.registers);
  EXPECT_EQ(got.customers, want.customers);
  EXPECT_GE(want.registers.size(), 4u) << "rates 22, 10, 4 and split payment";
  EXPECT_GE(want.customers.size(), 2u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
