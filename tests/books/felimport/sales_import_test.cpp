// The import of issued e-invoices: the number normalisation, the journal
// rows of each shape of invoice (the checker of the books passing), the
// register record and its key, files holding several invoices, unreadable
// files, re-runs and the customers it creates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/stored_memo.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/sales_import.h"
#include "books/felimport/sales_match.h"
#include "books/felimport/sales_summary.h"
#include "books/felimport/sales_number.h"
#include "books/felimport/zip_unpack.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/lock_pause.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/felimport/issued_invoices.h"
#include "tests/support/long_runs.h"
#include "tests/support/resource_form.h"
#include "tests/support/tree_digest.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::felimport::test {
namespace {

// One row of the number table: the number as the invoice carries it, the prefix and suffix the
// user sets, and the six-digit journal number the normalisation must give.
struct NumberCase {
  const char* number;
  const char* prefix;
  const char* suffix;
  const char* expected;  // "" when the user is asked
};

// Each case goes through journalNumber. A refused number comes back empty and is compared as ""
// through value_or, so the cases expecting "" are the ones where the user is asked. As the table
// expects, "2024/000123" with prefix "2024/" gives "000123", and " 7 " becomes "000007" with its
// blanks dropped. "12A", "1234567" (seven digits) and "0" are refused, and so is "X2024/5", which
// does not begin with its prefix. "123/a" matches the suffix "/A" whatever the case of the letter.
TEST(SalesNumber, NormalisedAsTheRulesSay) {
  const NumberCase cases[] = {{"2024/000123", "2024/", "", "000123"}, {"123/A", "", "/", "000123"},
                              {"123/a", "", "/A", "000123"},          {"12A", "", "", ""},
                              {"1234567", "", "", ""},                {"0", "", "", ""},
                              {" 7 ", "", "", "000007"},              {"FT-45", "FT-", "", "000045"},
                              {"X2024/5", "2024/", "", ""},           {"000123", "", "", "000123"}};
  for (const NumberCase& c : cases) {
    const std::optional<std::string> got = journalNumber(c.number, c.prefix, c.suffix);
    EXPECT_EQ(got.value_or(""), c.expected) << c.number << " [" << c.prefix << "][" << c.suffix << "]";
  }
}

// Company with only a VAT number and a small chart: a customers group down to 120101, revenue
// 500101, sales VAT 360101 and bank 160201. The sales folder has its "acquisite/" folder of
// imported files beneath it.
class SalesImportTest : public FelImportTest {
 protected:
  SalesImportTest() {
    setCompany(kCompanyVat, "");
    areas().closeAll();
    addAccounts({{"12    ", "CLIENTI", "1"}, {"1201  ", "CLIENTI ITALIA", "1"}, {"120101", "CLIENTI", "1"},
                 {"500101", "RICAVI", "4"},  {"360101", "IVA SU VENDITE", "2"}, {"160201", "BANCA", "1"}});
    open();
    sales = dir + "/ftel/001/vendite/";
    done = sales + "acquisite/";
    // Making the done folder also makes the sales folder above it.
    fs::create_directories(done);
  }

  // Binary, so the file holds exactly the given bytes. Writing a name that already exists replaces
  // that file, which the re-run and rewrite tests rely on.
  void putSale(const std::string& name, const std::string& bytes) {
    std::ofstream out(sales + name, std::ios::binary);
    out << bytes;
  }

  // Each call builds a fresh SalesImport. Whatever one importer keeps between analyse and import
  // is shared only where a test holds on to a single object.
  SalesImport importer() { return SalesImport(rt, {sales, done, kCompanyVat, "", kYear}); }
  // With payment set, the import also writes a "P " document of the same number and date.
  // PaymentIsWrittenWithTheInvoice checks its rows.
  SalesOptions options(bool payment = false) {
    SalesOptions o;
    o.setup.revenue = "500101";
    o.setup.vatAccount = "360101";
    o.setup.user = "001";
    if (payment) o.setup.paymentAccount = "160201";
    return o;
  }
  SalesAnalysis analyse() { return importer().analyse(FileSelection::invoiceFiles(rt, sales)); }
  // Everything listed imported; the user never stops.
  SalesRun importAll(const SalesOptions& o) {
    // Kept in the member so a test can look at the refused files after the import.
    analysis = analyse();
    return importer().import(analysis.entries, o, [](const std::string&) { return false; });
  }

  // The rows of a sales document as "letter kind code debit credit vatcode vat sub".
  std::vector<std::string> rows(const std::string& number, Date date, const std::string& type = "V ") {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mov");
    // Order 1 is keyed by date text, type and number, the same concatenation as the key built
    // next.
    m.setOrder(1);
    const std::string key = date.dtos() + type + number;
    // The walk starts at the seek position and ends at the first record whose date, CAUS and NDOC
    // no longer make the key, or at end of file.
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      // fieldPos counts from one and get from zero, hence the minus one.
      if (m.get(m.fieldPos("DATA") - 1).asDate().dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      // Empty codes show as "[]", and a blank SCONTO still leaves the trailing space that the
      // expected strings carry.
      out.push_back(m.text("RIGA") + " " + m.text("CONTIP") + " " + trimmed(m.text("CODICE")) + " " +
                    money(m.number("DARE")) + " " + money(m.number("AVERE")) + " [" + trimmed(m.text("ALIQUO")) + "] " +
                    money(m.number("IVA")) + " " + trimmed(m.text("SCONTO")));
    }
    return out;
  }
  // Walks in record order and counts only undeleted register records of type "V".
  int issuedRecords() {
    dbf::WorkArea& f = area("fel");
    int n = 0;
    f.setOrder(0);
    for (f.goTop(); !f.eof(); f.skip(1))
      if (!f.deleted() && f.text("TIPO") == "V") ++n;
    return n;
  }
  // Order 3 is keyed by "C" plus the VAT number padded to eleven characters. An unknown VAT number
  // gives "".
  std::string customerOf(const std::string& vat) {
    dbf::WorkArea& a = area("ana");
    a.setOrder(3);
    return a.seek(txt("C" + padRight(vat, 11)), false, false) && a.found() ? a.text("CODICE") : "";
  }

  // Both paths end in '/', so file names are appended directly.
  std::string sales, done;
  SalesAnalysis analysis;
};

// One form of invoice: its document type code, the XML of its general data (withholding, fund),
// its VAT summaries, its total, the rows after the head, and the head row itself.
struct Shape {
  const char* name;
  std::string type, general, summaries, total;
  std::vector<std::string> expected;  // after the head row
  const char* head;
};

// Shape n is file "..._0000n", document n with progressive "0000n", and all six go through one
// run. Plain: taxable 100 at 22 gives revenue credit 100 with VAT 22, VAT account credit 22 and
// customer head debit 122. Split payment and deferred VAT mark the code "22Y" and "10S". Nature
// N3.1 gives code "51" and no VAT row. The TD04 credit note keeps the same sides with negative
// amounts.
TEST_F(SalesImportTest, JournalRowsOfEveryShapeBalance) {
  const Shape shapes[] = {
      {"plain", "TD01", "", summary("22.00", "100.00", "22.00"), "122.00",
       {"J G 500101 0.00 100.00 [22] 22.00 ", "R G 360101 0.00 22.00 [] 0.00 "}, "A C 000001 122.00 0.00 [] 0.00 "},
      {"split payment", "TD01", "", dueSummary("22.00", "100.00", "22.00", "S"), "122.00",
       {"J G 500101 0.00 100.00 [22Y] 22.00 ", "R G 360101 0.00 22.00 [] 0.00 "}, "A C 000001 122.00 0.00 [] 0.00 "},
      {"deferred", "TD01", "", dueSummary("10.00", "100.00", "10.00", "D"), "110.00",
       {"J G 500101 0.00 100.00 [10S] 10.00 ", "R G 360101 0.00 10.00 [] 0.00 "}, "A C 000001 110.00 0.00 [] 0.00 "},
      {"zero rate", "TD01", "", natureSummary("N3.1", "100.00"), "100.00", {"J G 500101 0.00 100.00 [51] 0.00 "},
       "A C 000001 100.00 0.00 [] 0.00 "},
      {"withholding and fund", "TD01", withholding("208.00", "20.00") + fund("4.00", "40.00", "1000.00", true),
       summary("22.00", "1040.00", "228.80"), "1268.80",
       {"B C 000001 1040.00 208.00 [22] 0.00 1040I", "J G 500101 0.00 1040.00 [22] 228.80 ",
        "R G 360101 0.00 228.80 [] 0.00 "},
       "A C 000001 1268.80 0.00 [*] 0.00 "},
      {"credit note", "TD04", "", summary("22.00", "100.00", "22.00"), "122.00",
       {"J G 500101 0.00 -100.00 [22] -22.00 ", "R G 360101 0.00 -22.00 [] 0.00 "}, "A C 000001 -122.00 0.00 [] 0.00 "}};
  // The counter ties shape n to document zeroPadded(n, 6) in the checks below.
  int n = 0;
  for (const Shape& s : shapes) {
    Issued inv;
    inv.number = std::to_string(++n);
    inv.progressive = "0000" + std::to_string(n);
    inv.type = s.type;
    inv.general = s.general;
    inv.summaries = s.summaries;
    inv.total = s.total;
    putSale("IT80213330584_0000" + std::to_string(n) + ".xml", inv.xml());
  }
  const SalesRun run = importAll(options());
  EXPECT_EQ(run.imported, n);
  EXPECT_EQ(run.notices, std::vector<std::string>{});
  n = 0;
  for (const Shape& s : shapes) {
    std::vector<std::string> want = {s.head};
    want.insert(want.end(), s.expected.begin(), s.expected.end());
    // None of the invoices sets a date, and the rows are found under day(2, 10).
    EXPECT_EQ(rows(zeroPadded(++n, 6), day(2, 10)), want) << s.name;
  }
  // One register record per invoice, and every file moved from the sales folder to the done
  // folder.
  EXPECT_EQ(issuedRecords(), n);
  EXPECT_EQ(filesIn(sales).size(), 0u);
  EXPECT_EQ(filesIn(done).size(), static_cast<size_t>(n));
  areas().closeAll();
  expectSoundBooks();
}

// Withholding and fund of zero, at zero rates. The import must not divide by these rates, and
// still writes the head marked "[*]" and a B row with zero amounts.
TEST_F(SalesImportTest, RatesOfZeroNeverDivide) {
  Issued inv;
  inv.general = withholding("0.00", "0.00") + fund("0.00", "0.00", "", false);
  putSale("IT80213330584_00001.xml", inv.xml());
  const SalesRun run = importAll(options());
  EXPECT_EQ(run.imported, 1);
  EXPECT_EQ(rows("000001", day(2, 10)),
            (std::vector<std::string>{"A C 000001 122.00 0.00 [*] 0.00 ", "B C 000001 0.00 0.00 [22] 0.00 1040I",
                                      "J G 500101 0.00 100.00 [22] 22.00 ", "R G 360101 0.00 22.00 [] 0.00 "}));
  areas().closeAll();
  expectSoundBooks();
}

// The payment document "P " puts the invoice total on the bank's debit, 160201 at 122.00, and on
// the customer's credit, closing the head row of the invoice.
TEST_F(SalesImportTest, PaymentIsWrittenWithTheInvoice) {
  putSale("IT80213330584_00001.xml", Issued().xml());
  const SalesRun run = importAll(options(true));
  EXPECT_EQ(run.imported, 1);
  EXPECT_EQ(rows("000001", day(2, 10), "P "),
            (std::vector<std::string>{"A G 160201 122.00 0.00 [] 0.00 ", "R C 000001 0.00 122.00 [] 0.00 "}));
  areas().closeAll();
  expectSoundBooks();
}

// The register key PROTINV comes from the progressive, unless it is too long or already taken.
// Here a's ten characters are neither cut to "ABCDE" nor stored, and c's "00007" belongs to b, so
// a and c get free keys. Only b keeps its own.
TEST_F(SalesImportTest, OutsideKeyTooLongOrTakenGetsTheNextFreeKey) {
  Issued a, b, c;
  a.progressive = "ABCDEFGHIJ";  // longer than the key
  b.number = "2";
  b.progressive = "00007";
  c.number = "3";
  c.progressive = "00007";  // taken by b
  putSale("IT80213330584_A1.xml", a.xml());
  putSale("IT80213330584_A2.xml", b.xml());
  putSale("IT80213330584_A3.xml", c.xml());
  const SalesRun run = importAll(options());
  EXPECT_EQ(run.imported, 3);
  std::set<std::string> keys;
  dbf::WorkArea& f = area("fel");
  f.setOrder(0);
  // Walks every record in record order; none is deleted here.
  for (f.goTop(); !f.eof(); f.skip(1)) keys.insert(f.text("PROTINV"));
  EXPECT_EQ(keys.size(), 3u) << "every invoice its own key";
  EXPECT_TRUE(keys.count("00007"));
  EXPECT_FALSE(keys.count("ABCDE")) << "never cut";
  // The file kept in the done folder still holds the original progressive, so the key change
  // touches only the register.
  const std::string kept = einvoice::test::readFile(done + "IT80213330584_A1.xml");
  EXPECT_NE(kept.find("<ProgressivoInvio>ABCDEFGHIJ</ProgressivoInvio>"), std::string::npos);
}

// B1 holds two bodies, invoices 1 and 2, and each is imported as its own document. B2 is unclosed
// XML: the analysis refuses it as kUnreadableFile with a detail and it stays in the sales folder,
// while B3 is imported. That makes 3.
TEST_F(SalesImportTest, SeveralBodiesOneByOneAndAnUnreadableFileNamed) {
  Issued first, second;
  second.number = "2";
  second.summaries = summary("10.00", "50.00", "5.00");
  second.total = "55.00";
  putSale("IT80213330584_B1.xml", first.xml({second}));
  putSale("IT80213330584_B2.xml", "<?xml version=\"1.0\"?><p:FatturaElettronica><unclosed>");
  Issued third;
  third.number = "3";
  putSale("IT80213330584_B3.xml", third.xml());
  const SalesRun run = importAll(options());
  ASSERT_EQ(analysis.refused.size(), 1u);
  EXPECT_EQ(analysis.refused[0].fileName, "IT80213330584_B2.xml");
  EXPECT_EQ(analysis.refused[0].reason, kUnreadableFile);
  EXPECT_NE(analysis.refused[0].detail, "");
  EXPECT_EQ(analysis.notices, std::vector<std::string>{});
  EXPECT_EQ(run.imported, 3);
  EXPECT_EQ(rows("000002", day(2, 10)).size(), 3u);
  EXPECT_EQ(issuedRecords(), 3);
  EXPECT_EQ(filesIn(sales), (std::set<std::string>{"IT80213330584_B2.xml"}));
  areas().closeAll();
  expectSoundBooks();
}

// The analysis lists by date, then by number as a value: "9" comes before "10" on the same day,
// which text order would reverse. "11" has the earliest date and "1" the latest, so they come
// first and last.
TEST_F(SalesImportTest, ListSortedByDateAndNumber) {
  const std::pair<const char*, const char*> invoices[] = {
      {"10", "2026-02-10"}, {"9", "2026-02-10"}, {"1", "2026-03-01"}, {"11", "2026-01-05"}};
  int n = 0;
  for (const auto& [number, date] : invoices) {
    Issued i;
    i.number = number;
    i.date = date;
    putSale("IT80213330584_C" + std::to_string(++n) + ".xml", i.xml());
  }
  std::vector<std::string> order;
  for (const SalesEntry& e : analyse().entries) order.push_back(e.number);
  EXPECT_EQ(order, (std::vector<std::string>{"11", "9", "10", "1"}));
}

// After the first import the same file comes back with a metadata file named after it. The
// analysis lists nothing and puts the metadata's identifier 4242 and type "MT" on the register
// record. Both files leave the sales folder.
TEST_F(SalesImportTest, ReRunAndExistingDocument) {
  putSale("IT80213330584_D1.xml", Issued().xml());
  EXPECT_EQ(importAll(options()).imported, 1);
  // The same file again, with its metadata file beside it: not listed; its
  // record gets the metadata.
  putSale("IT80213330584_D1.xml", Issued().xml());
  putSale("IT80213330584_D1_MT_001.xml",
          "<?xml version=\"1.0\"?><MetadatiInvioFile><IdentificativoSdI>4242</IdentificativoSdI>"
          "<NomeFile>IT80213330584_D1.xml</NomeFile></MetadatiInvioFile>");
  const SalesAnalysis again = analyse();
  EXPECT_TRUE(again.entries.empty());
  EXPECT_TRUE(again.metadataAdded);
  dbf::WorkArea& f = area("fel");
  f.setOrder(0);
  f.goTop();
  EXPECT_EQ(trimmed(f.text("PROTSDI")), "4242");
  EXPECT_EQ(f.text("TIPINV"), "MT");
  EXPECT_EQ(filesIn(sales), std::set<std::string>{});
  // A document the journal holds already gets only its register record.
  area("fel").goTop();
  // The record is locked before it is marked deleted, and commit writes the mark.
  ASSERT_TRUE(area("fel").lockRecord(area("fel").recno(), true));
  area("fel").setDeleted(true);
  area("fel").commit();
  putSale("IT80213330584_D1.xml", Issued().xml());
  // The journal already holds document 000001, so nothing counts as imported. The register record
  // is written again, and the journal keeps its three rows with none added.
  EXPECT_EQ(importAll(options()).imported, 0);
  EXPECT_EQ(issuedRecords(), 1);
  EXPECT_EQ(rows("000001", day(2, 10)).size(), 3u);
  areas().closeAll();
  expectSoundBooks();
}

// A buyer's XML, its recipient code, the PERSON letter the new customer must get, and whether a
// split-payment warning is expected.
struct KindCase {
  const char* name;
  std::string buyer, recipient;
  const char* person;
  bool warned;
};

// Five buyers, five new customers, each classified from its buyer data into one PERSON letter. A
// recipient code of six characters gives "A". A fiscal code alone with a company name gives "E",
// and a VAT number with a company name gives "G". A VAT number with a name and surname gives "F",
// and a personal fiscal code alone gives "P". Only the private buyer is marked warned, and the run
// must give exactly one warning.
TEST_F(SalesImportTest, CustomerKinds) {
  const KindCase cases[] = {
      {"public office", "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01879020517</IdCodice></IdFiscaleIVA>"
                        "<CodiceFiscale>80012345678</CodiceFiscale><Anagrafica><Denominazione>COMUNE</Denominazione>"
                        "</Anagrafica>", "UFABCD", "A", false},
      {"body without VAT", "<CodiceFiscale>97735020584</CodiceFiscale><Anagrafica><Denominazione>ASSOCIAZIONE"
                           "</Denominazione></Anagrafica>", "0000000", "E", false},
      {"company", "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>00743110157</IdCodice></IdFiscaleIVA><Anagrafica>"
                  "<Denominazione>SOCIETA</Denominazione></Anagrafica>", "0000000", "G", false},
      {"person with VAT", "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>07643520567</IdCodice></IdFiscaleIVA>"
                          "<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale><Anagrafica><Nome>MARIO</Nome><Cognome>ROSSI"
                          "</Cognome></Anagrafica>", "0000000", "F", false},
      {"private", "<CodiceFiscale>VRDLGU75B02F205A</CodiceFiscale><Anagrafica><Denominazione>LUIGI VERDI"
                  "</Denominazione></Anagrafica>", "0000000", "P", true}};
  int n = 0;
  for (const KindCase& c : cases) {
    Issued i;
    i.number = std::to_string(++n);
    i.buyer = c.buyer;
    i.recipient = c.recipient;
    putSale("IT80213330584_K" + std::to_string(n) + ".xml", i.xml());
  }
  const SalesRun run = importAll(options());
  EXPECT_EQ(run.notices, std::vector<std::string>{});
  ASSERT_EQ(run.newCustomers.size(), 5u);
  EXPECT_EQ(run.splitWarnings.size(), 1u);
  dbf::WorkArea& a = area("ana");
  a.setOrder(1);
  n = 0;
  for (const KindCase& c : cases) {
    // newCustomers follows the order of the cases, because file, invoice number and listing order
    // coincide. Order 1 is sought by "C" plus the customer code.
    ASSERT_TRUE(a.seek(txt("C" + run.newCustomers[static_cast<size_t>(n++)]), false, false) && a.found()) << c.name;
    EXPECT_EQ(a.text("PERSON"), c.person) << c.name;
  }
  areas().closeAll();
  expectSoundBooks();
}

// A long text (a stored file) as its size and an FNV-1a hash of its bytes.
std::string shortened(const std::string& text) {
  // Texts up to 80 characters are compared as they are. Longer ones, such as stored files, become
  // their length and hash, so the compared lines stay short but still differ when any byte does.
  if (text.size() <= 80) return text;
  uint64_t h = 14695981039346656037ull;
  // Each byte is XORed in and then multiplied, with 64-bit wraparound.
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return std::to_string(text.size()) + ":" + std::to_string(h);
}

// Every record of the tables an import writes, field by field, in record
// order, deleted ones marked.
std::vector<std::string> importedRecords(dbf::WorkAreas& areas) {
  std::vector<std::string> out;
  for (const char* alias : {"mov", "fel", "ana"}) {
    // The three tables must be open; find is dereferenced without a check.
    dbf::WorkArea& a = *areas.find(alias);
    // Record order, so the two runs are compared record by record, including where each record
    // landed.
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1)) {
      std::string line = std::string(alias) + (a.deleted() ? " *" : " ");
      for (int f = 0; f < a.fieldCount(); ++f) {
        const Value v = a.get(f);
        // Each field is rendered by its type. Numbers go through shortestDecimal, so equal values
        // give equal text, and a field of any other type is left empty.
        line += "|" + (v.isText()      ? shortened(v.textCopy())
                       : v.isDate()    ? v.asDate().dtos()
                       : v.isNumber()  ? shortestDecimal(v.asNumber())
                       : v.isLogical() ? std::string(v.asLogical() ? "T" : "F")
                                       : std::string());
      }
      out.push_back(line);
    }
  }
  return out;
}

// Entries written together give what they give written one at a time: the
// same rows in the same order (payments numbered one after the other, the
// register's keys past those of the entries before, a sending key used
// twice, one too long), the same refusal for an invoice whose number the
// journal holds on another day (in the middle of a group), the same count,
// notices and files left; the books sound.
TEST_F(SalesImportTest, EntriesWrittenTogetherWriteWhatTheyWriteOneByOne) {
  // Invoice n is dated 2(n - 1) days after 1 February; invoice 40 is in the
  // books already, dated the day before.
  auto dated = [](int days) {
    // Day offset from 1 February of kYear, as "YYYY-MM-DD" cut from the "YYYYMMDD" of dtos. Offset
    // 0 gives kYear-02-01.
    const std::string d = Date::fromYmd(kYear, 2, 1).plusDays(days).dtos();
    return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
  };
  Issued earlier;
  earlier.number = "40";
  // 2 × 39 − 1 = 77 days, one day before the 78 days of batch invoice 40. The journal then holds
  // number 40 on another day, and the batch's invoice 40 must be refused.
  earlier.date = dated(2 * 39 - 1);
  // A progressive outside those the batch uses, so this record takes no batch key.
  earlier.progressive = "90000";
  putSale("IT80213330584_J40.xml", earlier.xml());
  ASSERT_EQ(importAll(options(true)).imported, 1);
  // The tables are closed so their files can be copied. The files of mov, fel and ana are kept
  // under numbered names, and putBack restores this state before each run.
  areas().closeAll();
  const fs::path tables = fs::path(dir);
  const fs::path kept = tables / "kept";
  fs::create_directories(kept);
  auto isImported = [](const fs::path& p) {
    const std::string n = lowerAscii(p.filename().string());
    return n.rfind("mov", 0) == 0 || n.rfind("fel", 0) == 0 || n.rfind("ana", 0) == 0;
  };
  std::vector<fs::path> copied;
  for (const auto& e : fs::recursive_directory_iterator(tables))
    if (e.is_regular_file() && isImported(e.path()) && e.path().parent_path() != kept) copied.push_back(e.path());
  ASSERT_FALSE(copied.empty());
  for (size_t i = 0; i < copied.size(); ++i) fs::copy_file(copied[i], kept / std::to_string(i));
  // More than two full batches plus a partial one, whatever kBatch is.
  const int count = static_cast<int>(2 * SalesImport::kBatch + 7);
  const char* const kBuyers[] = {"01879021002", "01879021010", "01879021028", "01879021036",
                                 "01879021044", "01879021051", "01879021069"};
  auto putAll = [&] {
    fs::remove_all(done);
    fs::create_directories(done);
    for (int n = 1; n <= count; ++n) {
      Issued i;
      i.number = std::to_string(n);
      i.date = dated(2 * (n - 1));
      // Every tenth invoice reuses the previous one's key: n = 10 takes "00009", already taken by
      // invoice 9. Other multiples of 17 get an eight-character key that is too long. Multiples of
      // both, like 170, take the first branch.
      i.progressive = n % 10 == 0 ? zeroPadded(n - 1, 5) : n % 17 == 0 ? "ABCDEFGH" : zeroPadded(n, 5);
      // Seven VAT numbers cycle by n % 7, so customers recur across batches and the later ones
      // find customers an earlier batch created.
      i.buyer = "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + std::string(kBuyers[n % 7]) +
                "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>CLIENTE " + std::to_string(n % 7) +
                "</Denominazione></Anagrafica>";
      putSale("IT80213330584_E" + zeroPadded(n, 3) + ".xml", i.xml());
    }
  };
  // Restores the kept tables, reopens them, empties the done folder and writes every invoice file
  // again. Each run then starts from the same state.
  auto putBack = [&] {
    areas().closeAll();
    for (size_t i = 0; i < copied.size(); ++i)
      fs::copy_file(kept / std::to_string(i), copied[i], fs::copy_options::overwrite_existing);
    open();
    putAll();
  };
  putBack();
  const SalesAnalysis listed = analyse();
  ASSERT_EQ(listed.entries.size(), static_cast<size_t>(count));
  SalesRun single;
  // One entry per import call, each with its own importer; counts and notices are summed for the
  // comparison.
  for (const SalesEntry& e : listed.entries) {
    const SalesRun one = importer().import({e}, options(true), [](const std::string&) { return false; });
    single.imported += one.imported;
    single.notices.insert(single.notices.end(), one.notices.begin(), one.notices.end());
  }
  const std::vector<std::string> oneByOne = importedRecords(areas());
  const std::set<std::string> leftOne = filesIn(sales), doneOne = filesIn(done);
  putBack();
  const SalesRun together = importAll(options(true));
  // Only batch invoice 40 is refused, for the reason set up above.
  EXPECT_EQ(together.imported, count - 1);
  EXPECT_EQ(together.imported, single.imported);
  ASSERT_EQ(together.notices.size(), 1u);
  EXPECT_NE(together.notices[0].find("Fattura n. 40 del file IT80213330584_E040.xml non acquisita"), std::string::npos)
      << together.notices[0];
  EXPECT_EQ(together.notices, single.notices);
  const std::vector<std::string> batched = importedRecords(areas());
  EXPECT_EQ(batched.size(), oneByOne.size());
  // Compared line by line, with the index streamed, so the first differing record is shown.
  for (size_t i = 0; i < std::min(batched.size(), oneByOne.size()); ++i) EXPECT_EQ(batched[i], oneByOne[i]) << i;
  EXPECT_EQ(filesIn(sales), leftOne);
  EXPECT_EQ(filesIn(done), doneOne);
  // The refused invoice's file is the only one left in the sales folder.
  EXPECT_EQ(filesIn(sales), (std::set<std::string>{"IT80213330584_E040.xml"}));
  // Analysed and imported by one importer, the documents its analysis read
  // serving the import: the same again.
  putBack();
  // The same object analyses and imports, so the import can use the documents the analysis already
  // read.
  SalesImport one = importer();
  const SalesAnalysis analysed = one.analyse(FileSelection::invoiceFiles(rt, sales));
  const SalesRun reused = one.import(analysed.entries, options(true), [](const std::string&) { return false; });
  EXPECT_EQ(reused.imported, together.imported);
  EXPECT_EQ(reused.notices, together.notices);
  EXPECT_EQ(importedRecords(areas()), batched);
  EXPECT_EQ(filesIn(sales), leftOne);
  EXPECT_EQ(filesIn(done), doneOne);
  areas().closeAll();
  expectSoundBooks();
}

// New customers written with the group of their invoices are those made
// one invoice at a time: the same codes and records, the same list of new
// customers and warnings; a later invoice of the group takes the customer an
// earlier one creates when its VAT number or, failing that, its fiscal code
// is that customer's; a buyer without a name is refused on its own.
TEST_F(SalesImportTest, NewCustomersWrittenWithTheirGroupAreThoseMadeOneByOne) {
  const char* const kRossi = "RSSMRA80A01H501U";
  const char* const kBianchi = "BNCLRA85B41F205K";
  // Buyer XML with a VAT number, an optional fiscal code and a company name. An empty name leaves
  // the name element empty.
  auto company = [](const std::string& vat, const std::string& cf, const std::string& name) {
    return "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + vat + "</IdCodice></IdFiscaleIVA>" +
           (cf.empty() ? "" : "<CodiceFiscale>" + cf + "</CodiceFiscale>") + "<Anagrafica><Denominazione>" + name +
           "</Denominazione></Anagrafica>";
  };
  const std::string person = "<CodiceFiscale>" + std::string(kBianchi) +
                             "</CodiceFiscale><Anagrafica><Nome>LAURA</Nome><Cognome>BIANCHI</Cognome></Anagrafica>";
  // Invoices 1 and 2 share a VAT number. Invoices 3 and 4 differ in VAT number but share a fiscal
  // code. Invoice 5 has no name and is refused. Invoices 6 and 8 are the same person, and invoice
  // 7 is new. That leaves four new customers and seven invoices imported.
  const std::vector<std::string> buyers = {company("01879021002", "", "CLIENTE A"),
                                           company("01879021002", "", "CLIENTE A"),
                                           company("01879021010", kRossi, "MARIO ROSSI"),
                                           company("01879021028", kRossi, "ROSSI MARIO"),
                                           company("01879021036", "", ""),
                                           person,
                                           company("01879021044", "", "CLIENTE D"),
                                           person};
  areas().closeAll();
  const fs::path tables = fs::path(dir), kept = tables / "kept";
  fs::create_directories(kept);
  std::vector<fs::path> copied;
  // Only the top of the data folder is looked at, unlike the recursive walk of the previous test.
  for (const auto& e : fs::directory_iterator(tables)) {
    const std::string n = lowerAscii(e.path().filename().string());
    if (e.is_regular_file() && (n.rfind("mov", 0) == 0 || n.rfind("fel", 0) == 0 || n.rfind("ana", 0) == 0))
      copied.push_back(e.path());
  }
  ASSERT_FALSE(copied.empty());
  for (size_t i = 0; i < copied.size(); ++i) fs::copy_file(copied[i], kept / std::to_string(i));
  auto putBack = [&] {
    areas().closeAll();
    for (size_t i = 0; i < copied.size(); ++i)
      fs::copy_file(kept / std::to_string(i), copied[i], fs::copy_options::overwrite_existing);
    open();
    fs::remove_all(done);
    fs::create_directories(done);
    for (size_t n = 1; n <= buyers.size(); ++n) {
      Issued i;
      i.number = std::to_string(n);
      i.date = "2026-02-" + zeroPadded(static_cast<long>(n), 2);
      i.progressive = zeroPadded(static_cast<long>(n), 5);
      i.buyer = buyers[n - 1];
      putSale("IT80213330584_C" + zeroPadded(static_cast<long>(n), 3) + ".xml", i.xml());
    }
  };
  putBack();
  const SalesAnalysis listed = analyse();
  ASSERT_EQ(listed.entries.size(), buyers.size());
  SalesRun single;
  for (const SalesEntry& e : listed.entries) {
    const SalesRun one = importer().import({e}, options(), [](const std::string&) { return false; });
    single.imported += one.imported;
    single.notices.insert(single.notices.end(), one.notices.begin(), one.notices.end());
    single.newCustomers.insert(single.newCustomers.end(), one.newCustomers.begin(), one.newCustomers.end());
    single.splitWarnings.insert(single.splitWarnings.end(), one.splitWarnings.begin(), one.splitWarnings.end());
  }
  const std::vector<std::string> oneByOne = importedRecords(areas());
  const std::set<std::string> leftOne = filesIn(sales), doneOne = filesIn(done);
  putBack();
  const SalesRun together = importAll(options());
  EXPECT_EQ(together.imported, static_cast<int>(buyers.size()) - 1);
  EXPECT_EQ(together.imported, single.imported);
  ASSERT_EQ(together.notices.size(), 1u);
  // The one notice names the file of the nameless buyer.
  EXPECT_NE(together.notices[0].find("IT80213330584_C005.xml"), std::string::npos) << together.notices[0];
  EXPECT_EQ(together.notices, single.notices);
  EXPECT_EQ(together.newCustomers.size(), 4u);
  EXPECT_EQ(together.newCustomers, single.newCustomers);
  EXPECT_EQ(together.splitWarnings, single.splitWarnings);
  EXPECT_EQ(importedRecords(areas()), oneByOne);
  EXPECT_EQ(filesIn(sales), leftOne);
  EXPECT_EQ(filesIn(done), doneOne);
  // The invoices of one VAT number, or of one fiscal code, share a customer.
  dbf::WorkArea& m = area("mov");
  std::map<std::string, std::string> customerOfInvoice;
  m.setOrder(0);
  // The head rows "A" map each document number to its customer code. Document 000005 was never
  // written, so it has no entry.
  for (m.goTop(); !m.eof(); m.skip(1))
    if (m.text("RIGA") == "A") customerOfInvoice[trimmed(m.text("NDOC"))] = m.text("CODICE");
  EXPECT_EQ(customerOfInvoice["000001"], customerOfInvoice["000002"]);
  EXPECT_EQ(customerOfInvoice["000003"], customerOfInvoice["000004"]);
  EXPECT_EQ(customerOfInvoice["000006"], customerOfInvoice["000008"]);
  EXPECT_EQ(customerOfInvoice.count("000005"), 0u);
  areas().closeAll();
  expectSoundBooks();
}

// A file rewritten between the analysis and the import is imported as it
// stands then: its journal rows, its stored file and the file in the done
// folder are the new text's.
TEST_F(SalesImportTest, AFileRewrittenAfterTheAnalysisIsImportedAsItStandsThen) {
  // The analysis sees taxable 100. Between the analysis and the import the file is rewritten to
  // taxable 200, VAT 44, total 244, and the import must use that text.
  Issued first, rewritten;
  rewritten.summaries = summary("22.00", "200.00", "44.00");
  rewritten.total = "244.00";
  putSale("IT80213330584_R1.xml", first.xml());
  SalesImport imp = importer();
  const SalesAnalysis a = imp.analyse(FileSelection::invoiceFiles(rt, sales));
  ASSERT_EQ(a.entries.size(), 1u);
  putSale("IT80213330584_R1.xml", rewritten.xml());
  const SalesRun run = imp.import(a.entries, options(), [](const std::string&) { return false; });
  EXPECT_EQ(run.imported, 1);
  EXPECT_EQ(run.notices, std::vector<std::string>{});
  EXPECT_EQ(rows("000001", day(2, 10)),
            (std::vector<std::string>{"A C 000001 244.00 0.00 [] 0.00 ", "J G 500101 0.00 200.00 [22] 44.00 ",
                                      "R G 360101 0.00 44.00 [] 0.00 "}));
  dbf::WorkArea& f = area("fel");
  f.setOrder(0);
  f.goTop();
  ASSERT_FALSE(f.eof());
  // fieldPos counts from one, so the memo field is read one place lower.
  EXPECT_EQ(einvoice::StoredMemo::expand(f.get(f.fieldPos("FILEXML") - 1).textCopy()).value_or(""), rewritten.xml());
  EXPECT_EQ(einvoice::test::readFile(done + "IT80213330584_R1.xml"), rewritten.xml());
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// The menu entry driven as a person does: the list confirmed with every
// invoice marked, the form accepted with F10 (document type, revenue account
// and payment as proposed), the count told.
class SalesScreen : public SalesImportTest {
 protected:
  // The "impfelv" form is registered from the resources so the menu entry can draw it.
  SalesScreen() { rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("impfelv")); }
  // The entry runs with the tables closed. When the scripted keys run out before it ends,
  // InputExhausted is raised and the test fails with the screen as it stands.
  void runEntry() {
    areas().closeAll();
    try {
      call("IMPORTFELV");
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
  }
};

// Two invoices through the menu entry. The keys confirm the list, accept the form and close the
// final message, and both end up in the journal and the done folder.
TEST_F(SalesScreen, TheEntryImportsTheMarkedInvoices) {
  Issued a, b;
  b.number = "2";
  putSale("IT80213330584_S1.xml", a.xml());
  putSale("IT80213330584_S2.xml", b.xml());
  backend->pause(1);          // typed once the analysis is over
  backend->key(key::kF10);    // the list: every invoice marked
  backend->key(key::kF10);    // the form as proposed
  backend->key(key::kEnter);  // "Sono state acquisite 2 fatture di vendita"
  runEntry();
  EXPECT_TRUE(sawText("Selezione fatture da acquisire"));
  EXPECT_TRUE(sawText("Acquisizione fatture elettroniche di vendita"));
  EXPECT_TRUE(sawText("Sono state acquisite 2 fatture di vendita"));
  // runEntry closed the tables; they are reopened to read the rows.
  open();
  EXPECT_EQ(rows("000002", day(2, 10)).size(), 3u);
  EXPECT_EQ(filesIn(done).size(), 2u);
  areas().closeAll();
  expectSoundBooks();
}

// The mass import leaves no wait window drawn however the user leaves it:
// Esc on the list, Esc on the form, the import carried through, and with
// an empty folder No to fetching files or Esc on the choice of files.
TEST_F(SalesScreen, NoWindowIsLeftByTheMassImport) {
  using kob::testing::LongRun;
  Issued a, b;
  b.number = "2";
  putSale("IT80213330584_S1.xml", a.xml());
  putSale("IT80213330584_S2.xml", b.xml());
  areas().closeAll();
  // The runs go in this order, and the order matters. The two Esc runs import nothing, the third
  // imports both files, and that leaves the folder empty for the last two.
  const std::vector<LongRun> runs = {
      {"importazione massiva, Esc sull'elenco",
       [this] {
         backend->pause(1);  // typed once the analysis is over
         backend->key(key::kEsc);
         call("IMPORTFELV");
         EXPECT_EQ(filesIn(done).size(), 0u);
       }},
      {"importazione massiva, Esc sul modulo",
       [this] {
         backend->pause(1);
         backend->keys({key::kF10, key::kEsc});
         call("IMPORTFELV");
         EXPECT_EQ(filesIn(done).size(), 0u);
       }},
      {"importazione massiva",
       [this] {
         backend->pause(1);
         backend->keys({key::kF10, key::kF10, key::kEnter});
         call("IMPORTFELV");
         EXPECT_EQ(filesIn(done).size(), 2u);
       }},
      {"importazione massiva a cartella vuota, No al recupero dei file",
       [this] {
         // "n" answers no to the question about fetching files.
         backend->text("n");  // "Recuperare file telematici fatture di vendita?"
         call("IMPORTFELV");
       }},
      {"importazione massiva a cartella vuota, Esc sulla scelta dei file",
       [this] {
         // Enter opens the choice of files and Esc leaves it; the choice's title must have been
         // shown.
         backend->keys({key::kEnter, key::kEsc});
         call("IMPORTFELV");
         EXPECT_TRUE(sawText("Seleziona fatture"));
       }},
  };
  kob::testing::expectNoWindowLeft(rt, *backend, runs);
  expectSoundBooks();
}

// "12A" is refused by the number rules, so the user is asked whether to stop. Enter takes the
// default No, invoice 13 is imported, and the file of 12A stays in the sales folder.
TEST_F(SalesScreen, ANumberThatKeepsALetterAsksWhetherToStop) {
  Issued a, b;
  a.number = "12A";
  b.number = "13";
  b.date = "2026-02-11";
  putSale("IT80213330584_S1.xml", a.xml());
  putSale("IT80213330584_S2.xml", b.xml());
  backend->pause(1);
  backend->key(key::kF10);    // the list
  backend->key(key::kF10);    // the form
  backend->key(key::kEnter);  // "Si vuole interrompere l'acquisizione?": No (the default)
  backend->key(key::kEnter);  // "Sono state acquisite 1 fatture di vendita"
  runEntry();
  EXPECT_TRUE(sawText("Rilevato numero fattura (12A) incongruente nel file"));
  EXPECT_TRUE(sawText("Sono state acquisite 1 fatture di vendita"));
  EXPECT_EQ(filesIn(sales), std::set<std::string>{"IT80213330584_S1.xml"});
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// The package's entries carry "../../" and "sub/dir/" paths. The selection unpacks them into
// "mem:" under their base names only, and the import then reads from there.
TEST_F(SalesImportTest, ZipEntriesBecomeFilesUnderTheirBaseNameOnly) {
  Issued a, b;
  b.number = "2";
  writeZip(sales + kPackageName, {{"../../IT80213330584_Z1.xml", a.xml()}, {"sub/dir/IT80213330584_Z2.xml", b.xml()}});
  const Selection sel = FileSelection::select(rt, "vendita", sales, done, sales + kPackageName, false);
  ASSERT_EQ(sel.folder, "mem:");
  EXPECT_EQ(sel.files, (std::vector<std::string>{"IT80213330584_Z1.xml", "IT80213330584_Z2.xml"}));
  SalesImport imp(rt, {sel.folder, done, kCompanyVat, "", kYear});
  const SalesAnalysis found = imp.analyse(sel.files);
  const SalesRun run = imp.import(found.entries, options(), [](const std::string&) { return false; });
  EXPECT_EQ(run.imported, 2);
  EXPECT_EQ(filesIn(done), (std::set<std::string>{"IT80213330584_Z1.xml", "IT80213330584_Z2.xml"}));
  // The checks that follow show that neither the climbing path nor the subfolder led to anything
  // written outside the done folder.
  EXPECT_FALSE(fs::exists(dir + "/ftel/IT80213330584_Z1.xml"));
  EXPECT_FALSE(fs::exists(dir + "/IT80213330584_Z1.xml"));
  EXPECT_FALSE(fs::exists(done + "sub"));
  areas().closeAll();
  expectSoundBooks();
}

// The files of a package unpacked into memory are stored in the register
// from their entries' own streams (the header names the package's level, 6,
// where a memo compressed here names the fastest) and read back as the
// files; an entry the package stores uncompressed, and one rewritten after
// the unpacking, are compressed as any file is.
TEST_F(SalesImportTest, APackagesEntriesAreStoredFromTheirOwnStreams) {
  Issued a, b, c;
  b.number = "2";
  b.progressive = "00002";
  c.number = "3";
  c.progressive = "00003";
  const std::string rewritten = b.xml() + "\n";
  writeZip(dir + "/stored.zip", {{"IT80213330584_Z3.xml", c.xml()}}, 0);
  writeZip(dir + "/deflated.zip", {{"IT80213330584_Z1.xml", a.xml()}, {"IT80213330584_Z2.xml", b.xml()}});
  // Both packages go into the same "mem:" folder, so the import sees all three files together.
  ASSERT_TRUE(ZipUnpack::unpack(rt, dir + "/stored.zip", "mem:").opened);
  ASSERT_TRUE(ZipUnpack::unpack(rt, dir + "/deflated.zip", "mem:").opened);
  std::error_code ec;
  ASSERT_TRUE(rt.service<files::FileSystem>().writeAll("mem:IT80213330584_Z2.xml", rewritten, ec));
  SalesImport imp(rt, {"mem:", done, kCompanyVat, "", kYear});
  const SalesAnalysis found = imp.analyse(FileSelection::invoiceFiles(rt, "mem:"));
  ASSERT_EQ(found.entries.size(), 3u);
  EXPECT_EQ(imp.import(found.entries, options(), [](const std::string&) { return false; }).imported, 3);
  const std::map<std::string, std::string> files = {{"IT80213330584_Z1.xml", a.xml()},
                                                    {"IT80213330584_Z2.xml", rewritten},
                                                    {"IT80213330584_Z3.xml", c.xml()}};
  std::map<std::string, std::string> memos;
  dbf::WorkArea& fel = area("fel");
  fel.setOrder(0);
  // Register record keyed by its trimmed file name, holding its stored memo.
  for (fel.goTop(); !fel.eof(); fel.skip(1)) memos[trimmed(fel.text("NOMEFILE"))] = fel.text("FILEXML");
  ASSERT_EQ(memos.size(), 3u);
  for (const auto& [name, bytes] : files) {
    EXPECT_EQ(einvoice::StoredMemo::expand(memos[name]).value_or("?"), bytes) << name;
    EXPECT_EQ(einvoice::test::readFile(done + name), bytes) << name;
  }
  EXPECT_EQ(memos["IT80213330584_Z1.xml"].substr(0, 2), "\x78\x9C");
  // Z1's memo differs from what compress makes of the same text, so it was taken from the
  // package's stream. The expansions above still match.
  EXPECT_NE(memos["IT80213330584_Z1.xml"], einvoice::StoredMemo::compress(a.xml()));
  // The rewritten entry and the uncompressed one are compressed here, byte for byte as compress
  // does.
  EXPECT_EQ(memos["IT80213330584_Z2.xml"], einvoice::StoredMemo::compress(rewritten));
  EXPECT_EQ(memos["IT80213330584_Z3.xml"], einvoice::StoredMemo::compress(c.xml()));
  // The unpacked files are gone from "mem:" once imported.
  EXPECT_TRUE(rt.service<files::FileSystem>().list("mem:", "*.xml").empty());
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// Two workstations, two real processes, importing the same folder at once:
// each invoice is registered once, in the journal and in the register.
TEST_F(SalesImportTest, TwoProcessesImportingTheSameFolderRegisterEachInvoiceOnce) {
  constexpr int kInvoices = 6;
  for (int n = 1; n <= kInvoices; ++n) {
    Issued i;
    i.number = std::to_string(n);
    i.progressive = zeroPadded(n, 5);
    putSale("IT80213330584_W" + std::to_string(n) + ".xml", i.xml());
  }
  // The municipalities' table is there, as in every company folder: its
  // making at the first look-up is not what the two workstations try here.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));
  // Each child writes a byte to ready once its tables are open, then blocks reading go. The parent
  // writes to go only after both have reported, so both imports start together.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    // Each child is a copy of the test process with the fixture already set up.
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Stays 4 when an exception ends the child, 3 when a pipe fails, and becomes 0 only after
      // the import ran.
      int code = 4;
      try {
        areas().closeAll();
        open();
        rt.service<data::LockPause>().setRealTime(true);
        char c = 'r';
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
        importAll(options(true));
        areas().closeAll();
        code = 0;
      } catch (const std::exception& e) {
        fprintf(stderr, "workstation: %s\n", e.what());
      }
      // _exit ends the child without destructors or atexit handlers, so the fixture's teardown
      // runs only in the parent.
      _exit(code);
    }
  }
  char c;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
  const char both[2] = {'g', 'g'};
  // Both bytes in one write; each child reads one.
  ASSERT_EQ(write(go[1], both, 2), 2);
  for (pid_t p : children) {
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  areas().closeAll();
  open();
  // Six register records and three journal rows per invoice: no invoice written twice.
  EXPECT_EQ(issuedRecords(), kInvoices);
  for (int n = 1; n <= kInvoices; ++n) {
    EXPECT_EQ(rows(zeroPadded(n, 6), day(2, 10)).size(), 3u) << n;
  }
  int payments = 0;
  dbf::WorkArea& m = area("mov");
  m.setOrder(0);
  // One undeleted payment head row per invoice, so no payment was written twice either.
  for (m.goTop(); !m.eof(); m.skip(1))
    if (!m.deleted() && m.text("CAUS") == "P " && m.text("RIGA") == "A") ++payments;
  EXPECT_EQ(payments, kInvoices);
  // The customer both met first is made once.
  int customers = 0;
  dbf::WorkArea& a = area("ana");
  a.setOrder(0);
  for (a.goTop(); !a.eof(); a.skip(1))
    if (!a.deleted() && a.text("TIPO") == "C") ++customers;
  // Every invoice has the Issued default buyer, so both processes met the same new customer, and
  // it was made once.
  EXPECT_EQ(customers, 1);
  EXPECT_EQ(filesIn(sales), std::set<std::string>{});
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// With the warehouse on, the same write holds the warehouse rows: head,
// description and goods rows per line, the VAT total; a credit note negative.
TEST_F(SalesImportTest, WarehouseRowsWithTheInvoice) {
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7" "fel\xA7mag")}));
  Issued plain, credit;
  credit.number = "2";
  credit.type = "TD04";
  putSale("IT80213330584_M1.xml", plain.xml());
  putSale("IT80213330584_M2.xml", credit.xml());
  SalesOptions o = options();
  // With the warehouse on, the same import also writes the table "mag".
  o.setup.warehouse = true;
  EXPECT_EQ(importAll(o).imported, 2);
  std::vector<std::string> rows;
  dbf::WorkArea& m = area("mag");
  m.setOrder(0);
  for (m.goTop(); !m.eof(); m.skip(1))
    rows.push_back(m.text("NDOC") + " " + m.text("RIGA") + " " + m.text("CONTIP") + " " + trimmed(m.text("CODICE")) + " " +
                   money(m.number("DARE")) + " " + money(m.number("AVERE")) + " " + money(m.number("IVA")) + " " +
                   trimmed(m.text("DESCR")) + " " + m.text("NDOCX"));
  // Per document: the customer head, a description row "RIGA", the goods row, and the VAT row
  // whose DESCR names the customer. NDOCX repeats the number. The credit note's amounts are
  // negative with the same sides.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "000001 A C 000001 122.00 0.00 0.00  000001", "000001 J D  0.00 0.00 0.00 RIGA 000001",
                      "000001 J G 500101 0.00 100.00 22.00  000001", "000001 R G 360101 0.00 22.00 0.00 C000001 000001",
                      "000002 A C 000001 -122.00 0.00 0.00  000002", "000002 J D  0.00 0.00 0.00 RIGA 000002",
                      "000002 J G 500101 0.00 -100.00 -22.00  000002",
                      "000002 R G 360101 0.00 -22.00 0.00 C000001 000002"}));
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// A file whose name is already in the register is given to that register
// record only when it is that record's invoice; through the menu entry, as
// a person runs it.
class RegisteredName : public SalesScreen {
 protected:
  // V 000002 of 10/02/2026 to CLIENTE UNO, registered with its file.
  void registerSecond() {
    // Invoice 2 with progressive "00002" is imported under kName through the menu entry. Clearing
    // the snapshots afterwards means later sawText calls see only later screens.
    Issued second;
    second.number = "2";
    second.progressive = "00002";
    putSale(kName, second.xml());
    backend->pause(1);  // typed once the analysis is over
    backend->key(key::kF10);
    backend->key(key::kF10);
    backend->key(key::kEnter);
    runEntry();
    ASSERT_TRUE(sawText("Sono state acquisite 1 fatture di vendita"));
    backend->snapshots.clear();
  }
  // Reads the first register record's stored file, the only record there. The optional is
  // dereferenced, so a record without a file fails here.
  std::string storedFile() {
    open();
    dbf::WorkArea& f = area("fel");
    f.setOrder(0);
    f.goTop();
    const std::string stored = *einvoice::FelRegister::storedFile(f);
    areas().closeAll();
    return stored;
  }
  static constexpr const char* kName = "IT80213330584_00002.xml";
};

struct NameCase {
  const char* name;
  const char* number;
  const char* date;
  const char* buyerVat;
  bool package;
  const char* said;  // what differs, as the summary says it
};

// For each case a different invoice arrives under the registered name, loose or in a package. The
// run refuses it and names the fields that differ from V 000002. Neither the data tree nor the
// stored file changes. Both files are removed before the next case.
TEST_F(RegisteredName, AnotherInvoiceUnderTheSameNameIsRefusedAndNothingChanges) {
  registerSecond();
  const std::string stored = storedFile();
  const NameCase cases[] = {
      {"another invoice", "999", "2026-06-30", "01879020517", false, "diversi: numero, data"},
      {"another customer", "2", "2026-02-10", "00743110157", false, "diversi: cliente"},
      {"another day", "2", "2026-02-11", "01879020517", false, "diversi: data"},
      {"in a package", "999", "2026-06-30", "00743110157", true, "diversi: numero, data, cliente"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    Issued other;
    other.number = c.number;
    other.date = c.date;
    other.buyer = "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + std::string(c.buyerVat) +
                  "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>ALTRO</Denominazione></Anagrafica>";
    if (c.package) writeZip(sales + kPackageName, {{kName, other.xml()}});
    else putSale(kName, other.xml());
    const auto before = kob::testing::treeDigest(dir);
    backend->pause(1);
    // Only the summary's key: the one file is refused, so no list or form is shown.
    backend->key(key::kEnter);  // the closing summary
    runEntry();
    EXPECT_TRUE(sawText("File non acquisiti: 1"));
    EXPECT_TRUE(sawText(kName));
    EXPECT_TRUE(sawText(c.said)) << backend->snapshots.back().dumpText();
    EXPECT_TRUE(sawText("V 000002 del 10/02/2026"));
    EXPECT_TRUE(sawText(c.package ? "non viene eliminato" : "restano nella cartella"));
    // Every scripted key was used, so no further box was waiting for input.
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_EQ(kob::testing::treeDigest(dir), before) << "the data root changed";
    EXPECT_EQ(storedFile(), stored);
    fs::remove(sales + kName);
    fs::remove(sales + kPackageName);
    backend->snapshots.clear();
  }
  // The program goes on: the same invoice again is given to its record.
  putSale(kName, [] {
    Issued same;
    same.number = "2";
    same.progressive = "00002";
    return same.xml();
  }());
  backend->pause(1);
  backend->key(key::kEnter);
  runEntry();
  EXPECT_TRUE(sawText("File uniti alle fatture gi\xC3\xA0 nel registro: 1"));
  EXPECT_TRUE(sawText(std::string(kName) + " al documento V 000002 del 10/02/2026"));
  EXPECT_EQ(filesIn(sales), std::set<std::string>{});
  areas().closeAll();
  expectSoundBooks();
}

// A number fits when one of its groups of digits has the journal number's value. "V/2" gives 2,
// "FT-45/2026" has 45 among its groups, and "2026/000123" has 123. "999" and "12" never give 2,
// and an empty text on either side never fits.
TEST(SalesMatchNumber, GroupsOfDigits) {
  EXPECT_TRUE(SalesMatch::numberFits("V/2", "000002"));
  EXPECT_TRUE(SalesMatch::numberFits("FT-45/2026", "000045"));
  EXPECT_TRUE(SalesMatch::numberFits("2026/000123", "000123"));
  EXPECT_FALSE(SalesMatch::numberFits("999", "000002"));
  EXPECT_FALSE(SalesMatch::numberFits("12", "000002"));
  EXPECT_FALSE(SalesMatch::numberFits("", "000002"));
  EXPECT_FALSE(SalesMatch::numberFits("2", ""));
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// A package of many bad files: one box at the end, counts per reason and the
// first few named; Esc stops the run; nothing stored changes.
TEST_F(SalesScreen, TenThousandBadFilesGiveOneSummaryAndEscStops) {
  // Ten thousand entries of non-XML text, all refused as unreadable.
  constexpr int kBad = 10000;
  std::vector<std::pair<std::string, std::string>> entries;
  for (int n = 1; n <= kBad; ++n) entries.push_back({"IT80213330584_" + zeroPadded(n, 5) + ".xml", "<<< non xml"});
  writeZip(sales + kPackageName, entries);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));  // made at its first opening, as in every company
  areas().closeAll();
  const auto before = kob::testing::treeDigest(dir);
  backend->pause(1);
  backend->key(key::kEnter);  // the one summary
  runEntry();
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("File non acquisiti: 10000"));
  EXPECT_TRUE(sawText(std::string(kUnreadableFile) + ": 10000"));
  EXPECT_TRUE(sawText("IT80213330584_00001.xml"));
  // 10000 refused, three named and the other 9997 counted.
  EXPECT_TRUE(sawText("... e altri 9997"));
  EXPECT_TRUE(sawText("non viene eliminato"));
  EXPECT_EQ(kob::testing::treeDigest(dir), before);
  // Esc while the package is read: one box, nothing unpacked or changed.
  backend->snapshots.clear();
  backend->key(key::kEsc);
  backend->pause(1);
  backend->key(key::kEnter);
  runEntry();
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("interrotta dall'utente"));
  // Stopping leaves nothing unpacked in "mem:".
  EXPECT_TRUE(rt.service<files::FileSystem>().list("mem:", "*.xml").empty());
  EXPECT_EQ(kob::testing::treeDigest(dir), before);
}

TEST_F(SalesImportTest, AStoppedAnalysisSaysHowFarItWent) {
  for (int n = 1; n <= 5; ++n) putSale("IT80213330584_E" + std::to_string(n) + ".xml", "<<< non xml");
  int asked = 0;
  const std::vector<std::string> files = FileSelection::invoiceFiles(rt, sales);
  // The stop callback is asked before each file and says stop on its third call. Two files are
  // examined and both are refused as unreadable.
  const SalesAnalysis a = importer().analyse(files, [&] { return ++asked > 2; });
  EXPECT_TRUE(a.stopped);
  EXPECT_EQ(a.examined, 2u);
  EXPECT_EQ(a.refused.size(), 2u);
  // Summary built from the analysis alone, with no run and the number of files listed. It reports
  // 2 of the 5, and all five files stay.
  const std::string text = SalesSummary::text({&a, nullptr, files.size(), ""});
  EXPECT_NE(text.find("Analisi interrotta dall'utente: esaminati 2 file su 5"), std::string::npos) << text;
  EXPECT_EQ(filesIn(sales).size(), 5u);
}

}  // namespace
}  // namespace kob::felimport::test
