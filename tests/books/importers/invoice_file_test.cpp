// The invoice file imports: the derived amounts and VAT codes of a line
// (VAT of B at 22 %, the VAT row on the VAT of A and B, B's code from its
// own VAT, a negative VAT of A refused), the analytic code of the causal,
// suppliers and customers found or made once, private customers only, a
// table of files for each importer (bad date, bad amount, another year, a
// blank line inside, a last line without line end, CR LF and LF, the same
// file again adding nothing), a write fault on a journal held in memory,
// and the importers driven through their screens. The checker of the books
// and python3-dbfread after every import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "books/importers/import_summary.h"
#include "books/importers/import_writer.h"
#include "books/importers/invoice_file_plan.h"
#include "platform/console/keys.h"
#include "platform/dbf/table.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/support/resource_form.h"
#include "tests/support/write_fault.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::importers::test {
namespace {

using Rows = std::vector<std::string>;

// One invoice line of the file. Amounts are in cents and dates are YYMMDD; tests change only the
// fields they need.
struct Invoice {
  std::string number = "000001", date = "260210", name = "ROSSI MARIO";
  int64_t a = 0, vat = 0, b = 0, c = 0;
  std::string fiscal, vatNumber, causal = "A ", documentDate = "260205", descr = "FORNITURA";
  std::string address = "VIA ROMA 1", town = "MILANO", province = "MI", born = "010170";
};

// Writes `value` at the 1-based column `from`, first growing the line with spaces if the value
// reaches past its end.
void place(std::string& line, size_t from, const std::string& value) {
  if (line.size() < from - 1 + value.size()) line.resize(from - 1 + value.size(), ' ');
  line.replace(from - 1, value.size(), value);
}

// An amount as nine zero-padded digits: 5000 becomes "000005000".
std::string cents(int64_t v) { return zeroPadded(v, 9); }

// A 255-column line with each field at its fixed 1-based start. Columns 75 to 85, between B and C,
// stay blank.
std::string lineOf(const Invoice& i) {
  std::string l(255, ' ');
  place(l, 1, i.number);
  place(l, 8, i.date);
  place(l, 15, padRight(i.name, 30));
  place(l, 46, cents(i.a));
  place(l, 56, cents(i.vat));
  place(l, 66, cents(i.b));
  place(l, 86, cents(i.c));
  place(l, 96, padRight(i.address, 35));
  place(l, 132, padRight(i.town, 17));
  place(l, 151, i.province);
  place(l, 170, i.born);
  place(l, 177, padRight(i.fiscal, 16));
  place(l, 194, padRight(i.vatNumber, 11));
  place(l, 206, i.causal);
  place(l, 209, i.documentDate);
  place(l, 216, padRight(i.descr, 40));
  return l;
}

// Every invoice made here carries the same fiscal code, so all of them lead to one party unless a
// test clears it.
Invoice invoice(const std::string& number, int64_t a, int64_t vat, int64_t b = 0, int64_t c = 0) {
  Invoice i;
  i.number = number;
  i.a = a;
  i.vat = vat;
  i.b = b;
  i.c = c;
  i.fiscal = "RSSMRA70A01F205X";
  return i;
}

class InvoiceFile : public ImportersTest {
 protected:
  void SetUp() override {
    addChart();
    // Two document types, A5 and AB, with settings text placed as-is in the code table.
    addDocumentType("A5", "A1       AG N");
    addDocumentType("AB", "A1       AG N");
    // Existing supplier 000004, with a VAT number that invoices can match.
    addParty("F", "000004", "BIANCHI SRL", "320101", "01234567890");
    openTables();
    area("ana").goTo(1);
    ASSERT_TRUE(area("ana").lockRecord(1, true));
    // Sets the supplier's CPARTE to 600101; the test below sees that account on the supplier's
    // purchase row.
    area("ana").put(area("ana").fieldPos("CPARTE") - 1, txt("600101"));
    area("ana").commit();
  }
  InvoiceSettings purchases(bool payments = false) {
    InvoiceSettings s;
    s.payments = payments;
    s.ledger = "320101";
    s.cash = "100101";
    // The first code for new suppliers comes from the table, so with 000004 stored the next one is
    // 000005.
    s.firstCode = nextPartyCode(area("ana"), common::PartyKind::Supplier);
    return s;
  }
  InvoiceSettings sales(bool receipts = false, bool privateOnly = false) {
    InvoiceSettings s;
    s.sales = true;
    s.causal = "V ";
    s.revenue = "500101";
    s.payments = receipts;
    s.privateOnly = privateOnly;
    s.ledger = "120101";
    s.cash = "100101";
    s.firstCode = nextPartyCode(area("ana"), common::PartyKind::Customer);
    return s;
  }
  // Plans and writes the file, parties first; the counts.
  ImportCounts import(const std::string& bytes, const InvoiceSettings& s, ImportPlan* planned = nullptr) {
    // Parties made while planning are written before the documents, which refer to their codes.
    InvoicePlan p = planInvoiceFile(context(), sourceLines("fatture.txt", bytes, ReadMode::StopAtBlankLine), s,
                                    tableLookups(rt), partiesOfTables(rt));
    if (planned) *planned = p.plan;
    EXPECT_TRUE(writeParties(context(), p.parties).ok());
    return writePlan(context(), p.plan);
  }
  // Rows of a document in order 1 (by row letter) as "letter kind code
  // debit credit [vat code] vat [sub-account]".
  Rows detail(const std::string& type, const std::string& number, Date date) {
    Rows out;
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    const std::string key = date.dtos() + padRight(type, 2) + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      if (m.get(m.fieldPos("DATA") - 1).asDate().dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      const common::JournalRecord r = common::journalRecordOf(m);
      out.push_back(m.text("RIGA") + " " + m.text("CONTIP") + " " + m.text("CODICE") + " " + r.debit.plain() + " " +
                    r.credit.plain() + " [" + r.vatCode + "] " + r.vat.plain() + " [" + std::string(trimRight(r.sub)) + "]");
    }
    return out;
  }
  size_t parties() { return area("ana").table().recCount(); }
};

TEST_F(InvoiceFile, VatOfBAt22PercentAndTheRestOnA) {
  // a=5000, VAT=3200, b=10000. B's VAT at 22 % is 2200, which leaves 1000 on A. The supplier is
  // credited 5000+10000+3200=18200, that is 182.00, and the VAT row is debited 32.00.
  const ImportCounts c = import(lineOf(invoice("000001", 5000, 3200, 10000)), purchases());
  ASSERT_EQ(c.written, 1) << (c.refused.empty() ? "" : c.refused[0].reason);
  EXPECT_EQ(detail("A ", "000001", day(2, 10)),
            (Rows{"A F 000005 0.00 182.00 [     ] 0.00 []", "I G 620109 50.00 0.00 [ 22  ] 10.00 [000]",
                  "I G 500102 100.00 0.00 [ 22  ] 22.00 []", "R G 360103 32.00 0.00 [     ] 0.00 []"}));
  expectSound(1);
}

TEST_F(InvoiceFile, WithoutVatNoVatRowAndTheExemptCodes) {
  // With no VAT there is no VAT row: A takes code 70 and C goes to 520204 with code 55. The sales
  // invoice carries code 51 on both revenue rows.
  ASSERT_EQ(import(lineOf(invoice("000001", 5000, 0, 0, 700)), purchases()).written, 1);
  EXPECT_EQ(detail("A ", "000001", day(2, 10)),
            (Rows{"A F 000005 0.00 57.00 [     ] 0.00 []", "I G 620109 50.00 0.00 [ 70  ] 0.00 [000]",
                  "I G 520204 7.00 0.00 [ 55  ] 0.00 []"}));
  ASSERT_EQ(import(lineOf(invoice("000001", 5000, 0, 3000)), sales()).written, 1);
  EXPECT_EQ(detail("V ", "000001", day(2, 10)),
            (Rows{"A C 000001 80.00 0.00 [     ] 0.00 []", "J G 500101 0.00 50.00 [ 51  ] 0.00 []",
                  "J G 500102 0.00 30.00 [ 51  ] 0.00 []"}));
  expectSound(2);
}

TEST_F(InvoiceFile, ExemptAWithTaxedBBalances) {
  // B's VAT of 22 % on 10000 is the whole 2200, so A is 0 with code 51. The total is 122.00, and
  // the VAT row is credited for a sale.
  ASSERT_EQ(import(lineOf(invoice("000001", 0, 2200, 10000)), sales()).written, 1);
  EXPECT_EQ(detail("V ", "000001", day(2, 10)),
            (Rows{"A C 000001 122.00 0.00 [     ] 0.00 []", "J G 500101 0.00 0.00 [ 51  ] 0.00 []",
                  "J G 500102 0.00 100.00 [ 22  ] 22.00 []", "R G 360103 0.00 22.00 [     ] 0.00 []"}));
  expectSound(1);
}

TEST_F(InvoiceFile, NegativeVatOfARefused) {
  // B's VAT is 2200, more than the 1000 given, so A's VAT would be 1000-2200=-1200. That is shown
  // as -12,00, and nothing is written.
  const ImportCounts c = import(lineOf(invoice("000001", 10000, 1000, 10000)), purchases());
  EXPECT_EQ(c.written, 0);
  ASSERT_EQ(c.refused.size(), 1u);
  EXPECT_EQ(refusedText(c.refused[0]), "fatture.txt, riga 1: IVA dell'imponibile A negativa (-12,00)");
  EXPECT_EQ(movRows(), 0u);
}

TEST_F(InvoiceFile, AnalyticCodeOfTheCausal) {
  // A digit type gives its digit padded to three ("005"), "AB" gives "011" and a plain type gives
  // "000".
  EXPECT_EQ(analyticOf("A5"), "005");
  EXPECT_EQ(analyticOf("AB"), "011");
  EXPECT_EQ(analyticOf("A "), "000");
  Invoice five = invoice("000001", 1000, 220);
  five.causal = "A5";
  Invoice bee = invoice("000002", 1000, 220);
  bee.causal = "AB";
  ASSERT_EQ(import(joined({lineOf(five), lineOf(bee)}, "\r\n"), purchases(true)).written, 2);
  EXPECT_EQ(detail("A5", "000001", day(2, 10))[1], "I G 620109 10.00 0.00 [ 22  ] 2.20 [005]");
  EXPECT_EQ(detail("AB", "000002", day(2, 10))[1], "I G 620109 10.00 0.00 [ 22  ] 2.20 [011]");
  // The payments: one number each, the cash row with the analytic code.
  EXPECT_EQ(detail("P ", "000001", day(2, 10)),
            (Rows{"A G 100101 0.00 12.20 [     ] 0.00 [005]", "R F 000005 12.20 0.00 [     ] 0.00 []"}));
  EXPECT_EQ(detail("P ", "000002", day(2, 10))[0], "A G 100101 0.00 12.20 [     ] 0.00 [011]");
  expectSound(4);
}

TEST_F(InvoiceFile, SuppliersFoundOrMadeOnce) {
  // Four cases. The first is found by its VAT number; the second is new; the third repeats the
  // second; the fourth has no fiscal code and no VAT number.
  Invoice known = invoice("000001", 1000, 220);
  known.fiscal = "";
  known.vatNumber = "01234567890";
  Invoice fresh = invoice("000002", 2000, 440);
  fresh.fiscal = "";
  fresh.vatNumber = "09876543210";
  fresh.name = "VERDI SPA";
  Invoice again = fresh;
  again.number = "000003";
  Invoice nameless = invoice("000004", 100, 22);
  nameless.fiscal = "";
  nameless.name = "NERI LUCA";
  const size_t before = parties();
  const std::string file = joined({lineOf(known), lineOf(fresh), lineOf(again), lineOf(nameless)}, "\n");
  ASSERT_EQ(import(file, purchases()).written, 4);
  // Only two parties are made, because the repeated VAT number is made once.
  EXPECT_EQ(parties(), before + 2);
  EXPECT_EQ(detail("A ", "000001", day(2, 10))[0].substr(0, 10), "A F 000004");
  EXPECT_EQ(detail("A ", "000001", day(2, 10))[1].substr(0, 10), "I G 600101");  // the supplier's counter account
  EXPECT_EQ(detail("A ", "000002", day(2, 10))[0].substr(0, 10), "A F 000005");
  EXPECT_EQ(detail("A ", "000003", day(2, 10))[0].substr(0, 10), "A F 000005");
  EXPECT_EQ(detail("A ", "000004", day(2, 10))[0].substr(0, 10), "A F 000006");
  dbf::WorkArea& ana = area("ana");
  ana.setOrder(1);
  ASSERT_TRUE(ana.seek(txt("F000005"), false, false) && ana.found());
  EXPECT_EQ(trimRight(ana.text("RAGSOC")), "VERDI SPA");
  EXPECT_EQ(ana.text("PERSON"), "G");
  EXPECT_EQ(ana.text("AGGANC"), "320101");
  EXPECT_EQ(trimRight(ana.text("ULTRAG")), "01/01/70");
  EXPECT_EQ(ana.text("NAZION"), "IT");
  ASSERT_TRUE(ana.seek(txt("F000006"), false, false) && ana.found());
  // The party without fiscal code or VAT number gets a CODFIS built from its invoice number and
  // its name, padded to 16.
  EXPECT_EQ(ana.text("CODFIS"), "000004NERI LUCA ");
  // PERSON is "G" for the party with a VAT number and "F" for this one.
  EXPECT_EQ(ana.text("PERSON"), "F");
  // The same file again: every document and party found.
  const ImportCounts second = import(file, purchases());
  EXPECT_EQ(second.written, 0);
  EXPECT_EQ(second.duplicates, 4);
  EXPECT_EQ(parties(), before + 2);
  expectSound(4);
}

TEST_F(InvoiceFile, PrivateCustomersOnlyAndReceipts) {
  Invoice company = invoice("000001", 1000, 220);
  company.vatNumber = "01234567890";
  Invoice person = invoice("000002", 2000, 440);
  // privateOnly with receipts. The invoice with a VAT number is not written; the other makes
  // customer 000001 for 2000+440=2440.
  const ImportCounts c = import(joined({lineOf(company), lineOf(person)}, "\n"), sales(true, true));
  ASSERT_EQ(c.written, 1);
  EXPECT_TRUE(detail("V ", "000001", day(2, 10)).empty());
  EXPECT_EQ(detail("V ", "000002", day(2, 10))[0], "A C 000001 24.40 0.00 [     ] 0.00 []");
  EXPECT_EQ(detail("P ", "000001", day(2, 10)),
            (Rows{"A G 100101 24.40 0.00 [     ] 0.00 []", "R C 000001 0.00 24.40 [     ] 0.00 []"}));
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  // The receipt's 'R' row names the invoice it collects, in its description and in CDOCUM+NDOCUM.
  ASSERT_TRUE(m.seek(txt(day(2, 10).dtos() + "P 000001R"), false, false) && m.found());
  EXPECT_EQ(trimRight(m.text("DESCR")), "Riscossa ft. V 000002");
  EXPECT_EQ(m.text("CDOCUM") + m.text("NDOCUM"), "V 000002");
  expectSound(2);
}

struct FileCase {
  const char* name;
  bool sales;
  std::string bytes;
  int written;
  Rows refused;
  std::string summary;
};

// The invoice fixture driven by the table of file cases.
class InvoiceFiles : public InvoiceFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(InvoiceFiles, RefusalsNamedAndTheSameFileAddsNothing) {
  const FileCase& c = GetParam();
  const size_t before = movRows(), partiesBefore = parties();
  ImportPlan plan;
  const ImportCounts counts = import(c.bytes, c.sales ? sales() : purchases(), &plan);
  if (!c.summary.empty()) {
    EXPECT_NE(planSummary(plan).find(c.summary), std::string::npos) << planSummary(plan);
  }
  EXPECT_EQ(counts.written, c.written);
  Rows refused;
  for (const RefusedLine& r : counts.refused) refused.push_back(refusedText(r));
  EXPECT_EQ(refused, c.refused);
  const size_t after = movRows();
  // Rows are added in every case, because each case writes at least one document.
  EXPECT_GT(after, before);
  expectSound(c.written);
  // Running the same bytes again writes nothing. Every document written before counts as a
  // duplicate.
  const ImportCounts again = import(c.bytes, c.sales ? sales() : purchases());
  EXPECT_EQ(again.written, 0);
  EXPECT_EQ(again.duplicates, c.written);
  EXPECT_EQ(movRows(), after);
  // Every line shares the default name and fiscal code, so exactly one party is made.
  EXPECT_EQ(parties(), partiesBefore + 1);
}

// Totals 1220 and 2440 cents.
const std::string kOne = lineOf(invoice("000001", 1000, 220));
const std::string kTwo = lineOf(invoice("000002", 2000, 440));
std::string withDate(const std::string& number, const std::string& date) {
  Invoice i = invoice(number, 1000, 220);
  i.date = date;
  return lineOf(i);
}
std::string withAmount(const std::string& number, const std::string& a) {
  std::string l = lineOf(invoice(number, 1000, 220));
  // Overwrites A's nine columns from 46. A shorter value keeps the old tail: "-1-" leaves
  // "-1-001000".
  place(l, 46, a);
  return l;
}

// An invoice line with the byte `b` at position `at` (1-based) of its name.
std::string withByte(const std::string& number, size_t at, char b) {
  std::string l = lineOf(invoice(number, 1000, 220));
  l[at - 1] = b;
  return l;
}

INSTANTIATE_TEST_SUITE_P(
    Files, InvoiceFiles,
    ::testing::Values(
        FileCase{"purchasesCrLf", false, joined({kOne, kTwo}, "\r\n"), 2, {}, ""},
        FileCase{"purchasesLf", false, joined({kOne, kTwo}, "\n"), 2, {}, ""},
        FileCase{"purchasesCrOnly", false, joined({kOne, kTwo}, "\r"), 2, {}, ""},
        FileCase{"purchasesZeroByte", false, joined({kOne, withByte("000003", 21, '\0')}, "\n"), 1,
                 {"fatture.txt, riga 2: carattere di controllo 0x00 in posizione 21"}, ""},
        FileCase{"salesEscape", true, joined({withByte("000003", 16, '\x1B'), kOne}, "\r"), 1,
                 {"fatture.txt, riga 1: carattere di controllo 0x1B in posizione 16"}, ""},
        FileCase{"salesByteFF", true, joined({kOne, withByte("000003", 30, '\xFF')}, "\n"), 1,
                 {"fatture.txt, riga 2: carattere non ammesso 0xFF in posizione 30"}, ""},
        FileCase{"purchasesLastWithoutEnd", false, joined({kOne, kTwo}, "\n", false), 2, {}, ""},
        FileCase{"purchasesBadDate", false, joined({withDate("000003", "261301"), kOne}, "\n"), 1,
                 {"fatture.txt, riga 1: data non valida \"261301\""}, ""},
        FileCase{"purchasesBadAmount", false, joined({kOne, withAmount("000003", "0000x1000")}, "\n"), 1,
                 {"fatture.txt, riga 2: imponibile A non valido \"0000x1000\""}, ""},
        FileCase{"purchasesOtherYear", false, joined({withDate("000003", "251231"), kOne}, "\n"), 1,
                 {"fatture.txt, riga 1: data 31/12/2025 fuori dall'anno 2026"}, ""},
        FileCase{"purchasesBlankInside", false, joined({kOne, "", kTwo}, "\r\n"), 1, {},
                 "La riga 2 \xE8 vuota e chiude il file: 1 riga seguente non letta."},
        FileCase{"salesCrLf", true, joined({kOne, kTwo}, "\r\n"), 2, {}, ""},
        FileCase{"salesLf", true, joined({kOne, kTwo}, "\n"), 2, {}, ""},
        FileCase{"salesLastWithoutEnd", true, joined({kOne, kTwo}, "\r\n", false), 2, {}, ""},
        FileCase{"salesBadDate", true, joined({kOne, withDate("000003", "26021")}, "\n"), 1,
                 {"fatture.txt, riga 2: data non valida \"26021 \""}, ""},
        FileCase{"salesBadAmount", true, joined({withAmount("000003", "-1-"), kTwo}, "\n"), 1,
                 {"fatture.txt, riga 1: imponibile A non valido \"-1-001000\""}, ""},
        FileCase{"salesOtherYear", true, joined({kOne, withDate("000003", "270101")}, "\n"), 1,
                 {"fatture.txt, riga 2: data 01/01/2027 fuori dall'anno 2026"}, ""},
        FileCase{"salesBlankInside", true, joined({kOne, "", kTwo, kTwo}, "\n"), 1, {},
                 "La riga 2 \xE8 vuota e chiude il file: 2 righe seguenti non lette."}),
    [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

TEST_F(InvoiceFile, WriteFaultOnAJournalInMemory) {
  const std::string mem = "mem:invfault";
  const ImportContext ctx = moveToMemory(mem);
  // Plans on the in-memory company with payments; its parties are written before the fault starts.
  InvoicePlan p = planInvoiceFile(ctx, sourceLines("fatture.txt", joined({kOne, kTwo}, "\n"), ReadMode::StopAtBlankLine),
                                  purchases(true), tableLookups(rt), partiesOfTables(rt));
  ASSERT_TRUE(writeParties(ctx, p.parties).ok());
  ImportCounts counts;
  {
    kob::testing::WriteFaultScope fault(rt, memJournal(mem));
    counts = writePlan(ctx, p.plan);
  }
  EXPECT_EQ(counts.written, 0);
  ASSERT_EQ(counts.refused.size(), 2u);
  EXPECT_EQ(counts.refused[1].line, 2);
  EXPECT_NE(counts.refused[1].reason.find("A  000002 del 10/02/2026: Registrazione interrotta"), std::string::npos)
      << counts.refused[1].reason;
  // The open journal is the in-memory one, and it is still empty.
  EXPECT_EQ(movRows(), 0u);
  for (const std::string& v : memViolations(mem)) ADD_FAILURE() << v;
}

class InvoiceScreens : public InvoiceFile {
 protected:
  // Reads a whole file as bytes, for the before-and-after comparison.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
  void SetUp() override {
    InvoiceFile::SetUp();
    // Adds the form that the sales importer's screen uses; tables are closed so that the screens
    // open their own.
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("veskar"));
    areas().closeAll();
  }
};

TEST_F(InvoiceScreens, PurchasesWithTheirPayments) {
  // Keys are queued before call(); scriptLeft() of 0 shows that every key was used.
  writeFile(dir + "/acquisti.txt", joined({kOne, kTwo}, "\r\n"));
  chooseFile(dir + "/acquisti.txt");
  backend->key(key::kEnter);  // Yes: the payments too
  backend->key(key::kEnter);  // Yes to the summary
  backend->key(key::kEnter);  // the counts
  call("GETACQ");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Vuoi generare anche le scritture di pagamento?"));
  EXPECT_TRUE(sawText("Documenti registrati: 2"));
  openTables();
  // No B amount, so the invoice has three rows: supplier, A and VAT.
  EXPECT_EQ(detail("A ", "000001", day(2, 10)).size(), 3u);
  EXPECT_EQ(detail("P ", "000002", day(2, 10))[1], "R F 000005 24.40 0.00 [     ] 0.00 []");
  areas().closeAll();
  expectSound(4);
}

TEST_F(InvoiceScreens, SalesThroughTheirForm) {
  writeFile(dir + "/vendite.txt", joined({kOne, kTwo}, "\n"));
  chooseFile(dir + "/vendite.txt");
  backend->key(key::kEnter);  // causal V
  backend->key(key::kEnter);  // revenue 500101
  // "N" turns the receipts off before F10 confirms the form.
  type("N");                  // no receipts
  backend->key(key::kF10);
  backend->key(key::kEnter);  // Yes to the summary
  backend->key(key::kEnter);  // the counts
  call("LABANA");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Importazione fatture di vendita"));
  openTables();
  EXPECT_EQ(heads(), (Rows{"V  000001 20260210", "V  000002 20260210"}));
  areas().closeAll();
  expectSound(2);
}

// A file of hostile lines through the purchase screen: each named, nothing
// to import, and not a byte of the data root changed.
TEST_F(InvoiceScreens, HostileLinesAreNamedAndChangeNothing) {
  writeFile(dir + "/acquisti.txt", joined({withByte("000001", 21, '\0'), withByte("000002", 16, '\x1B')}, "\r"));
  // Snapshot of every regular file's bytes, compared with the files after the screen has run.
  std::map<std::string, std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) before[e.path().filename().string()] = readFile(e.path().string());
  chooseFile(dir + "/acquisti.txt");
  backend->key(key::kEnter);  // Yes: the payments too
  backend->key(key::kEnter);  // the summary: nothing to import
  call("GETACQ");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("acquisti.txt, riga 1: carattere di controllo 0x00 in posizione 21"));
  EXPECT_TRUE(sawText("acquisti.txt, riga 2: carattere di controllo 0x1B in posizione 16"));
  EXPECT_TRUE(sawText("Nessun documento da importare."));
  for (const auto& [name, bytes] : before) EXPECT_TRUE(readFile(dir + "/" + name) == bytes) << name;
  expectSound(0);
}

TEST_F(InvoiceScreens, ClientImportersOnlyInTheirCompany) {
  // Each importer is called with Enter queued. Both stop at the positioning message, and the file
  // chooser never appears.
  for (const char* name : {"VESKAR", "ZOLP"}) {
    backend->key(key::kEnter);
    call(name);
  }
  EXPECT_TRUE(sawText("Posizionarsi sull'azienda VESKARDO"));
  EXPECT_TRUE(sawText("Posizionarsi sull'azienda QUIRMANT"));
  EXPECT_FALSE(sawText("Seleziona il file da importare"));
}

}  // namespace
}  // namespace kob::importers::test
