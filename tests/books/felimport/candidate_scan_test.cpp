// The candidates of the purchases folder: the shared received files and
// hand-made cases (another recipient, already registered this year or last
// year, next year's invoice, unreadable files, prefixed names, ".XML",
// signed files in DER and base64, the 2-byte fake .p7m, metadata files),
// asserting the list, what was said and the files left on disk; then a
// package of another company and one of this company through IMPORTFELA's
// gathering.
#include <gtest/gtest.h>

#include <algorithm>

#include "books/felimport/candidate_scan.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/purchase_import.h"
#include "platform/core/text.h"
#include "tests/books/felimport/felimport_fixture.h"

namespace kob::felimport::test {
namespace {

// Stored as entry A002 by the constructor. Invoices are matched against these codes as their
// recipient.
constexpr const char* kCompanyVat = "80213330584";
constexpr const char* kCompanyCf = "03533590174";

// This metadata names file 004 and carries SdI id 4711. The test expects both on 004's entry.
const char* const kSdiMeta004 =
    "<?xml version=\"1.0\"?><ns2:FileMetadati xmlns:ns2=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\">"
    "<IdentificativoSdI>4711</IdentificativoSdI><NomeFile>IT05979361218_004.xml</NomeFile></ns2:FileMetadati>";
// This metadata has no namespace prefix and belongs to REG, a registered duplicate. It is erased
// together with that file.
const char* const kSdiMetaReg =
    "<?xml version=\"1.0\"?><FileMetadati><IdentificativoSdI>12</IdentificativoSdI>"
    "<NomeFile>IT05979361218_REG.xml</NomeFile></FileMetadati>";

// Every test starts with this company's VAT number and fiscal code.
class Candidates : public FelImportTest {
 protected:
  Candidates() { setCompany(kCompanyVat, kCompanyCf); }

  // An "A" entry of the register named `name`.
  void registerName(const std::string& name) {
    dbf::WorkArea& fel = area("fel");
    ASSERT_TRUE(fel.append(false));
    fel.put(fel.fieldPos("TIPO") - 1, txt("A"));
    fel.put(fel.fieldPos("PROTINV") - 1, txt("00077"));
    fel.put(fel.fieldPos("NOMEFILE") - 1, txt(name));
    fel.commit();
    fel.unlock(fel.recno());
  }
  // Last year's register holding `name`, open as oldfel.
  void lastYearHolds(const std::string& name) {
    registerName(name);
    ASSERT_TRUE(areas().closeAll());
    fs::create_directory(fs::path(dir) / "old");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string().rfind("fel", 0) == 0)
        fs::rename(e.path(), fs::path(dir) / "old" / e.path().filename());
    open();
    std::string oldTable;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(dir) / "old"))
      if (lowerAscii(e.path().extension().string()) == ".dbf") oldTable = e.path().string();
    ASSERT_NE(areas().use(oldTable, "oldfel", false, true), nullptr);
  }

  // The settings come from the import for this inbox. eraseForeign is asked about each file for
  // another recipient, and every signer is accepted, so signed files get read.
  ScanResult scan(std::function<bool(const std::string&)> eraseForeign) {
    ScanSettings s = PurchaseImport(rt).settings(inbox);
    s.eraseForeign = std::move(eraseForeign);
    s.acceptSigner = [](const std::string&, const std::string&) { return true; };
    return CandidateScan(rt, s).run(FileSelection::invoiceFiles(rt, inbox));
  }
  // A file with several bodies gives one entry per body, so "#n" is appended only when there is
  // more than one.
  static std::set<std::string> listed(const ScanResult& r) {
    std::set<std::string> out;
    for (const Candidate& c : r.entries) out.insert(c.fileName + (c.bodies > 1 ? "#" + std::to_string(c.body) : ""));
    return out;
  }
};

TEST_F(Candidates, TheSharedFilesAndTheHandMadeCases) {
  KOB_NEEDS_SHARED_DATA();
  // Every shared received file is copied to the inbox under its own name.
  for (const auto& e : fs::directory_iterator(einvoice::test::receivedFolder())) putShared(e.path().filename().string());
  // Moving the date to 2027 makes this a next-year invoice, which is hidden with a notice.
  putChanged("IT05979361218_003.xml", "IT05979361218_NEXT.xml", "<Data>2015-02-16</Data>", "<Data>2027-02-16</Data>");
  putShared("IT05979361218_004.xml", "IT05979361218_REG.xml");
  // The prefixed copy is erased later, even though its register entry names it without "9999_".
  putShared("IT05979361218_005.xml", "9999_IT05979361218_REG2.xml");
  // Only last year's register holds this name, yet it is still erased as a duplicate.
  putShared("IT05979361218_002.xml", "IT05979361218_OLD.xml");
  put("IT05979361218_BAD.xml", "<FatturaElettronica><unclosed>");
  put("IT05979361218_NOHEAD.xml", "<?xml version=\"1.0\"?><Ordine><Numero>1</Numero></Ordine>");
  put("IT05979361218_004_MT_001.xml", kSdiMeta004);
  put("IT05979361218_REG_MT_001.xml", kSdiMetaReg);
  registerName("IT05979361218_REG.xml");
  registerName("IT05979361218_REG2.xml");
  lastYearHolds("IT05979361218_OLD.xml");
  // A snapshot of the inbox, so the test can check that only erased files disappear.
  const std::set<std::string> before = inboxFiles();

  std::vector<std::string> asked;
  // The callback records each name it is asked about and agrees to erase only FPR13.
  ScanResult r = scan([&](const std::string& name) {
    asked.push_back(name);
    return name == "IT01234567890_FPR13.xml";
  });

  // All six files for other recipients are asked about, in this order.
  EXPECT_EQ(asked, (std::vector<std::string>{"IT01234567890_FPR13.xml", "IT01234567890_FPR14.xml",
                                             "IT01234567890_FPR15.xml", "IT01234567890_x05mX.xml",
                                             "IT08973230967_6zZcm.xml", "ZGEXQROO37831_anonimizzata.xml"}));
  // The "#1"/"#2" entries are the two bodies of multi-body files. The ".XML" file is listed
  // despite its upper-case extension.
  std::set<std::string> expected = {
      "IT01234567890_FPR03.base64.xml.p7m#1", "IT01234567890_FPR03.base64.xml.p7m#2",
      "IT01234567890_FPR03.xml#1", "IT01234567890_FPR03.xml#2",
      "IT01234567890_FPR03.xml.p7m#1", "IT01234567890_FPR03.xml.p7m#2",
      "IT05979361218_no_decl.xml#1", "IT05979361218_no_decl.xml#2",
      "IT01234567890_FPR04.xml", "IT01234567890_FPR05.xml", "IT01234567890_FPR06.xml", "IT01234567890_FPR07.xml",
      "IT01234567890_FPR08.xml", "IT01234567890_FPR09.xml", "IT01234567890_FPR10.xml", "IT01234567890_FPR11.xml",
      "IT01234567890_FPR12.xml", "IT02098391200_FPR16.xml", "IT05979361218_q0.xml", "IT05979361218_ripilogoiva.xml",
      "IT05979361218_006.XML"};
  // The shared files 004 and 005 are listed under their own names, even though they were also
  // copied under other names.
  for (const char* n : {"001", "002", "003", "004", "005", "007", "008", "009", "010", "011", "012", "013", "014", "015",
                        "016", "017"})
    expected.insert(std::string("IT05979361218_") + n + ".xml");
  EXPECT_EQ(listed(r), expected);

  // Hidden and left in place: another recipient kept, next year, unreadable.
  std::set<std::string> hidden(r.hidden.begin(), r.hidden.end());
  // These are the five foreign files the user kept, the next-year invoice, the two unreadable
  // files and the fake signed file.
  EXPECT_EQ(hidden, (std::set<std::string>{"IT01234567890_FPR14.xml", "IT01234567890_FPR15.xml",
                                           "IT01234567890_x05mX.xml", "IT08973230967_6zZcm.xml",
                                           "ZGEXQROO37831_anonimizzata.xml", "IT05979361218_NEXT.xml",
                                           "IT05979361218_BAD.xml", "IT05979361218_NOHEAD.xml",
                                           "IT05979361218_fake.xml.p7m"}));
  // Erased: the recipient the user let go, and the duplicates of the
  // registers with the metadata file of one of them.
  std::set<std::string> erased(r.erased.begin(), r.erased.end());
  const std::set<std::string> gone = {"IT01234567890_FPR13.xml", "IT05979361218_REG.xml", "IT05979361218_REG_MT_001.xml",
                                      "9999_IT05979361218_REG2.xml", "IT05979361218_OLD.xml"};
  EXPECT_EQ(erased, gone);
  // Every other file, listed or hidden, stays on disk.
  std::set<std::string> left = before;
  for (const std::string& g : gone) left.erase(g);
  EXPECT_EQ(inboxFiles(), left);

  // What was said, by name.
  auto said = [&](const std::string& text) {
    return std::any_of(r.notices.begin(), r.notices.end(), [&](const std::string& n) { return n.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(said("Errore in lettura del file IT05979361218_BAD.xml"));
  EXPECT_TRUE(said("Errore in lettura del file IT05979361218_fake.xml.p7m"));
  EXPECT_TRUE(said("Formato del file IT05979361218_NOHEAD.xml non corretto."));
  EXPECT_TRUE(said("La fattura relativa al file IT05979361218_NEXT.xml\n\xE8 stata emessa nell'esercizio successivo."));

  // The metadata file went to its invoice's entry; the list is by date.
  auto e004 = std::find_if(r.entries.begin(), r.entries.end(),
                           [](const Candidate& c) { return c.fileName == "IT05979361218_004.xml"; });
  ASSERT_NE(e004, r.entries.end());
  EXPECT_EQ(e004->sdiId, "4711");
  EXPECT_EQ(e004->metaPath, inbox + "IT05979361218_004_MT_001.xml");
  // Entries are sorted by invoice date.
  EXPECT_TRUE(std::is_sorted(r.entries.begin(), r.entries.end(),
                             [](const Candidate& a, const Candidate& b) { return a.invoiceDate < b.invoiceDate; }));
  EXPECT_EQ(e004->display.substr(0, 11), "16/02/2015 ");
  // Display width is 10+1+20+1+40+1+14 = 87.
  EXPECT_EQ(e004->display.size(), 10u + 1 + 20 + 1 + 40 + 1 + 14);  // "@E 999,999,999.99"
}

// A fiscal code that merely contains the invoice's buyer code is not a match. Only the exact code
// is.
TEST_F(Candidates, TheRecipientIsComparedWhole) {
  KOB_NEEDS_SHARED_DATA();
  // The buyer's code only a part of the company's codes: not this company.
  setCompany("", std::string(kCompanyCf) + "X");
  putShared("IT01234567890_FPR06.xml");
  ScanResult r = scan([](const std::string&) { return false; });
  EXPECT_TRUE(r.entries.empty());
  EXPECT_EQ(r.hidden, std::vector<std::string>{"IT01234567890_FPR06.xml"});
  setCompany("", kCompanyCf);
  // With the exact fiscal code and no VAT number, the same file is listed.
  EXPECT_EQ(scan([](const std::string&) { return false; }).entries.size(), 1u);
}

// Under VAT number 99999999999 the package holds nothing for this company, so gathering fails and
// the package is erased.
TEST_F(Candidates, APackageOfAnotherCompanyIsRefusedAndErased) {
  KOB_NEEDS_SHARED_DATA();
  setCompany("99999999999", "");
  fs::copy_file(KOB_SHARED_DIR "/testdata/fatturapa/received_package.zip", inbox + kPackageName);
  // Scripts answers for two prompts.
  acceptMessages(2);
  EXPECT_FALSE(PurchaseImport(rt).gather());
  EXPECT_TRUE(sawText("Non trovati documenti idonei all'acquisizione"));
  EXPECT_TRUE(inboxFiles().empty());
}

TEST_F(Candidates, APackageOfThisCompanyIsListedFromMemory) {
  KOB_NEEDS_SHARED_DATA();
  fs::copy_file(KOB_SHARED_DIR "/testdata/fatturapa/received_package.zip", inbox + kPackageName);
  acceptMessages(2);
  std::optional<Gathered> g = PurchaseImport(rt).gather();
  // The package holds invoices of other recipients: refused whole.
  EXPECT_FALSE(g);
  // Only this company's invoices in a package of its own.
  std::vector<std::pair<std::string, std::string>> entries;
  // All three files are addressed to this company; FPR06 matches on the fiscal code alone, as the
  // previous test shows.
  for (const char* n : {"IT05979361218_001.xml", "IT05979361218_002.xml", "IT01234567890_FPR06.xml"})
    entries.push_back({std::string("sub/") + n, einvoice::test::received(n)});
  writeZip(inbox + kPackageName, entries);
  // Drops any scripted answers left over from the first gather.
  backend->clearScript();
  g = PurchaseImport(rt).gather();
  ASSERT_TRUE(g);
  // The package is read from memory, and only the package itself is left in the inbox.
  EXPECT_EQ(g->folder, "mem:");
  EXPECT_EQ(g->entries.size(), 3u);
  EXPECT_EQ(inboxFiles(), std::set<std::string>{kPackageName});
}

}  // namespace
}  // namespace kob::felimport::test
