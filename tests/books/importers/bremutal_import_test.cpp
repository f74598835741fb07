// The client's address book and purchases on real tables: parties found
// again by VAT number or fiscal code (a second run creates none), the
// municipality by name, by a postal code held by one municipality alone or
// neither, the rates totalled with their VAT, the duplicates skipped, every
// refusal named with its line, a write fault leaving nothing half written;
// the checker of the books and python3-dbfread find every document balanced.
#include <gtest/gtest.h>

#include "books/common/municipality_table.h"
#include "books/importers/bremutal_import.h"
#include "books/importers/import_summary.h"
#include "tests/books/importers/bremutal_lines.h"
#include "tests/books/importers/refusal_check.h"
#include "tests/books/importers/takeover_fixture.h"
#include "tests/support/write_fault.h"

namespace kob::importers::test {
namespace {

using namespace bremutal;

// The first line is a non-party record and is skipped. Four parties follow: VAT only with Milano
// found by name, fiscal code only with Turino found by 10100, no keys with Terzo on the shared
// 24000, and a customer with no postal code.
std::string addressBook() {
  return joined({"XX*ALTRO RECORD",
                 partyLine("000123", 'F', "FORNITORE UNO SRL", "Milano", "20100", "01234567890", ""),
                 partyLine("000124", 'F', "ROSSI MARIO", "Turino", "10100", "", "RSSMRA80A01L219X"),
                 partyLine("000125", 'F', "SENZA CODICI", "Terzo", "24000", "", ""),
                 partyLine("000200", 'C', "CLIENTE SPA", "Nessuno", "", "05555555555", "")});
}

// Two invoices: A-100 with three rows on two rates, and B-7, dated 04/02/2026, with one row at 4.
std::vector<std::string> purchases() {
  return {invoiceHeader("A-100", "XX000123F"), invoiceRow("22", "10000"), invoiceRow("22", "5000"), invoiceRow("10", "2000"),
          invoiceHeader("B-7", "XX000124F", "04/02/2026"), invoiceRow("04", "2500")};
}

class BremutalImport : public TakeoverTest {
 protected:
  void SetUp() override {
    // The table is written before openAll, so the import finds these four municipalities. Two of
    // them share 24000.
    std::vector<common::MunicipalityRow> towns = {{"015146", "MILANO", "MI", "F205", "03", "20100"},
                                                  {"001272", "TORINO", "TO", "L219", "01", "10100"},
                                                  {"016001", "PRIMO", "BG", "A001", "03", "24000"},
                                                  {"016002", "SECONDO", "BG", "A002", "03", "24000"}};
    Ref<ErrorObject> err;
    ASSERT_TRUE(common::MunicipalityTable::write(rt.service<files::FileSystem>(), dir + "/com.dbf", towns, err));
    openAll();
  }
  void openAll() { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7" "com\xA7pdc\xA7mov\xA7" "ana")})); }

  // Both source files are rewritten on every call, so a second plan rereads the same text.
  Result<BremutalPlan> plan(const std::string& movText) {
    put(kAddressBookFile, addressBook());
    put(kPurchasesFile, movText);
    return planBremutal(context(), spool);
  }
  BremutalCounts run(const std::string& movText) {
    Result<BremutalPlan> p = plan(movText);
    EXPECT_TRUE(p.ok()) << p.message;
    return writeBremutal(context(), p.value);
  }
  // The party of `kind` whose NOTE is the other program's code.
  std::map<std::string, std::string> party(char kind, const std::string& other) {
    std::map<std::string, std::string> out;
    dbf::WorkArea& a = area("ana");
    for (a.goTop(); !a.eof(); a.skip(1)) {
      // Rows of another kind or note are skipped. If several match, the last one's fields win.
      if (a.text("TIPO") != std::string(1, kind) || trimmed(a.text("NOTE")) != other) continue;
      for (const char* f : {"CODICE", "RAGSOC", "CODCOM", "CITTA", "PROV", "CAP", "LOCALITA", "AGGANC", "PARIVA", "CODFIS"})
        out[f] = trimmed(a.text(f));
    }
    return out;
  }
};

TEST_F(BremutalImport, PartiesAndPurchasesImported) {
  const BremutalCounts counts = run(joined(purchases()));
  ASSERT_TRUE(counts.book.ok()) << counts.book.message;
  ASSERT_EQ(counts.purchases.refused.size(), 0u) << refusedText(counts.purchases.refused[0]);
  EXPECT_EQ(counts.purchases.written, 2);
  // Four parties are written: three suppliers and one customer.
  EXPECT_EQ(rowsOf("ana"), 4u);

  const auto byName = party('F', "000123");
  // New suppliers are numbered from 000001 in file order. The customer below also gets 000001, so
  // each kind counts on its own.
  EXPECT_EQ(byName.at("CODICE"), "000001");
  EXPECT_EQ(byName.at("CODCOM"), "015146");
  EXPECT_EQ(byName.at("CITTA"), "MILANO");
  EXPECT_EQ(byName.at("PROV"), "MI");
  EXPECT_EQ(byName.at("CAP"), "20100");
  EXPECT_EQ(byName.at("LOCALITA"), "");
  // New suppliers hook to 320101 and customers to 120101.
  EXPECT_EQ(byName.at("AGGANC"), "320101");
  const auto byCap = party('F', "000124");
  EXPECT_EQ(byCap.at("CODICE"), "000002");
  EXPECT_EQ(byCap.at("CITTA"), "TORINO");
  EXPECT_EQ(byCap.at("LOCALITA"), "Turino");
  const auto neither = party('F', "000125");
  EXPECT_EQ(neither.at("CITTA"), "");  // 24000 is held by two municipalities
  EXPECT_EQ(neither.at("LOCALITA"), "Terzo");
  const auto customer = party('C', "000200");
  EXPECT_EQ(customer.at("CODICE"), "000001");
  EXPECT_EQ(customer.at("AGGANC"), "120101");

  // 22 % on 100.00 + 50.00 and 10 % on 20.00.
  EXPECT_EQ(stored("A ", "000001", day(2, 3)),
            (std::vector<std::string>{"A F 000001 0.00 205.00", "I G 510101 20.00 0.00", "I G 510101 150.00 0.00",
                                      "R G 140101 35.00 0.00"}));
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  std::vector<std::string> vat;
  for (m.goTop(); !m.eof(); m.skip(1))
    if (m.text("RIGA") == "I") vat.push_back(m.text("ALIQUO") + "/" + money(m.get(m.fieldPos("IVA") - 1).asNumber()));
  EXPECT_EQ(vat, (std::vector<std::string>{" 10  /2.00", " 22  /33.00", "  4  /1.00"}));
  expectSoundBooks();
  // Both documents must balance when read by python3-dbfread.
  expectBalancedByDbfRead(2);
}

TEST_F(BremutalImport, TheSameFilesAgainAddNoPartyAndNoDocument) {
  // After a first full run, a second plan finds all four parties again (kept, none new) and both
  // invoices as duplicates. Writing it adds no row to either table.
  ASSERT_EQ(run(joined(purchases())).purchases.written, 2);
  const size_t parties = rowsOf("ana"), rows = rowsOf("mov");
  Result<BremutalPlan> again = plan(joined(purchases()));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value.book.parties.size(), 0u);
  EXPECT_EQ(again.value.book.kept, 4);
  EXPECT_EQ(again.value.purchases.duplicates, 2);
  const BremutalCounts counts = writeBremutal(context(), again.value);
  EXPECT_EQ(counts.purchases.written, 0);
  EXPECT_EQ(rowsOf("ana"), parties);
  EXPECT_EQ(rowsOf("mov"), rows);
  expectSoundBooks();
}

TEST_F(BremutalImport, APartyAlreadyInTheCompanyIsFoundByItsVatNumber) {
  // An existing supplier 000040 with the same VAT as 000123 takes that party's invoices. The next
  // new supplier gets 000041, one past the highest.
  appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000040")}, {"RAGSOC", txt("GIA' PRESENTE")},
                     {"PARIVA", txt("01234567890")}, {"AGGANC", txt("320101")}});
  const BremutalCounts counts = run(joined(purchases()));
  ASSERT_TRUE(counts.book.ok());
  EXPECT_EQ(stored("A ", "000001", day(2, 3)).front(), "A F 000040 0.00 205.00");
  EXPECT_EQ(party('F', "000124").at("CODICE"), "000041");  // after the highest supplier
  expectSoundBooks();
}

class BremutalFiles : public BremutalImport, public ::testing::WithParamInterface<FileCase> {};

// The first invoice, the lines under test, the second invoice.
std::vector<std::string> around(const std::vector<std::string>& middle) {
  std::vector<std::string> out = {invoiceHeader("1", "XX000123F"), invoiceRow("22", "10000")};
  out.insert(out.end(), middle.begin(), middle.end());
  out.push_back(invoiceHeader("2", "XX000124F"));
  out.push_back(invoiceRow("10", "2000"));
  return out;
}

TEST_P(BremutalFiles, EachCaseAsTheSummaryAndTheTablesSayIt) {
  const FileCase& c = GetParam();
  // Each case joins its lines with its own line end, with or without a final one. The rows written
  // must equal the rows planned, and the books must check as sound and balanced.
  Result<BremutalPlan> p = plan(joined(c.lines, c.end, c.lastEnded));
  ASSERT_TRUE(p.ok()) << p.message;
  const ImportPlan& movPlan = p.value.purchases;
  EXPECT_EQ(movPlan.blankLineAt, c.blankLineAt);
  EXPECT_EQ(movPlan.linesLeftUnread, c.leftUnread);
  const BremutalCounts counts = writeBremutal(context(), p.value);
  EXPECT_EQ(counts.purchases.written, c.written);
  expectOnlyRefusal(counts.purchases.refused, "mov.txt", c.refusedLine, c.reason, c.name);
  size_t rows = 0;
  for (const ImportDocument& d : movPlan.documents) rows += d.rows.size();
  EXPECT_EQ(rowsOf("mov"), rows);
  expectSoundBooks();
  expectBalancedByDbfRead(c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BremutalFiles,
    ::testing::Values(
        FileCase{"BadDate", around({invoiceHeader("9", "XX000123F", "31/02/2026"), invoiceRow("22", "100")}), "\n", true, 2, 3,
                "mov.txt, riga 3: documento non importato: data del documento non valida \"31/02/2026\""},
        FileCase{"BadAmount", around({invoiceHeader("9", "XX000123F"), invoiceRow("22", "1,00")}), "\n", true, 2, 3,
                "importo non valido \"1,00\" alla riga 4"},
        FileCase{"AnotherYear", around({invoiceHeader("9", "XX000123F", "03/02/2025"), invoiceRow("22", "100")}), "\n", true, 2, 3,
                "fuori dall'anno 2026"},
        FileCase{"PartyNotInTheAddressBook", around({invoiceHeader("9", "XX000999F"), invoiceRow("22", "100")}), "\n", true, 2, 3,
                "fornitore \"XX000999F\" non presente nelle anagrafiche importate"},
        FileCase{"BlankLineInside", around({""}), "\n", true, 1, 0, "", 3, 2},
        FileCase{"LastLineWithoutEnd", around({}), "\n", false, 2, 0, ""},
        FileCase{"CrLf", around({}), "\r\n", true, 2, 0, ""}),
    [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

TEST_F(BremutalImport, AWriteFaultOnTheJournalLeavesNoDocumentHalfWritten) {
  put(kAddressBookFile, addressBook());
  put(kPurchasesFile, joined(purchases()));
  moveToMemory("semnet\xA7tabe\xA7" "com\xA7pdc\xA7mov\xA7" "ana");
  Result<BremutalPlan> p = planBremutal(memContext(), spool);
  ASSERT_TRUE(p.ok()) << p.message;
  BremutalCounts counts;
  {
    kob::testing::WriteFaultScope fault(rt, memJournal());
    counts = writeBremutal(memContext(), p.value);
  }
  ASSERT_TRUE(counts.book.ok()) << counts.book.message;
  EXPECT_EQ(counts.purchases.written, 0);
  ASSERT_EQ(counts.purchases.refused.size(), 2u);
  EXPECT_EQ(counts.purchases.refused[0].line, 1);
  EXPECT_EQ(counts.purchases.refused[1].line, 5);
  EXPECT_EQ(area("mov").table().recCount(), 0u);
  EXPECT_EQ(area("ana").table().recCount(), 4u);
  for (const std::string& v : memViolations()) ADD_FAILURE() << v;
}

}  // namespace
}  // namespace kob::importers::test
