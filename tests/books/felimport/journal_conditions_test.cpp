// The import of issued e-invoices as a writer of the journal (the invoice
// alone, and with its automatic payment) under the conditions every writer
// of the journal meets: a frozen month, a closed year, a number taken by
// another workstation, the save lock held by another workstation. A refused
// invoice is a notice in Italian, leaves every table and its file as they
// were, and the books stay sound.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "books/felimport/file_selection.h"
#include "books/felimport/sales_import.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/felimport/issued_invoices.h"
#include "tests/support/journal_conditions.h"

namespace kob::felimport::test {
namespace {

enum class Writer { Invoice, InvoiceAndPayment };
using Condition = kob::testing::JournalCondition;

const char* nameOf(Writer w) { return w == Writer::Invoice ? "Invoice" : "InvoiceAndPayment"; }

void PrintTo(Writer w, std::ostream* os) { *os << nameOf(w); }

// The company with its customer made by a first invoice of January; the
// invoice under test is the second, of 10 February, in the sales folder.
class SalesWriters : public FelImportTest {
 protected:
  static constexpr const char* kFile = "IT80213330584_00002.xml";

  void SetUp() override {
    setCompany(kCompanyVat, "");
    areas().closeAll();
    addAccounts({{"12    ", "CLIENTI", "1"}, {"1201  ", "CLIENTI ITALIA", "1"}, {"120101", "CLIENTI", "1"},
                 {"500101", "RICAVI", "4"},  {"360101", "IVA SU VENDITE", "2"}, {"160201", "BANCA", "1"}});
    open();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("prg")}));
    sales = dir + "/ftel/001/vendite/";
    done = sales + "acquisite/";
    fs::create_directories(done);
    Issued first;
    first.date = "2026-01-15";
    putSale("IT80213330584_00001.xml", first.xml());
    const SalesRun run = importAll(options(false));
    ASSERT_EQ(run.imported, 1) << (run.notices.empty() ? "" : run.notices.front());
    ASSERT_EQ(run.newCustomers.size(), 1u);
    Issued second;
    second.number = "2";
    second.progressive = "00002";
    putSale(kFile, second.xml());
  }

  void putSale(const std::string& name, const std::string& bytes) {
    std::ofstream out(sales + name, std::ios::binary);
    out << bytes;
  }
  SalesOptions options(bool payment) {
    SalesOptions o;
    o.setup.revenue = "500101";
    o.setup.vatAccount = "360101";
    o.setup.user = "001";
    if (payment) o.setup.paymentAccount = "160201";
    return o;
  }
  SalesRun importAll(const SalesOptions& o) {
    SalesImport importer(rt, {sales, done, kCompanyVat, "", kYear});
    const SalesAnalysis analysis = importer.analyse(FileSelection::invoiceFiles(rt, sales));
    return importer.import(analysis.entries, o, [](const std::string&) { return false; });
  }
  SalesRun run(Writer w) { return importAll(options(w == Writer::InvoiceAndPayment)); }
  static Date invoiceDay() { return day(2, 10); }

  int issuedRecords() {
    dbf::WorkArea& f = area("fel");
    int n = 0;
    f.setOrder(0);
    for (f.goTop(); !f.eof(); f.skip(1))
      if (!f.deleted() && f.text("TIPO") == "V") ++n;
    return n;
  }

  std::string sales, done;
};

class SalesWorkstation : public SalesWriters {
 protected:
  void SetUp() override {}
};
KOB_JOURNAL_OTHER_WORKSTATION(SalesWorkstation)

class SalesWriterConditions : public SalesWriters, public ::testing::WithParamInterface<std::tuple<Writer, Condition>> {
 protected:
  static constexpr const char* kOther = "SalesWorkstation.OtherWorkstation";

  // The invoice's own number, from its file, is refused once another
  // workstation has it; the payment's, taken at the write, is the next free
  // one under the journal's locks.
  void numberTaken(Writer w) {
    if (w == Writer::Invoice) {
      ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, kOther, "V ", "000002", day(2, 9), "120101", "500101"));
      refused(w, Condition::NumberTaken, [] {},
              "Il numero 000002 del tipo V  \xE8 gi\xE0 usato dal documento del 09/02/2026.");
      return;
    }
    const std::string planned = journal::Numbering::next(rt, "P ", invoiceDay());
    ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, kOther, "P ", planned, invoiceDay(), "160201", "500101"));
    const SalesRun out = run(w);
    EXPECT_EQ(out.notices, std::vector<std::string>{});
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(stored("P ", planned, invoiceDay()), (std::vector<std::string>{"A G 160201 1.00 0.00", "R G 500101 0.00 1.00"}));
    EXPECT_EQ(stored("P ", zeroPadded(std::stoi(planned) + 1, 6), invoiceDay()),
              (std::vector<std::string>{"A G 160201 122.00 0.00", "R C 000001 0.00 122.00"}));
    EXPECT_EQ(stored("V ", "000002", invoiceDay()).size(), 3u);
    EXPECT_EQ(issuedRecords(), 2);
    EXPECT_FALSE(fs::exists(sales + kFile));
  }

  // A refusal: the invoice's notice, nothing written, its file left.
  void refused(Writer w, Condition c, const std::function<void()>& condition, const std::string& said) {
    condition();
    const std::map<std::string, std::string> before = kob::testing::tableFiles(dir);
    const SalesRun out = run(w);
    EXPECT_EQ(out.imported, 0);
    ASSERT_EQ(out.notices.size(), 1u) << nameOf(w) << " " << nameOf(c);
    EXPECT_EQ(out.notices[0].rfind("Fattura n. 2 del file " + std::string(kFile) + " non acquisita:\n", 0), 0u)
        << out.notices[0];
    EXPECT_NE(out.notices[0].find(said), std::string::npos) << nameOf(w) << " " << nameOf(c) << ": " << out.notices[0];
    EXPECT_EQ(kob::testing::changedFiles(before, kob::testing::tableFiles(dir)), std::vector<std::string>{})
        << nameOf(w) << " " << nameOf(c);
    EXPECT_TRUE(fs::exists(sales + kFile));
  }
};

TEST_P(SalesWriterConditions, GiveTheirNoticeWriteNothingAndKeepTheBooksSound) {
  const auto [w, c] = GetParam();
  switch (c) {
    case Condition::FrozenMonth:
      refused(w, c, [&] { kob::testing::freezeMonth(rt, 2); }, "Il mese 02/2026 \xE8 congelato");
      break;
    case Condition::ClosedYear:
      refused(w, c, [&] { kob::testing::closeYear(rt, kYear, "160201"); }, journal::JournalGateway::closedYearText(kYear));
      kob::testing::reopenYear(rt, kYear);
      break;
    case Condition::NumberTaken:
      numberTaken(w);
      break;
    case Condition::SaveLockHeld: {
      kob::testing::OtherWorkstation other(dir, kOther);
      ASSERT_TRUE(other.holdSaveLock());
      refused(w, c, [] {}, "Archivio dei semafori bloccato da un altro utente.");
      break;
    }
  }
  areas().closeAll();
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SalesWriterConditions,
    ::testing::Combine(::testing::Values(Writer::Invoice, Writer::InvoiceAndPayment),
                       ::testing::Values(Condition::FrozenMonth, Condition::ClosedYear, Condition::NumberTaken,
                                         Condition::SaveLockHeld)),
    [](const ::testing::TestParamInfo<std::tuple<Writer, Condition>>& info) {
      return std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
    });

}  // namespace
}  // namespace kob::felimport::test
