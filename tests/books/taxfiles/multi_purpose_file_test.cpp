// The multi-purpose communication over the companies' journals: the file
// read back by the independent checker, the VAT-inclusive row, the status
// of a company with nothing to say, and a later company's failing version
// test leaving no file and every status as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "books/company/company_module.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/util/register.h"
#include "tests/support/run_program.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"
#include "books/taxfiles/mp_summary.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"
#include "record_checker.h"
#include "taxfiles_fixture.h"

namespace kob::taxfiles::test {
namespace {

// One journal row for rows(): letter goes to RIGA, party (kind letter plus code, such as
// "C000001") to DESCR, number to NDOC, code to ALIQUO, and the three amounts to DARE, AVERE and
// IVA.
struct VatRow {
  const char* letter;
  const char* party;
  const char* number;
  const char* code;
  double dare, avere, iva;
  // Rows that leave this out are "FV" invoices, so a test names a causal only when it differs, as
  // the eighth initializer.
  const char* causal = "FV";
};

// Three companies under the one person in charge ROSSI, each with the same two parties and a VAT
// record whose status starts at "P". Alfa gets three documents, gamma one and beta none, so the
// tests can check which companies a run reads and marks.
class MultiPurposeFileTest : public TaxFilesTest {
 protected:
  // The company functions and the CFPRODUTTORE setting are set up before SetUp, which enters the
  // companies through them.
  MultiPurposeFileTest() {
    company::registerCompany(rt);
    rt.settings().others["CFPRODUTTORE"] = txt("99999999999");
  }
  // The order matters: the spool folder and the studio record come first, then the companies, then
  // each company's tables, then the journals. The last step makes alfa the current company again.
  void SetUp() override {
    std::filesystem::create_directories(dir + "/dati/spool");
    enter("alfa.001", "001", "studio");
    // The studio record's CODFIS is the intermediary's fiscal code that MpIdentityTest spoils to
    // see the run refused.
    append("studio", {{"CODFIS", txt("RSSMRA70A01H501S")}, {"TIPO", txt("10")}});
    // Every batch of appends ends by closing the areas, so the next enter starts with nothing
    // open.
    areas().closeAll();
    company("alfa.001", "001", "ROSSI", "01234567897", "");
    company("beta.002", "002", "ROSSI", "11111111115", "");
    company("gamma.003", "003", "ROSSI", "22222222220", "");
    // Each company gets the same entries: tabe A/102, client C000001 in IT, supplier F000002 in SM
    // with a non-Italian VAT number, and a 2026 VAT record.
    for (const auto& [folder, code] : std::vector<std::pair<std::string, const char*>>{
             {"alfa.001", "001"}, {"beta.002", "002"}, {"gamma.003", "003"}}) {
      enter(folder, code, "tabe\xA7" "ana\xA7iva");
      append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("102")}, {"FILLER", txt("  S")}});
      append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("CLIENTE")},
                     {"NAZION", txt("IT")}, {"PARIVA", txt("05555555555")}, {"COMIVA", txt("0")}});
      append("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000002")}, {"RAGSOC", txt("FORNITORE SM")},
                     {"NAZION", txt("SM")}, {"PARIVA", txt("SM123")}, {"COMIVA", txt("0")}});
      // PRONTA_COR is what status() reads back: "P" before any run. The tests expect "T" after a
      // final run over documents, "N" for a company without any, and "P" left as it was otherwise.
      append("iva", {{"ANNO", txt("2026")}, {"PRONTA_COR", txt("P")}});
      areas().closeAll();
    }
    // Document 000001 is a sale of 100 with 22 VAT on code 22. Document 000002 is a single row of
    // 122 on code "122" with no VAT amount, the VAT-inclusive row the first test expects split as
    // 100 + 22. Document 000003 is a purchase from the SM supplier.
    rows("alfa.001", "001", {{"J", "C000001", "000001", "22", 0, 100, 22},
                             {"J", "C000001", "000002", "122", 122, 0, 0},
                             {"I", "F000002", "000003", "22", 50, 0, 11}});
    // Beta gets no rows, which makes it the company with nothing to say.
    rows("gamma.003", "003", {{"J", "C000001", "000001", "22", 0, 300, 66}});
    back("alfa.001", "001");
  }
  // Appends one mov record per row, all dated 5 March 2026 with CDOC "V". It closes the areas but
  // leaves the company entered, so callers restore alfa with back().
  void rows(const std::string& folder, const char* code, const std::vector<VatRow>& vat) {
    enter(folder, code, "mov");
    for (const VatRow& r : vat)
      append("mov", {{"DATA", Value::date(Date::fromYmd(2026, 3, 5))}, {"CAUS", txt(r.causal)}, {"CDOC", txt("V")},
                     {"NDOC", txt(r.number)}, {"RIGA", txt(r.letter)}, {"DESCR", txt(r.party)},
                     {"ALIQUO", txt(r.code)}, {"DARE", num(r.dare)}, {"AVERE", num(r.avere)}, {"IVA", num(r.iva)}});
    areas().closeAll();
  }
  // The status is the PRONTA_COR field of the company's first iva record.
  std::string status(const std::string& folder, const char* code) {
    return firstRecordField(folder, code, "iva", "PRONTA_COR");
  }
  // Every run writes the same file name for ROSSI. `final` decides whether the companies' statuses
  // are marked: true gives "T"/"N", false leaves "P".
  TaxFileResult write(bool final) {
    MpRequest r;
    r.fileName = "NSP27ROSSI";
    r.responsible = "ROSSI";
    r.final = final;
    return writeMultiPurposeFile(rt, r);
  }
  // The written file is read from dati/ivatel under the test directory.
  std::string file() { return readFile(dir + "/dati/ivatel/NSP27ROSSI"); }
};

TEST_F(MultiPurposeFileTest, TheCompaniesOfThePersonInChargeMakeOneFile) {
  // The version tests pass for every company here. Later tests set failingCompany to make one
  // company's check fail.
  passVersionTests();
  const TaxFileResult out = write(true);
  ASSERT_TRUE(out.ok()) << out.message;
  // Beta has no documents, so it is not among the processed companies.
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "gamma.003"}));
  const std::string f = file();
  // checkTaxFile returns the complaints of the independent checker over the "BCDE" records; an
  // empty list means it accepts the file.
  EXPECT_EQ(checkTaxFile(f, "BCDE"), std::vector<std::string>{});
  std::string types;
  // Each record is kRecordWidth characters and starts with its type letter. Alfa and gamma each
  // give B, D and E between the one A and the one Z, so the types read "ABDEBDEZ", eight records.
  for (size_t i = 0; i < f.size() / kRecordWidth; ++i) types += f[i * kRecordWidth];
  EXPECT_EQ(types, "ABDEBDEZ");
  // Alfa: FE and SE present; the VAT-inclusive row as 100.00 and 22.00.
  const std::string b = f.substr(kRecordWidth, kRecordWidth);
  // Characters 120 to 127 of alfa's B record; the same field GeneraPolivB('10000001') fills at
  // SubStr position 121.
  EXPECT_EQ(b.substr(120, 8), "10000001");
  const std::string d = f.substr(2 * kRecordWidth, kRecordWidth);
  // The 122 row on code "122" comes out as two fields of the D record: FE002010 with 100 and
  // FE002011 with 22. The failure message shows the fields after the 89-character head.
  EXPECT_NE(d.find("FE002010             100FE002011              22"), std::string::npos) << d.substr(89, 300);
  EXPECT_EQ(d.find("SE0"), std::string::npos);
  const std::string e = f.substr(3 * kRecordWidth, kRecordWidth);
  // The E record's first field after the head counts alfa's two FV invoices.
  EXPECT_EQ(e.substr(89, 24), "TA004001               2");
  EXPECT_EQ(status("alfa.001", "001"), "T");
  // Beta was not processed, yet a final run still gives it "N".
  EXPECT_EQ(status("beta.002", "002"), "N");
  EXPECT_EQ(status("gamma.003", "003"), "T");
}

// Not invoices: the month's daily cash receipts (VX) and the self-invoice
// of a reverse-charge purchase, issued to the company's own VAT number
// (VR), whatever their parties' settings; a document left out only by its
// party's setting is named in the summary.
TEST_F(MultiPurposeFileTest, ReceiptsAndSelfInvoicesAreNoInvoicesAndPartySettingsAreSaid) {
  passVersionTests();
  // Adds two clients to alfa. C000008 carries alfa's own VAT number 01234567897, the one the
  // company was made with. C000009 has COMIVA "7", a party setting that leaves its documents out.
  enter("alfa.001", "001", "ana");
  append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000008")}, {"RAGSOC", txt("LA DITTA STESSA")},
                 {"NAZION", txt("IT")}, {"PARIVA", txt("01234567897")}, {"COMIVA", txt("0")}});
  append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000009")}, {"RAGSOC", txt("CLIENTE ESCLUSO")},
                 {"NAZION", txt("IT")}, {"PARIVA", txt("06666666666")}, {"COMIVA", txt("7")}});
  areas().closeAll();
  // These three documents come after the three from SetUp: a VX receipt of 1000/220, a VR
  // self-invoice of 500/110 to the company's own VAT number, and an FV invoice of 700/154 to the
  // excluded client.
  rows("alfa.001", "001", {{"J", "C000001", "000003", "22", 0, 1000, 220, "VX"},
                           {"J", "C000008", "000004", "22", 0, 500, 110, "VR"},
                           {"J", "C000009", "000005", "22", 0, 700, 154}});
  back("alfa.001", "001");
  // A request without `final`, so no status is marked. The MpFileResult also carries the summary
  // lines checked below.
  const MpFileResult out = [&] {
    MpRequest r;
    r.fileName = "NSP27ROSSI";
    r.responsible = "ROSSI";
    return writeMultiPurposeFile(rt, r);
  }();
  ASSERT_TRUE(out.ok()) << out.message;
  const std::string f = file();
  EXPECT_EQ(checkTaxFile(f, "BCDE"), std::vector<std::string>{});
  // Skips the first D record's 89-character positional head and keeps the fields that follow.
  const std::string fields = f.substr(2 * kRecordWidth + 89, kRecordWidth - 90);  // after the positional head
  // A field holding the receipt's 1000 would show it right-aligned after spaces; its absence, like
  // that of the company's own VAT number, shows VX and VR were not written.
  EXPECT_EQ(fields.find("            1000"), std::string::npos) << fields.substr(0, 400);
  EXPECT_EQ(fields.find("01234567897"), std::string::npos) << fields.substr(0, 400);
  // The count stays 2: 000005 is left out by its party's setting, and VX and VR count as no
  // invoices.
  EXPECT_EQ(f.substr(3 * kRecordWidth + 89, 24), "TA004001               2");  // the two FV invoices only
  std::string summary;
  for (const std::string& l : out.summary) summary += l + "\n";
  // The excluded invoice appears under its own heading with causal, number, date and the party's
  // VAT number. The VX receipt, left out for its kind and not by its party, is not named.
  EXPECT_NE(summary.find("Documenti esclusi soltanto per l'impostazione dell'anagrafica"), std::string::npos) << summary;
  EXPECT_NE(summary.find("FV000005 05/03/2026 06666666666"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("VX000003"), std::string::npos) << summary;
}

// A run that is not final writes the file but leaves every status "P".
TEST_F(MultiPurposeFileTest, ARunThatIsNotFinalLeavesThemReady) {
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

TEST_F(MultiPurposeFileTest, ASecondCompanysFailingVersionTestLeavesNoFileAndEveryStatus) {
  passVersionTests();
  // Beta comes after alfa, so the work done for alfa must be undone by beta's failure.
  failingCompany = "002";
  const TaxFileResult out = write(true);
  EXPECT_FALSE(out.ok());
  // The refusal names the failing company, and neither the file nor any status is left behind.
  EXPECT_NE(out.message.find("beta.002"), std::string::npos) << out.message;
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/NSP27ROSSI"));
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("beta.002", "002"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

TEST_F(MultiPurposeFileTest, AKindOfSendingAboveZeroNeedsItsProtocolAndTheCurrentCompany) {
  passVersionTests();
  MpRequest r;
  // Kind "3" is refused outright. Kind "1" is refused until a protocol and sub-number are given;
  // accepting it sets currentOnly.
  r.kind = "3";
  EXPECT_NE(checkKindOfSending(r), "");
  r.kind = "1";
  EXPECT_NE(checkKindOfSending(r), "");
  // The protocol is 17 characters and the sub-number 6.
  r.protocol = "12345678901234567";
  r.subNumber = "000001";
  EXPECT_EQ(checkKindOfSending(r), "");
  EXPECT_TRUE(r.currentOnly);
  r.fileName = "NSP27ROSSI";
  r.final = true;
  const TaxFileResult out = writeMultiPurposeFile(rt, r);
  ASSERT_TRUE(out.ok()) << out.message;
  // With currentOnly only alfa, the current company, is read, so gamma keeps "P".
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001"}));
  // The 26 characters after the B record's head end with the 17-character protocol and the
  // 6-character sub-number.
  EXPECT_EQ(file().substr(kRecordWidth + 89, 26), "01012345678901234567000001");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

// The kept table of a company after a run: one record per document in its
// place, the flags, and the totals record.
TEST_F(MultiPurposeFileTest, EachCompanyKeepsItsCommunicationOnceTheFileIsWritten) {
  // After a run, each company's nsp table keeps one record per document plus a totals record whose
  // CODCDR is "0000AA".
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  enter("alfa.001", "001", "nsp");
  dbf::WorkArea* nsp = areas().find("nsp");
  // Order 1 gives the places in the order compared below; places join CODCDR, USER and NDOC.
  nsp->setOrder(1);
  std::vector<std::string> places;
  std::string totals;
  for (nsp->goTop(); !nsp->eof(); nsp->skip(1)) {
    if (nsp->text("CODCDR") == "0000AA") totals = trimmed(nsp->text("DESCR"));
    else places.push_back(nsp->text("CODCDR") + nsp->text("USER") + " " + nsp->text("NDOC"));
  }
  back("alfa.001", "001");
  // Alfa's two sales take FE positions 001 and 002 of module 0001; the SM purchase takes SE 001.
  EXPECT_EQ(places, (std::vector<std::string>{"0001FE001 000001", "0001FE002 000002", "0001SE001 000003"}));
  // The totals record's DESCR starts with the same 10000001 as the B field, followed by the
  // document count 2.
  EXPECT_EQ(totals, "10000001,2,0,0,0,0,0,");
  // A second run, with one more invoice, replaces it in place.
  rows("alfa.001", "001", {{"J", "C000001", "000004", "22", 0, 10, 2.2}});
  ASSERT_TRUE(write(false).ok());
  enter("alfa.001", "001", "nsp");
  size_t live = 0;
  std::string again;
  dbf::WorkArea* kept = areas().find("nsp");
  // Order 0 walks the records in their physical order, so recno at the end tells how far the table
  // reaches.
  kept->setOrder(0);
  for (kept->goTop(); !kept->eof(); kept->skip(1)) {
    ++live;
    if (kept->text("CODCDR") == "0000AA") again = trimmed(kept->text("DESCR"));
  }
  // Past the last of five records the record number is 6. So the four earlier records were
  // rewritten in place, and only the new document's record was added.
  const uint32_t end = kept->recno();
  back("alfa.001", "001");
  EXPECT_EQ(live, 5u);
  EXPECT_EQ(end, 6u) << "the records are reused, the table grows by the new one only";
  // The document count in the totals goes from 2 to 3.
  EXPECT_EQ(again, "10000001,3,0,0,0,0,0,");
}

// A document gone from the journal leaves the kept table: its records move
// up, the one left over is deleted.
TEST_F(MultiPurposeFileTest, AKeptCommunicationShrinksWithItsJournal) {
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  // Changing RIGA of 000001 to "X" takes it off the journal's document rows, so the rerun has one
  // document fewer.
  change("alfa.001", "001", "mov", [](dbf::WorkArea& a) { return a.text("NDOC") == "000001"; }, "RIGA", "X");
  ASSERT_TRUE(write(false).ok());
  enter("alfa.001", "001", "nsp");
  dbf::WorkArea* nsp = areas().find("nsp");
  nsp->setOrder(0);
  std::vector<std::string> live;
  size_t deleted = 0;
  // Walks every record number, deleted ones included, since a deleted record is skipped by
  // eof-driven walks only when the deleted setting hides them.
  for (uint32_t r = 1; r <= nsp->table().recCount(); ++r) {
    ASSERT_TRUE(nsp->goTo(r));
    if (nsp->deleted()) ++deleted;
    else live.push_back(nsp->text("CODCDR") + " " + nsp->text("NDOC"));
  }
  back("alfa.001", "001");
  // 000002 and 000003 move up one place, the totals record follows them, and the fourth record is
  // marked deleted.
  EXPECT_EQ(live, (std::vector<std::string>{"0001FE 000002", "0001SE 000003", "0000AA       "}));
  EXPECT_EQ(deleted, 1u);
}

// The records of a table file, without its header (whose change stamp a
// write renews).
std::string recordsOf(const std::string& table) {
  // A table file shorter than ten bytes has no header length to read, so it gives no records.
  if (table.size() < 10) return {};
  // Bytes 8 and 9 hold the dBase header length, low byte first; bytes 0x61 and 0x01 give 0x161 =
  // 353. std::min keeps a length past the end from throwing in substr.
  const size_t header = static_cast<unsigned char>(table[8]) | static_cast<size_t>(static_cast<unsigned char>(table[9])) << 8;
  return table.substr(std::min(header, table.size()));
}

TEST_F(MultiPurposeFileTest, ARepeatWritesOnlyTheKeptRecordsThatDiffer) {
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  const std::string path = companyPath("alfa.001") + "/nsp001.dbf";
  // The first run's bytes, header included, are the reference the reruns are compared with.
  const std::string first = readFile(path);
  ASSERT_FALSE(recordsOf(first).empty());
  ASSERT_TRUE(write(false).ok());
  // The whole file, header stamp included, is unchanged, so a run that finds nothing to change
  // does not write at all.
  EXPECT_EQ(readFile(path), first) << "a repeat over the same journal writes nothing";
  // A text and an amount changed behind the program's back come back as the
  // journal says, and nothing else changes.
  change("alfa.001", "001", "nsp", [](dbf::WorkArea& a) { return a.text("NDOC") == "000001"; }, "DESCR", "ALTRO");
  enter("alfa.001", "001", "nsp");
  dbf::WorkArea* nsp = areas().find("nsp");
  // Record 2 is locked before writing its DARE and unlocked once committed, as the table needs for
  // a direct put.
  ASSERT_TRUE(nsp->lockRecord(2, true));
  nsp->goTo(2);
  // put takes a zero-based field index while fieldPos counts from 1.
  nsp->put(nsp->fieldPos("DARE") - 1, num(1.5));
  ASSERT_TRUE(nsp->commit());
  ASSERT_TRUE(nsp->unlock(0));
  back("alfa.001", "001");
  // Checks that the tampering really reached the file before the rerun is expected to undo it.
  ASSERT_NE(recordsOf(readFile(path)), recordsOf(first));
  ASSERT_TRUE(write(false).ok());
  // Only the records are compared, since the rewrite renews the header's change stamp.
  EXPECT_EQ(recordsOf(readFile(path)), recordsOf(first));
}

// The documents of a journal whose rows stand in no order: by date, type
// and number, a document's rows summed wherever they stand.
TEST_F(MultiPurposeFileTest, TheJournalsDocumentsComeInDateTypeAndNumberOrder) {
  struct Row {
    int year, month, day;
    const char *causal, *number, *letter, *party;
    double dare, avere, iva;
  };
  // Five rows in no order. The two rows of FV 000002 stand apart and must be summed: 100 + 1 =
  // 101.00 and 22 + 0.22 = 22.22.
  const Row journal[] = {{2026, 4, 2, "FV", "000002", "J", "C000001", 0, 100, 22},
                         {2026, 1, 15, "FV", "000009", "J", "C000001", 0, 10, 2.2},
                         {2026, 4, 2, "FA", "000001", "I", "F000002", 50, 0, 11},
                         {2026, 4, 2, "FV", "000002", "J", "C000001", 0, 1, 0.22},
                         {2025, 12, 31, "FV", "000001", "J", "C000001", 0, 5, 1.1}};
  enter("beta.002", "002", "mov");
  for (const Row& r : journal)
    append("mov", {{"DATA", Value::date(Date::fromYmd(r.year, r.month, r.day))}, {"CAUS", txt(r.causal)},
                   {"NDOC", txt(r.number)}, {"RIGA", txt(r.letter)}, {"DESCR", txt(r.party)}, {"ALIQUO", txt("22")},
                   {"DARE", num(r.dare)}, {"AVERE", num(r.avere)}, {"IVA", num(r.iva)}});
  // mpJournalDocuments reads the tables open in the current areas, so beta's are entered first.
  enter("beta.002", "002", "tabe\xA7" "ana\xA7mov");
  const std::vector<MpDocument> docs = mpJournalDocuments(rt);
  back("alfa.001", "001");
  std::vector<std::string> seen;
  for (const MpDocument& d : docs)
    seen.push_back(d.date.dtos() + " " + d.causal + " " + d.number + " " + std::to_string(d.amount().count()) + " " +
                   std::to_string(d.iva.count()));
  // Amounts are counted in cents: 5 gives 500 and 101.00 gives 10100. On 2 April the FA purchase
  // comes before the FV sale.
  EXPECT_EQ(seen, (std::vector<std::string>{"20251231 FV 000001 500 110", "20260115 FV 000009 1000 220",
                                            "20260402 FA 000001 5000 1100", "20260402 FV 000002 10100 2222"}));
}

// Every field of a document, in one line.
std::string allOf(const MpDocument& d) {
  // A mismatch in any field then shows as one differing line.
  return d.date.dtos() + "|" + d.causal + "|" + d.number + "|" + (d.sale ? "V" : "A") + "|" + d.partyKind + "|" +
         d.party + "|" + d.comiva + "|" + d.vat + "|" + d.fiscal + "|" + d.country + "|" + d.name + "|" + d.sconto +
         "|" + std::to_string(d.dare.count()) + "|" + std::to_string(d.avere.count()) + "|" +
         std::to_string(d.iva.count());
}

// The journal's documents placed where they are made are those of the
// journal placed after: the same documents, quadri, modules and positions
// in the same order, and the same left out by their party's setting.
TEST_F(MultiPurposeFileTest, TheJournalPlacedInPlaceIsTheJournalPlacedAfter) {
  enter("beta.002", "002", "ana");
  const struct {
    const char *code, *comiva, *country;
  } parties[] = {{"C000003", "7", "IT"}, {"C000004", "8", "IT"}, {"C000005", "2", "IT"},
                 {"F000006", "3", "IT"}, {"F000007", "0", "IT"}, {"F000008", "4", "IT"}};
  // Each party code's first letter becomes TIPO and the rest CODICE. Its last digit completes the
  // VAT number, so C000003 gets 07777777773.
  for (const auto& p : parties)
    append("ana", {{"TIPO", txt(std::string(1, p.code[0]))}, {"CODICE", txt(p.code + 1)},
                   {"RAGSOC", txt(std::string("CONTROPARTE CON UN NOME LUNGO ") + p.code)}, {"NAZION", txt(p.country)},
                   {"PARIVA", txt("0777777777" + std::string(1, p.code[6]))}, {"COMIVA", txt(p.comiva)}});
  areas().closeAll();
  const char* partyOf[] = {"C000001", "F000002", "C000003", "C000004", "C000005", "F000006", "F000007", "F000008"};
  std::vector<std::string> numbers;
  // All 60 numbers are built before any pointer is taken, so the c_str pointers the rows keep stay
  // valid.
  for (int i = 0; i < 60; ++i) numbers.push_back(std::to_string(1000 + i));
  std::vector<VatRow> vat;
  // Sixty documents cycle over eight parties. Whenever i % 7 == 3 the amount is negative, -40 - i
  // (i = 3 gives -43), standing for credit notes.
  for (int i = 0; i < 60; ++i) {
    const char* party = partyOf[i % 8];
    const bool sale = party[0] == 'C';
    const double amount = i % 7 == 3 ? -40.0 - i : 100.0 + i;  // some credit notes
    vat.push_back({sale ? "J" : "I", party, numbers[static_cast<size_t>(i)].c_str(), "22", sale ? 0 : amount,
                   sale ? amount : 0, amount * 0.22, sale ? "FV" : "FA"});
  }
  rows("beta.002", "002", vat);
  enter("beta.002", "002", "tabe\xA7" "ana\xA7mov");
  std::vector<MpDocument> docs = mpJournalDocuments(rt);
  // The left-out list is taken before docs is moved into the placing.
  const std::vector<MpDocument> leftOutAfter = mpLeftOutByParty(docs);
  const std::vector<MpPlaced> after = placeDocumentsInPlaceOrder(std::move(docs));
  // The one blank document checks that mpJournalPlaced replaces the list instead of appending to
  // it.
  std::vector<MpDocument> leftOut = {MpDocument{}};  // replaced, not added to
  const std::vector<MpPlaced> placed = mpJournalPlaced(rt, leftOut);
  back("alfa.001", "001");
  ASSERT_EQ(placed.size(), after.size());
  // Makes sure the documents fill more than one module, so module breaks are compared too.
  EXPECT_GT(after.back().module, 1);
  std::set<std::string> quadri;
  for (size_t i = 0; i < placed.size(); ++i) {
    quadri.insert(after[i].quadro);
    EXPECT_EQ(std::tie(placed[i].quadro, placed[i].module, placed[i].position, placed[i].flags),
              std::tie(after[i].quadro, after[i].module, after[i].position, after[i].flags))
        << i;
    EXPECT_EQ(allOf(placed[i].doc), allOf(after[i].doc)) << i;
  }
  // The mix of parties and credit notes reaches six quadri.
  EXPECT_EQ(quadri, (std::set<std::string>{"FE", "FN", "FR", "NE", "NR", "SE"}));
  ASSERT_EQ(leftOut.size(), leftOutAfter.size());
  // At least three documents are left out by their parties' COMIVA settings, so that path is
  // compared too.
  EXPECT_GE(leftOut.size(), 3u);
  for (size_t i = 0; i < leftOut.size(); ++i) EXPECT_EQ(allOf(leftOut[i]), allOf(leftOutAfter[i])) << i;
}

// A party is the first live record of its kind and code, whether the
// parties are read whole (no more of them than journal rows) or searched
// one by one (more of them), also in the run over the companies, which
// opens the parties without their index and opens them again with it to
// search them.
TEST_F(MultiPurposeFileTest, APartyIsTheFirstLiveRecordOfItsCode) {
  passVersionTests();
  // With the deleted setting on, deleted party records are hidden from the areas, and the run must
  // still pick the first live one.
  rt.settings().deleted = true;
  // Filler 0 keeps the parties no more than the journal rows, so they are read whole. Filler 40
  // makes them more, so they are searched one by one.
  for (const int filler : {0, 40}) {
    SCOPED_TRACE(filler);
    enter("beta.002", "002", "*ana\xA7mov");
    dbf::WorkArea& ana = *areas().find("ana");
    // Earlier runs' records of the code go first.
    for (uint32_t r = 1; r <= ana.table().recCount(); ++r) {
      ana.goTo(r);
      if (ana.text("CODICE") == "000005") ana.setDeleted(true);
    }
    ASSERT_TRUE(ana.commit());
    // The first new record is CANCELLATO, deleted at once. The first live one is PRIMO, and
    // SECONDO repeats the code after it.
    append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000005")}, {"RAGSOC", txt("CANCELLATO")}, {"NAZION", txt("IT")},
                   {"PARIVA", txt("09999999999")}});
    ana.setDeleted(true);
    ASSERT_TRUE(ana.commit());
    append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000005")}, {"RAGSOC", txt("PRIMO")}, {"NAZION", txt("IT")},
                   {"PARIVA", txt("06666666666")}});
    append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000005")}, {"RAGSOC", txt("SECONDO")}, {"NAZION", txt("IT")},
                   {"PARIVA", txt("07777777777")}});
    for (int i = 0; i < filler; ++i)
      append("ana", {{"TIPO", txt("C")}, {"CODICE", txt(std::to_string(100000 + i))}, {"RAGSOC", txt("ALTRO")}});
    // Eight journal rows with causal GI keep the journal longer than the parties when filler is 0:
    // 5 party records against 9 rows.
    if (filler == 0)
      for (int i = 0; i < 8; ++i)
        append("mov", {{"DATA", Value::date(Date::fromYmd(2026, 2, 1))}, {"CAUS", txt("GI")}, {"RIGA", txt("D")}});
    // Filler 40 dates this invoice 5 February and filler 0 dates it 1 February. So the second pass
    // reads both passes' 000007 invoices, the new one last.
    append("mov", {{"DATA", Value::date(Date::fromYmd(2026, 2, 1 + filler / 10))}, {"CAUS", txt("FV")},
                   {"NDOC", txt("000007")}, {"RIGA", txt("J")}, {"DESCR", txt("C000005")}, {"ALIQUO", txt("22")},
                   {"AVERE", num(100)}, {"IVA", num(22)}});
    // Confirms that each pass takes the intended branch: parties whole for filler 0, searched for
    // filler 40.
    EXPECT_EQ(filler == 0, ana.table().recCount() <= areas().find("mov")->table().recCount());
    enter("beta.002", "002", "tabe\xA7" "ana\xA7mov");
    const std::vector<MpDocument> docs = mpJournalDocuments(rt);
    back("alfa.001", "001");
    ASSERT_EQ(docs.size(), filler == 0 ? 1u : 2u);
    // The name and VAT number come from PRIMO, neither the deleted record before it nor SECONDO
    // after it.
    EXPECT_EQ(docs.back().name, "PRIMO");
    EXPECT_EQ(trimmed(docs.back().vat), "06666666666");
    MpRequest r;
    r.fileName = "NSP27ROSSI";
    r.responsible = "ROSSI";
    const MpFileResult out = writeMultiPurposeFile(rt, r);
    ASSERT_TRUE(out.ok()) << out.message;
    // The run over all companies reopens the parties for itself; beta's summary line for FV000007
    // must also show PRIMO.
    const auto beta = std::find(out.summary.begin(), out.summary.end(), "Azienda: beta.002");
    ASSERT_NE(beta, out.summary.end());
    const auto line = std::find_if(beta, out.summary.end(), [](const std::string& l) { return l.find("FV000007") != std::string::npos; });
    ASSERT_NE(line, out.summary.end());
    EXPECT_NE(line->find("06666666666      PRIMO"), std::string::npos) << *line;
  }
}

TEST_F(MultiPurposeFileTest, AFailedRunKeepsNothing) {
  passVersionTests();
  // Gamma fails after alfa's kept table was written, and that table must be gone afterwards.
  failingCompany = "003";
  EXPECT_FALSE(write(true).ok());
  EXPECT_FALSE(std::filesystem::exists(companyPath("alfa.001") + "/nsp001.dbf"));
}

class MultiPurposePrintTest : public MultiPurposeFileTest {
 protected:
  MultiPurposePrintTest() {
    report::registerReportFunctions(rt);
    // The layout tables are packed once for every test of this suite, since the string is static.
    static const std::string container =
        data::test::tablesContainer({"nspbann", "nspfrnt", "nspqfe", "nspqfr", "nspqne", "nspqnr", "nspqta", "riepcds"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
};

TEST_F(MultiPurposePrintTest, TheFormNeedsTheGenerationFirst) {
  // The Enter key answers the message box that PRG594 raises.
  backend->key(key::kEnter);
  call("PRG594");
  EXPECT_TRUE(sawText("Eseguire prima la generazione del file telematico"));
}

TEST_F(MultiPurposePrintTest, TheKeptCommunicationPrintsIntoOnePdf) {
  // The test needs qpdf and pdftotext found in the path.
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  // The background folder exists but is empty, which brings up the missing-images message and the
  // PDF is still made.
  std::filesystem::create_directories(dir + "/dati/spool/nsp2013");
  // The pause lets the printing finish before the queued keys answer its prompts.
  backend->pause(60000);
  backend->key(key::kEnter);
  backend->key(key::kEnter);
  call("PRG594");
  EXPECT_TRUE(sawText("Immagini di sfondo non trovate"));
  const std::string pdf = companyPath("alfa.001") + "/nsp_001_2026.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = checkedPdfText(pdf);
  EXPECT_NE(text.find("COMUNICAZIONE POLIVALENTE - OPERAZIONI RILEVANTI AI FINI IVA - ANNO 2026"), std::string::npos) << text;
  EXPECT_NE(text.find("QUADRO FE"), std::string::npos) << text;
  // Document 000002's FE line shows its split amounts, 100,00 and 22,00, in the module 0001
  // printout.
  EXPECT_NE(text.find("Mod. 0001 FE002 05555555555   05/03/2026 000002   100,00   22,00"), std::string::npos) << text;
  EXPECT_NE(text.find("100,00"), std::string::npos) << text;
  // Alfa has no FR document, so no FR page is printed.
  EXPECT_EQ(text.find("QUADRO FR"), std::string::npos) << text;
  EXPECT_NE(text.find("QUADRO TA"), std::string::npos) << text;
  EXPECT_NE(text.find("documenti riepilogativi"), std::string::npos) << text;
  EXPECT_NE(text.find("2 / 0"), std::string::npos) << text;
}

// The summary printed after the file is written, on the device chosen: a
// page per company, each document with its amounts to the cent and flags,
// the legend at the end.
TEST_F(MultiPurposePrintTest, TheGenerationPrintsItsSummaryAfterTheFile) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  passVersionTests();
  // Adds invoice 000004 of 1234.56/271.60 to check thousands and cents in the printed summary.
  rows("alfa.001", "001", {{"J", "C000001", "000004", "22", 0, 1234.56, 271.6}});
  back("alfa.001", "001");
  util::registerUtilFunctions(rt);
  forms::registerFormEngine(rt);
  // PRG591 uses the teliva2 form, which the catalog must hold before the call.
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("teliva2"));
  backend->key(key::kF10);    // the proposed person in charge and file
  backend->key(key::kEnter);  // the companies processed
  backend->key(key::kDown);
  backend->key(key::kEnter);  // the summary as a PDF
  backend->pause(60000);
  backend->key(key::kEnter);  // the file made
  call("PRG591");
  EXPECT_TRUE(sawText("alfa.001"));
  ASSERT_TRUE(std::filesystem::exists(dir + "/dati/ivatel/NSP27ROSSI"));
  std::string pdf;
  // The PDF's name is not fixed, so it is taken as the first .pdf found in the test directory.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".pdf") pdf = e.path().string();
  ASSERT_FALSE(pdf.empty());
  const std::string text = checkedPdfText(pdf);
  EXPECT_NE(text.find("Nuovo spesometro 2026"), std::string::npos) << text;
  EXPECT_NE(text.find("Rif.mod. N. e data documento P.IVA/Cod.Fisc. Cliente/Fornitore"), std::string::npos) << text;
  EXPECT_NE(text.find("Azienda: alfa.001"), std::string::npos) << text;
  EXPECT_NE(text.find("0001FE001 FV000001 05/03/2026 05555555555"), std::string::npos) << text;
  EXPECT_NE(text.find("0001SE001 FV000003 05/03/2026 SM123"), std::string::npos) << text;
  EXPECT_NE(text.find("1.234,56    271,60"), std::string::npos) << text;
  EXPECT_NE(text.find("100,00     22,00"), std::string::npos) << text;
  EXPECT_NE(text.find("Azienda: gamma.003"), std::string::npos) << text;
  EXPECT_NE(text.find("300,00     66,00"), std::string::npos) << text;
  const size_t alfa = text.find("Azienda: alfa.001"), gamma = text.find("Azienda: gamma.003");
  ASSERT_LT(alfa, gamma);
  // A form feed between the two companies' headings puts gamma on a page of its own.
  EXPECT_NE(text.substr(alfa, gamma - alfa).find('\f'), std::string::npos) << "gamma on a page of its own";
  EXPECT_NE(text.find("(*)Flags = (D)oc.riepilog. - (I)VA non esposta - (A)utofattura"), std::string::npos) << text;
  EXPECT_NE(text.find("Pag. : 2"), std::string::npos) << text;
}

// A summary line under the columns of the layout's header.
TEST(MpSummary, ALineFillsTheColumnsOfTheHeader) {
  MpPlaced p;
  // Module 2 and position 7 give "0002FE007": the module in four digits, the quadro, the position
  // in three.
  p.doc.date = Date::fromYmd(2026, 3, 5);
  p.doc.causal = "FV";
  p.doc.number = "000004";
  p.doc.fiscal = "RSSMRA70A01H501S";
  // The name is padded to 40 characters: 11 letters plus 29 spaces.
  p.doc.name = "MARIO ROSSI";
  p.doc.sconto = "NONESP";
  // Cents::whole takes a count of cents, so 123456 prints as 1.234,56.
  p.doc.avere = Cents::whole(123456);
  p.doc.iva = Cents::whole(27160);
  p.quadro = "FE";
  p.module = 2;
  p.position = 7;
  p.flags = " I   ";
  const std::string line = mpSummaryLine(p);
  EXPECT_EQ(line, "0002FE007 FV000004 05/03/2026 RSSMRA70A01H501S MARIO ROSSI" + std::string(29, ' ') + " NONESP" +
                      "      1.234,56    271,60  I   ");
  const std::string header =
      "Rif.mod.  N. e data documento P.IVA/Cod.Fisc.  Cliente/Fornitore                                  Imponibile   "
      "Imposta Flags(*)";
  // Each amount ends in the same column as its heading, so the printed columns line up under the
  // header.
  EXPECT_EQ(line.find("1.234,56") + 8, header.find("Imponibile") + 10);
  EXPECT_EQ(line.find("271,60") + 6, header.find("Imposta") + 7);
  // The company's lines are its heading, the document lines and one blank line.
  EXPECT_EQ(mpSummaryLines("alfa.001", {p}), (std::vector<std::string>{"Azienda: alfa.001", line, ""}));
}

// Lines at the edges of their columns: texts cut or padded, the VAT number
// before the fiscal code, wide numbers and amounts that push the columns
// along, negative amounts, an empty date; and the line of a document left
// out, with its setting's first character.
TEST(MpSummary, LinesKeepTheirColumnsAtTheEdges) {
  // Each case gives a document and the line it must print, both as a placed document and as a
  // document left out.
  struct Case {
    const char* what;
    int module, position;
    const char *quadro, *flags, *causal, *number, *vat, *fiscal, *name, *sconto, *comiva;
    Date date;
    int64_t dare, avere, iva;
    std::string line, leftOut;
  };
  const std::string name45 = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJKLMNO";
  // Module 12345 is wider than four digits and pushes the rest along. The VAT number is trimmed
  // and preferred to the fiscal code, the name is cut to 40, the number is cut to six digits, and
  // the left-out line ends with the "7" of comiva "72".
  const Case cases[] = {
      {"negative, cut", 12345, 1234, "FR", "DIAR ", "V", "1234567", "  IT01234567890  ", "RSSMRA70A01H501S",
       name45.c_str(), "", "72", Date::fromYmd(2025, 12, 31), -123456789, 0, -5,
       "12345FR1234 V 123456 31/12/2025 IT01234567890    " + name45.substr(0, 40) + "        -1.234.567,89" +
           "     -0,05 DIAR ",
       "Escluso    V 123456 31/12/2025 IT01234567890    " + name45.substr(0, 40) + "        -1.234.567,89" +
           "     -0,05 7"},
      {"wide amounts, no date", 0, 0, "NE", "", "", "", "", "  ", "", "ABCDEFGH", "", Date(), 12345678901234, 0,
       1234567890,
       "0000NE000 " + std::string(8, ' ') + " " + Date().format("dd/mm/yyyy") + " " + std::string(57, ' ') +
           " ABCDEF123.456.789.012,3412.345.678,90 ",
       "Escluso    " + std::string(8, ' ') + " " + Date().format("dd/mm/yyyy") + " " + std::string(57, ' ') +
           " ABCDEF123.456.789.012,3412.345.678,90  "},
      {"fiscal code, both sides", 7, 12, "FE", " I", "FV", "42", "", "RSSMRA70A01H501S", "ROSSI", "NONESP", "",
       Date::fromYmd(2026, 1, 2), 100050, 99, 0,
       "0007FE012 FV42     02/01/2026 RSSMRA70A01H501S ROSSI" + std::string(35, ' ') + " NONESP" +
           "      1.001,49      0,00  I",
       "Escluso    FV42     02/01/2026 RSSMRA70A01H501S ROSSI" + std::string(35, ' ') + " NONESP" +
           "      1.001,49      0,00  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MpPlaced p;
    MpDocument& d = p.doc;
    d.date = c.date;
    d.causal = c.causal;
    d.number = c.number;
    d.vat = c.vat;
    d.fiscal = c.fiscal;
    d.name = c.name;
    d.sconto = c.sconto;
    d.comiva = c.comiva;
    d.dare = Cents::whole(c.dare);
    d.avere = Cents::whole(c.avere);
    d.iva = Cents::whole(c.iva);
    p.quadro = c.quadro;
    p.module = c.module;
    p.position = c.position;
    p.flags = c.flags;
    EXPECT_EQ(mpSummaryLine(p), c.line);
    // Given the document also as left out, the lines are: heading, its placed line, an unchecked
    // line, its left-out line and the closing blank.
    const std::vector<std::string> lines = mpSummaryLines("beta.002", {p}, {d});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], c.line);
    EXPECT_EQ(lines[3], c.leftOut);
    EXPECT_EQ(lines[4], "");
  }
}

// The steps by name on the current company: what they collect, and no
// status changed by them.
TEST_F(MultiPurposeFileTest, TheStepsByNameCollectTheCurrentCompany) {
  passVersionTests();
  // Each step is registered under its name before it is called from an expression.
  for (std::string_view n : {names::kFlussoPoliv, names::kTenutaCor, names::kGeneraPolivD, names::kGeneraPolivB,
                             names::kGeneraPolivE, names::kGeneraPolivZ, names::kPreparaRec, names::kScriviRecB,
                             names::kScriviRecM, names::kScriviRecV})
    EXPECT_TRUE(rt.functions().find(n)) << n;
  enter("alfa.001", "001", "tabe\xA7" "ana\xA7mov");
  EXPECT_TRUE(ok("TENUTACOR"));
  // GeneraPolivD fills n with its count of documents and returns an array of records: here one
  // record, kRecordWidth characters long.
  const Value d = eval("(n := 0, a := GeneraPolivD(@n), {Len(a), n, Len(a[1])})");
  ASSERT_TRUE(d.isArray());
  EXPECT_EQ(d.asArray()->items[0].asNumber(), 1);
  EXPECT_EQ(d.asArray()->items[1].asNumber(), 1);
  EXPECT_EQ(d.asArray()->items[2].asNumber(), static_cast<double>(kRecordWidth));
  // SubStr counts from 1, so 121 is the offset 120 checked in the first test.
  EXPECT_EQ(eval("SubStr(GeneraPolivB('10000001'), 121, 8)").textCopy(), "10000001");
  EXPECT_EQ(eval("SubStr(GeneraPolivE(), 90, 24)").textCopy(), "TA004001               2");
  EXPECT_EQ(eval("SubStr(GeneraPolivZ(3, 2), 16, 36)").textCopy(), "000000002000000000000000003000000002");
  // FlussoPoliv returns the processed companies as text and fills r with alfa's B, D and E
  // records.
  const Value flow = eval("(r := {}, n := 0, {FlussoPoliv(@r, @n), Len(r), n})");
  ASSERT_TRUE(flow.isArray());
  EXPECT_EQ(flow.asArray()->items[0].textCopy(), "alfa.001\xA7");
  EXPECT_EQ(flow.asArray()->items[1].asNumber(), 3);  // B, D, E
  EXPECT_EQ(flow.asArray()->items[2].asNumber(), 1);
  areas().closeAll();
  // Steps called one by one do not mark the company; only a final run does.
  EXPECT_EQ(status("alfa.001", "001"), "P");
}

TEST_F(MultiPurposeFileTest, FlussoPolivEndsWithTheVersionTestsMessage) {
  passVersionTests();
  failingCompany = "001";
  // The Enter key closes the version message that FlussoPoliv shows before returning empty text.
  backend->key(key::kEnter);
  EXPECT_EQ(eval("(r := {}, n := 0, FlussoPoliv(@r, @n))").textCopy(), "");
  EXPECT_TRUE(sawText("Versione degli archivi non corretta nell'azienda alfa.001"));
}

TEST_F(MultiPurposeFileTest, PreparaRecGivesTheFieldsOfAKeptDocument) {
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  // After a run, PreparaRec returns the kept FE002 document's fields, each 24 characters: the
  // first holds the client's VAT number and the fourth its amount of 100.
  const std::string fields = eval("PreparaRec('FE', 'FE002')").textCopy();
  ASSERT_EQ(fields.size(), 5 * 24u);
  EXPECT_EQ(fields.substr(0, 24), "FE002001" + std::string("05555555555") + std::string(5, ' '));
  EXPECT_EQ(fields.substr(72, 24), "FE002010             100");
}

}  // namespace
}  // namespace kob::taxfiles::test

namespace kob::taxfiles::test {
namespace {

// One identity spoilt: the sender's record or a setting of alfa.001;
// `named` is what the refusal says ("" for the valid run).
struct MpCase {
  const char* label;
  // "" leaves everything valid; "studio" spoils the sender's record.
  const char* where;  // "studio" or a setting ("A002")
  const char* field;
  const char* value;
  const char* named;
};

// Runs the same checks once for each MpCase listed below.
class MpIdentityTest : public MultiPurposeFileTest, public ::testing::WithParamInterface<MpCase> {};

TEST_P(MpIdentityTest, AWrongIdentityIsRefusedBeforeAnythingIsWritten) {
  const MpCase& c = GetParam();
  passVersionTests();
  // The studio change hits every studio record; a setting change alters only alfa's entry under
  // that code.
  if (std::string(c.where) == "studio")
    change("alfa.001", "001", "studio", [](dbf::WorkArea&) { return true; }, c.field, c.value);
  else if (*c.where)
    setting("alfa.001", "001", c.where, c.field, c.value);
  // The sender record called by name: made only with a valid sender, else
  // "" and the refusal told with the sender's field named.
  backend->key(key::kEnter);
  const std::string a = eval("GENERARECA('NSP00')").textCopy();
  if (std::string(c.where) == "studio") {
    EXPECT_EQ(a, "") << c.label;
    EXPECT_TRUE(sawText(c.named)) << c.label;
  } else {
    ASSERT_EQ(a.size(), 1900u) << c.label;
    // A valid sender record starts with "A", carries NSP00 at offset 15 and the intermediary's
    // fiscal code at offset 22.
    EXPECT_EQ(a.substr(0, 1) + a.substr(15, 5) + a.substr(20, 2) + a.substr(22, 16), "ANSP0010RSSMRA70A01H501S");
  }
  // Drops any unused key, so the run below starts with no queued keys.
  backend->clearScript();
  const TaxFileResult out = write(true);
  // The valid case checks that the whole file passes the checker and stops there.
  if (!*c.named) {
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(checkTaxFile(file(), "BCDE"), std::vector<std::string>{});
    return;
  }
  EXPECT_FALSE(out.ok()) << c.label;
  EXPECT_NE(out.message.find(c.named), std::string::npos) << c.label << ": " << out.message;
  // A refusal leaves no file, and both processed companies keep "P".
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/NSP27ROSSI")) << c.label;
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

// Each refusal names the spoiled identity with the exact wrong value. The company's refusals are
// prefixed with "Azienda alfa.001".
INSTANTIATE_TEST_SUITE_P(
    Cases, MpIdentityTest,
    ::testing::Values(MpCase{"valid", "", "", "", ""},
                      MpCase{"no intermediary", "studio", "CODFIS", "",
                             "Codice fiscale dell'intermediario (Dati intermediario) mancante"},
                      MpCase{"invalid intermediary", "studio", "CODFIS", "ABC123",
                             "Codice fiscale dell'intermediario (Dati intermediario) non valido: \"ABC123\""},
                      MpCase{"company fiscal code", "A002", "FILLER", "ABCDEFGHIJK",
                             "Azienda alfa.001: Codice fiscale dell'azienda (Anagrafica azienda) non valido: \"ABCDEFGHIJK\""},
                      MpCase{"VAT number", "A002", "DESCR", "01234567890",
                             "Azienda alfa.001: Partita IVA dell'azienda (Anagrafica azienda) non valida: \"01234567890\""}));

}  // namespace
}  // namespace kob::taxfiles::test
