// The upgrade of the e-invoice register on a folder of the old shape: its
// memos stored compressed with the signed-file field kept, then the signed
// files moved into the document's field, the field dropped, the receipts'
// SdI number and file name read, bad documents named; read back also by
// python3-dbfread; a second run changes no byte; a whole upgrade from the
// oldest version keeps the signed files.
#include <gtest/gtest.h>

#include <algorithm>

#include "books/archives/upgrade_steps.h"
#include "books/einvoice/stored_memo.h"
#include "tests/books/archives/upgrade_fixture.h"

namespace kob::archives::test {
namespace {

using dbf::FieldDef;
using einvoice::StoredMemo;

// Drives upgrade steps 38 and 39 over an fel001 table built in the old eleven-field shape, with
// three records whose memos hold an invoice, a receipt, metadata, a signed file, a receipt without
// a file name and plain text. The step helper runs one numbered step and then closes every area.
// records() reopens the table and expands each compressed memo behind a "z:" mark, so tests
// compare stored content and can tell compressed from plain. Log lines are matched whole. Folder
// snapshots taken before and after a repeated run show that a second pass writes nothing, and the
// last test runs the whole version chain from 0.0.000.
const std::vector<FieldDef> kOldFel = {
    {"TIPO", 'C', 1, 0, 0},     {"CAUS", 'C', 2, 0, 0},    {"NDOC", 'C', 6, 0, 0},   {"PROTSDI", 'C', 12, 0, 0},
    {"NOMEFILE", 'C', 50, 0, 0}, {"FILEXML", 'M', 10, 0, 0}, {"TIPINV", 'C', 2, 0, 0}, {"RICINV", 'M', 10, 0, 0},
    {"TIPESI", 'C', 2, 0, 0},   {"RICESITO", 'M', 10, 0, 0}, {"FILEP7M", 'M', 10, 0, 0}};

// Only ProgressivoInvio varies, so the invoices of different records stay distinct; the second
// test needs invoice("2"), stored in FILEP7M, to end up in FILEXML.
std::string invoice(const std::string& number) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica xmlns:p=\"urn:fe\" versione=\"FPR12\">"
         "<FatturaElettronicaHeader><DatiTrasmissione><ProgressivoInvio>" +
         number + "</ProgressivoInvio></DatiTrasmissione></FatturaElettronicaHeader></p:FatturaElettronica>";
}

// Carries both IdentificativoSdI and NomeFile, which step 39 is expected to copy into PROTSDI and
// NOMEFILE of the first record.
const std::string kReceipt =
    "<?xml version=\"1.0\"?><ns3:RicevutaConsegna xmlns:ns3=\"urn:rc\"><IdentificativoSdI>4567890</IdentificativoSdI>"
    "<NomeFile>IT01234567890_00001.xml</NomeFile></ns3:RicevutaConsegna>";
// Metadata in nome/valore pairs: idfile gives PROTSDI 99887766 and nomefile gives NOMEFILE of the
// second record.
const std::string kMetadata =
    "<?xml version=\"1.0\"?><metadatiFattura><metadato><nome>idfile</nome><valore>99887766</valore></metadato>"
    "<metadato><nome>nomefile</nome><valore>IT01234567890_00002.xml.p7m</valore></metadato></metadatiFattura>";
// Has an SdI number but no NomeFile, so the third record gets PROTSDI 111 with NOMEFILE left
// empty, and its metadata is logged as not recognised.
const std::string kReceiptWithoutName =
    "<?xml version=\"1.0\"?><RicevutaScarto><IdentificativoSdI>111</IdentificativoSdI></RicevutaScarto>";

// Per record: TIPO CAUS NDOC PROTSDI NOMEFILE FILEXML TIPINV RICINV TIPESI RICESITO FILEP7M.
const std::vector<std::vector<std::string>> kRows = {
    {"V", "FA", "000001", "", "", invoice("1"), "RC", kReceipt, "NE", "", ""},
    {"V", "FA", "000002", "", "", "<?xml version=\"1.0\"?><altro/>", "MT", kMetadata, "", "", invoice("2")},
    {"A", "FA", "000003", "", "", "testo qualsiasi", "NS", kReceiptWithoutName, "EC", "esito", ""}};

// Adds single-step runs, an expanded read of fel001 and a lookup in the upgrade log to the upgrade
// fixture.
class EinvoiceUpgrade : public UpgradeTest {
 protected:
  // Expects NETAPRFILE to succeed on "tabe" before the step, and closes every area afterwards so
  // that records() and snapshot() read only what was written to disk; returns what the step
  // reported.
  bool step(int n) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    const bool done = runUpgradeStep(rt, n, log);
    areas().closeAll();
    return done;
  }
  // Each record of the stored table: its fields "NAME=value" with the
  // memos expanded, in field order.
  std::vector<std::map<std::string, std::string>> records() {
    // Closes any area left open before fel001 is reopened under its own alias.
    areas().closeAll();
    std::vector<std::map<std::string, std::string>> out;
    dbf::WorkArea* a = areas().use(path("fel001.dbf"), "FELREAD", false, true);
    // A null area counts as a failure and returns an empty list rather than being dereferenced.
    EXPECT_NE(a, nullptr);
    if (!a) return out;
    // Order 0 walks the records in the order they were written, so r[0], r[1] and r[2] line up
    // with kRows.
    a->setOrder(0);
    for (a->goTop(); !a->eof(); a->skip(1)) {
      std::map<std::string, std::string>& r = out.emplace_back();
      for (const FieldDef& f : a->table().layout().fields()) {
        std::string v = a->text(f.name);
        // A compressed memo becomes "z:" plus its text, or "z:?" if expansion fails; an empty memo
        // stays empty, as RICESITO of the first record shows.
        if (f.type == 'M' && StoredMemo::compressed(v)) v = "z:" + StoredMemo::expand(v).value_or("?");
        // Character fields lose their padding; memo text is kept exactly.
        r[f.name] = f.type == 'M' ? v : trimmed(v);
      }
    }
    areas().closeAll();
    return out;
  }
  // Whole-line match, so the leading blanks of the step's lines are part of the text looked for.
  bool logged(const std::string& text) const {
    return std::find(log.lines().begin(), log.lines().end(), text) != log.lines().end();
  }
  // Collects the lines written by the steps; each test starts with an empty log.
  UpgradeLog log{rt, ""};
};

TEST_F(EinvoiceUpgrade, MemosAreCompressedKeepingTheSignedFileField) {
  setCode("#", "100", "1.1.000");
  oldTable("fel001", kOldFel, kRows);
  // Only where dbfread is installed: an outside reader must see the plain memos before the step.
  if (haveDbfread()) {
    const std::string before = dbfread("fel001.dbf");
    EXPECT_NE(before.find("FILEXML=" + invoice("1")), std::string::npos) << before;
    EXPECT_NE(before.find("FILEP7M=" + invoice("2")), std::string::npos) << before;
  }
  ASSERT_TRUE(step(38));
  EXPECT_TRUE(logged("   Compressi i campi filexml, filep7m, ricinv e ricesito in fel"));
  const auto r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].at("FILEXML"), "z:" + invoice("1"));
  EXPECT_EQ(r[0].at("RICINV"), "z:" + kReceipt);
  EXPECT_EQ(r[0].at("RICESITO"), "");
  EXPECT_EQ(r[1].at("FILEP7M"), "z:" + invoice("2"));
  EXPECT_EQ(r[2].at("FILEXML"), "z:testo qualsiasi");
  EXPECT_EQ(r[2].at("RICESITO"), "z:esito");
  EXPECT_EQ(r[2].at("NDOC"), "000003");
  if (haveDbfread()) {
    const std::string after = dbfread("fel001.dbf");
    // After step 38, no XML prolog appears anywhere an outside reader looks, yet FILEP7M is still
    // a field.
    EXPECT_EQ(after.find("<?xml"), std::string::npos) << after;
    EXPECT_NE(after.find("FILEP7M="), std::string::npos) << after;
  }
  areas().closeAll();
  // Taken after every area is closed, so it equals the next snapshot only if the second run wrote
  // nothing.
  const auto once = snapshot();
  ASSERT_TRUE(step(38));  // nothing left in plain text
  EXPECT_EQ(snapshot(), once);
}

TEST_F(EinvoiceUpgrade, SignedFilesMoveAndReceiptsFillTheRegister) {
  setCode("#", "100", "1.1.000");
  oldTable("fel001", kOldFel, kRows);
  // Step 39 runs on memos already compressed by step 38, the same order the version chain uses.
  ASSERT_TRUE(step(38));
  setCode("#", "100", "1.2.000");
  ASSERT_TRUE(step(39));
  EXPECT_TRUE(logged("   Eliminati campi non necessari in fel"));
  // Record 3 holds text that is neither an invoice nor a named receipt, so both messages name
  // FA000003; FA000002 must not be named, because its invoice comes from the signed file.
  EXPECT_TRUE(logged("Formato file fattura elettronica non riconosciuto per il documento FA000003"));
  EXPECT_TRUE(logged("Formato file metadati non riconosciuto per il documento FA000003"));
  EXPECT_FALSE(logged("Formato file fattura elettronica non riconosciuto per il documento FA000002"));
  const auto r = records();
  ASSERT_EQ(r.size(), 3u);
  // FILEP7M is dropped from the layout and DETTAGLIO is added.
  EXPECT_EQ(r[0].count("FILEP7M"), 0u);
  EXPECT_EQ(r[0].count("DETTAGLIO"), 1u);
  // Expected values in kRows order: the first record's "NE" has no RICESITO and is expected
  // cleared, while the third record's "EC", which has a memo, is kept.
  struct Want {
    const char* protsdi;
    const char* nomefile;
    const char* tipinv;
    const char* tipesi;
  } want[] = {{"4567890", "IT01234567890_00001.xml", "RC", ""},
              {"99887766", "IT01234567890_00002.xml.p7m", "MT", ""},
              {"111", "", "NS", "EC"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].at("PROTSDI"), want[i].protsdi) << i;
    EXPECT_EQ(r[i].at("NOMEFILE"), want[i].nomefile) << i;
    EXPECT_EQ(r[i].at("TIPINV"), want[i].tipinv) << i;
    EXPECT_EQ(r[i].at("TIPESI"), want[i].tipesi) << i;
  }
  EXPECT_EQ(r[0].at("FILEXML"), "z:" + invoice("1"));
  EXPECT_EQ(r[1].at("FILEXML"), "z:" + invoice("2"));  // the signed file
  EXPECT_EQ(r[2].at("FILEXML"), "z:testo qualsiasi");
  if (haveDbfread()) {
    const std::string after = dbfread("fel001.dbf");
    EXPECT_EQ(after.find("FILEP7M"), std::string::npos) << after;
    // Fields are matched as dbfread prints them, NAME=value followed by a bar.
    for (const char* kept : {"PROTSDI=4567890|", "NOMEFILE=IT01234567890_00002.xml.p7m|", "NDOC=000003|"})
      EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
  }
  // A later version code, then both steps again; neither may change a byte of the upgraded folder.
  setCode("#", "100", "1.3.000");
  const auto once = snapshot();
  ASSERT_TRUE(step(38));
  ASSERT_TRUE(step(39));
  EXPECT_EQ(snapshot(), once);
}

TEST_F(EinvoiceUpgrade, AnUpgradeFromTheOldestVersionKeepsTheSignedFiles) {
  // The lowest code makes versionStops run every step up to 1.6.029, steps 38 and 39 among them.
  setCode("#", "100", "0.0.000");
  oldTable("fel001", kOldFel, kRows);
  EXPECT_FALSE(versionStops("1.6.029", true));
  EXPECT_EQ(code("#", "100"), "1.6.029");
  const auto r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].count("FILEP7M"), 0u);
  EXPECT_EQ(r[1].at("FILEXML"), "z:" + invoice("2"));
  EXPECT_EQ(r[1].at("PROTSDI"), "99887766");
  // The whole run's messages are read from the release log, where the bad document must still be
  // named.
  EXPECT_NE(releaseLog().find("Formato file fattura elettronica non riconosciuto per il documento FA000003"),
            std::string::npos);
}

}  // namespace
}  // namespace kob::archives::test
