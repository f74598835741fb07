// The archive version test and the upgrade on real company folders: the
// decision table, tables brought to today's structure with their data and
// memos (read back by python3-dbfread), a swap that fails losing nothing,
// the 42 steps forced on current data changing no byte, the destructive
// steps only on the structure they convert, a failed step stopping its
// folder, and the checker of the books on an upgraded company.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <tuple>

#include "books/archives/table_restructure.h"
#include "books/archives/upgrade_steps.h"
#include "tests/books/archives/upgrade_fixture.h"

namespace kob::archives::test {
namespace {

using dbf::FieldDef;

// An old invoice table: OLDFLD is not part of today's structure and FILEXML is a memo, so
// restructuring must drop a field, add DETTAGLIO and carry the memo text across.
const std::vector<FieldDef> kOldFel = {
    {"TIPO", 'C', 1, 0, 0}, {"NDOC", 'C', 6, 0, 0}, {"PROTSDI", 'C', 8, 0, 0}, {"OLDFLD", 'C', 5, 0, 0},
    {"FILEXML", 'M', 10, 0, 0}};

// An old party table: bank fields, no IBAN.
const std::vector<FieldDef> kOldAna = {{"TIPO", 'C', 1, 0, 0},   {"CODICE", 'C', 6, 0, 0}, {"RAGSOC", 'C', 40, 0, 0},
                                       {"PARIVA", 'C', 11, 0, 0}, {"CODFIS", 'C', 16, 0, 0}, {"PERSON", 'C', 1, 0, 0},
                                       {"ABI", 'C', 5, 0, 0},     {"CAB", 'C', 5, 0, 0},     {"CONCOR", 'C', 12, 0, 0},
                                       {"AGGANC", 'C', 6, 0, 0}};

// Installed with setSwapHook, it answers false at every SwapPoint; the tests expect the swap to
// fail and the files to be left as they were.
bool failSwap(SwapPoint) { return false; }

// Clears the swap hook when the test's scope ends, so a failing ASSERT after setSwapHook(failSwap)
// does not leave the hook in place for later tests.
struct SwapHookReset {
  ~SwapHookReset() { setSwapHook(nullptr); }
};

class Restructure : public UpgradeTest {};

TEST_F(Restructure, AddsDropsAndWidensKeepingDataAndMemo) {
  oldTable("fel001", kOldFel, {{"V", "000001", "12345678", "x", "<xml>prima</xml>"}, {"A", "000002", "9", "y", "seconda nota"}});
  const std::string before = dbfread("fel001.dbf");
  // dbfread returns "" when python3 with dbfread is missing, so these checks only run when it is
  // installed.
  if (haveDbfread()) {
    EXPECT_NE(before.find("OLDFLD=x"), std::string::npos) << before;
    EXPECT_NE(before.find("FILEXML=<xml>prima</xml>"), std::string::npos) << before;
  }
  ASSERT_TRUE(restructureTable(rt, "fel").ok());
  // None of the work files of the swap may be left beside the table after a successful run.
  for (const char* left : {"olddbf.dbf", "olddbf.fpt", "newdbf.dbf", "newdbf.fpt"}) EXPECT_FALSE(fs::exists(path(left)));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  dbf::WorkArea& f = area("fel");
  // fieldPos gives 0 for a field the table lacks, so 0 means OLDFLD was dropped and a positive
  // value means DETTAGLIO was added.
  EXPECT_EQ(f.fieldPos("OLDFLD"), 0);
  EXPECT_GT(f.fieldPos("DETTAGLIO"), 0);
  f.setOrder(0);
  f.goTop();
  EXPECT_EQ(trimmed(f.text("PROTSDI")), "12345678");
  EXPECT_EQ(f.text("FILEXML"), "<xml>prima</xml>");
  areas().closeAll();
  KOB_REQUIRE_OUTSIDE(haveDbfread(), "python3 with dbfread is not installed");
  const std::string after = dbfread("fel001.dbf");
  // Each expected piece ends in "|" so a value matches whole: "PROTSDI=9|" cannot be satisfied by
  // "PROTSDI=12345678|".
  for (const char* kept : {"TIPO=V|", "NDOC=000001|", "PROTSDI=12345678|", "FILEXML=<xml>prima</xml>|", "TIPO=A|",
                           "NDOC=000002|", "PROTSDI=9|", "FILEXML=seconda nota|", "DETTAGLIO=|"})
    EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
  EXPECT_EQ(after.find("OLDFLD"), std::string::npos) << after;
}

TEST_F(Restructure, AFailureAfterTheRenameLosesNothing) {
  oldTable("fel001", kOldFel, {{"V", "000001", "12345678", "x", "<xml>prima</xml>"}});
  // The snapshot holds every file's bytes, so any file the failed swap renamed, left behind or
  // truncated makes the comparison fail.
  const auto before = snapshot();
  SwapHookReset reset;
  setSwapHook(failSwap);
  const common::Outcome o = restructureTable(rt, "fel");
  EXPECT_FALSE(o.ok());
  // The failure message names the table's short name, "fel", after three leading spaces.
  EXPECT_EQ(o.message, "   ERRORE IN ALLINEAMENTO ARCHIVIO fel");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Restructure, ATableOfTodayIsLeftByteForByte) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  // A record written through today's structure, so restructureTable should find nothing to change
  // and must not rewrite the files.
  ASSERT_NE(appendAsIs("fel", {{"TIPO", txt("V")}, {"FILEXML", txt("<x/>")}}), 0u);
  areas().closeAll();
  const auto before = snapshot();
  ASSERT_TRUE(restructureTable(rt, "fel").ok());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Restructure, TheAnnualVatTableKeepsItsFirstRecord) {
  // Two records and a field GONE that today's annual VAT table lacks; after the restructure only
  // one record is left and GONE is gone.
  oldTable("iva2026", {{"ANNO", 'C', 4, 0, 0}, {"GONE", 'C', 3, 0, 0}}, {{"2026", "abc"}, {"2025", "def"}});
  ASSERT_TRUE(restructureAnnualVat(rt).ok());
  dbf::WorkArea* a = areas().use(path("iva2026.dbf"), "IVA", false, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->table().recCount(), 1u);
  EXPECT_EQ(a->fieldPos("GONE"), 0);
  areas().closeAll();
}

class VersionTest : public UpgradeTest {};

// Each row writes the archive version into the "#" "100" record, runs the version test with the
// given answer, and checks whether it stops, the version left in the record, and whether a
// question was asked.
TEST_F(VersionTest, DecisionTable) {
  struct Row {
    const char* archive;
    const char* program;
    bool yes;
    bool stops;
    const char* after;
    bool asks;
  } rows[] = {
      {"1.6.029", "1.6.029", true, false, "1.6.029", false},  // equal
      {"1.6.010", "1.6.029", true, false, "1.6.029", false},  // build only
      {"1.5.000", "1.6.029", false, true, "1.5.000", true},   // older, refused
      {"1.7.000", "1.6.029", true, true, "1.7.000", true},    // newer, accepted
      {"1.7.000", "1.6.029", false, true, "1.7.000", true},   // newer, refused
  };
  for (const Row& r : rows) {
    setCode("#", "100", r.archive);
    asked.clear();
    EXPECT_EQ(versionStops(r.program, r.yes), r.stops) << r.archive << " " << r.program;
    EXPECT_EQ(code("#", "100"), r.after) << r.archive;
    EXPECT_EQ(!asked.empty(), r.asks) << r.archive;
  }
  setCode("#", "100", "1.7.000");
  asked.clear();
  versionStops("1.6.029", true);
  ASSERT_EQ(asked.size(), 1u);
  // For an archive newer than the program, the question asks to update the program rather than to
  // realign the archives.
  EXPECT_EQ(asked[0], "Versione non corretta\n\nProgramma: 1.6.029\nArchivi: 1.7.000\n\nConfermi l'aggiornamento della procedura?");
}

TEST_F(VersionTest, AnOldFolderRunsEveryStepToTheProgramsVersion) {
  setCode("#", "100", "0.0.000");
  // An old party table with bank fields and no IBAN, so the steps from 0.0.000 must convert it.
  oldTable("ana001", kOldAna, {{"C", "000001", "ROSSI SPA", "01234567890", "", "G", "01005", "03200", "000000123456", "120101"}});
  EXPECT_FALSE(versionStops("1.6.029", true));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Versione non corretta\n\nProgramma: 1.6.029\nArchivi: 0.0.000\n\nConfermi riallineamento archivi?");
  EXPECT_EQ(code("#", "100"), "1.6.029");
  const std::string log = releaseLog();
  size_t at = 0;
  // Each search starts where the previous version was found, so the log must show every version of
  // upgradeList in that order, not only mention each one.
  for (const char* v : upgradeList()) {
    at = log.find(std::string("   Terminato aggiornamento alla versione ") + v, at);
    ASSERT_NE(at, std::string::npos) << v << "\n" << log;
  }
  EXPECT_NE(log.find("AGGIORNAMENTO IN DATA "), std::string::npos);
  EXPECT_NE(log.find("     Esercizio 2002 non attivo"), std::string::npos);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea& a = area("ana");
  EXPECT_EQ(a.fieldPos("ABI"), 0);
  a.setOrder(0);
  a.goTop();
  EXPECT_EQ(trimmed(a.text("IBAN")), "IT???0100503200000000123456");
  EXPECT_EQ(trimmed(a.text("RAGSOC")), "ROSSI SPA");
  areas().closeAll();
}

TEST_F(VersionTest, AFolderWithoutVersionRecordOfTodayIsCurrent) {
  setCode("#", "100", "");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea& t = area("tabe");
  t.setOrder(0);
  // Only a record it manages to lock is deleted, leaving tabe without a live version record.
  for (t.goTop(); !t.eof(); t.skip(1))
    if (t.text("TIPO") == "#" && trimmed(t.text("CODICE")) == "100" && t.lockRecord(t.recno(), false)) t.setDeleted(true);
  t.commit();
  t.unlock(0);
  areas().closeAll();
  EXPECT_FALSE(versionStops("1.6.029", true));
  // A folder without a version record is taken as current: no question is asked and the program's
  // version is written.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(code("#", "100"), "1.6.029");
}

class Steps : public UpgradeTest {};

TEST_F(Steps, ForcedAgainOnCurrentDataTheyChangeNoByte) {
  // Several tables are opened in one call, their names joined by the \xA7 byte, so each gets its
  // file of today's structure.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana\xA7" "fel\xA7" "mov\xA7" "pdc\xA7" "csp")}));
  appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"PERSON", txt("G")}, {"CODFIS", txt("01234567890")},
                     {"IBAN", txt("IT60X0542811101000000123456")}});
  appendAsIs("fel", {{"TIPO", txt("V")}, {"PROTSDI", txt("      123456")}, {"FILEXML", txt("x\x01\x02")}});
  appendAsIs("mov", {{"CAUS", txt("FA")}, {"CDOC", txt("A")}, {"RIGA", txt("A")}, {"NUMFAT", txt("12/A")}});
  appendAsIs("csp", {{"CODICE", txt("000001")}, {"INVENT", txt("000001")}, {"SUBINV", txt("001")}});
  areas().closeAll();
  setCode("N", "001", "Conto corrente Banca 1");
  setCode("A", "003", "REA 1234567");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana\xA7" "fel\xA7" "mov\xA7" "pdc\xA7" "csp\xA7" "iva\xA7" "prg\xA7" "prs")}));
  areas().closeAll();
  const auto before = snapshot();
  UpgradeLog log(rt, "");
  // Each of the kUpgradeSteps steps runs with tabe open and no other area left over from the step
  // before.
  for (int n = 1; n <= kUpgradeSteps; ++n) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    EXPECT_TRUE(runUpgradeStep(rt, n, log)) << n;
    areas().closeAll();
  }
  const auto after = snapshot();
  // Comparing file by file names the file that changed; the size check after it catches files a
  // step added.
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name;
  }
  EXPECT_EQ(after.size(), before.size());
  // Step 33 removes "N" codes only from the structure it converts, so today's bank account record
  // survives all steps.
  EXPECT_EQ(countCodes("N"), 1);  // today's bank accounts
}

TEST_F(Steps, DestructiveStepsActOnlyOnTheStructureTheyConvert) {
  setCode("N", "001", "Conto corrente Banca 1");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  appendAsIs("mov", {{"CAUS", txt("FA")}, {"CDOC", txt("A")}, {"RIGA", txt("A")}, {"NUMFAT", txt("12/A")}});
  areas().closeAll();
  setCode("#", "100", "0.X.000");  // before the invoice number grew, with today's table
  UpgradeLog log(rt, "");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  // Step 34 runs with a version record that predates it but a table of today's structure; NUMFAT
  // must keep its 14 characters, padded as before.
  EXPECT_TRUE(runUpgradeStep(rt, 34, log));
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  area("mov").setOrder(0);
  area("mov").goTop();
  EXPECT_EQ(area("mov").text("NUMFAT"), padRight("12/A", 14));
  areas().closeAll();
  setCode("#", "100", "0.W.000");  // the nationality table still there
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  EXPECT_TRUE(runUpgradeStep(rt, 33, log));
  areas().closeAll();
  // With the version record set before step 33, the "N" record written at the start is removed.
  EXPECT_EQ(countCodes("N"), 0);
}

TEST_F(Steps, PartiesGetTheirMunicipality) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("com\xA7" "ana")}));
  // Municipality table: Roma and Milano each have a unique CAP, while Uno and Due share CAP 00100.
  for (auto [c, name, prov, cap] : {std::tuple{"058091", "Roma", "RM", "00118"}, {"015146", "Milano", "MI", "20121"},
                                    {"000001", "Uno", "AA", "00100"}, {"000002", "Due", "BB", "00100"}})
    appendAsIs("com", {{"CODICE", txt(c)}, {"COMUNE", txt(name)}, {"PROVINCIA", txt(prov)}, {"CAP", txt(cap)}});
  for (auto [c, town, cap] : {std::tuple{"000001", "roma ", "00100"}, {"000002", "Frazione X", "20121"},
                              {"000003", "Nessuno", "00100"}, {"000004", "Milano", "30100"}})
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(c)}, {"CITTA", txt(town)}, {"CAP", txt(cap)}});
  areas().closeAll();
  setCode("#", "100", "0.7.000");
  UpgradeLog log(rt, "");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  EXPECT_TRUE(runUpgradeStep(rt, 8, log));
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea& a = area("ana");
  a.setOrder(0);
  std::vector<std::string> got;
  for (a.goTop(); !a.eof(); a.skip(1))
    got.push_back(trimmed(a.text("CODCOM")) + "|" + trimmed(a.text("CITTA")) + "|" + trimmed(a.text("PROV")) + "|" +
                  trimmed(a.text("CAP")) + "|" + trimmed(a.text("LOCALITA")));
  areas().closeAll();
  // "roma " matches Roma by name and keeps its own CAP 00100; "Frazione X" matches Milano by CAP
  // 20121 and moves to LOCALITA; "Nessuno" with the shared CAP 00100 matches none and moves to
  // LOCALITA; "Milano" 30100 matches by name and takes CAP 20121.
  EXPECT_EQ(got, (std::vector<std::string>{"058091|Roma|RM|00100|", "015146|Milano|MI|20121|Frazione X",
                                           "|||00100|Nessuno", "015146|Milano|MI|20121|"}));
}

TEST_F(Steps, AFailedStepStopsItsFolderWithoutAdvancingTheVersion) {
  setCode("#", "100", "0.2.000");
  // A pdc table of an older structure, whose restructure failSwap makes fail.
  oldTable("pdc001", {{"CODICE", 'C', 6, 0, 0}, {"DENOMI", 'C', 40, 0, 0}}, {{"100104", "Cassa"}});
  SwapHookReset reset;
  setSwapHook(failSwap);
  upgrade(false);
  // The version record reaches 0.3.000 and goes no further, and no later version appears in the
  // log.
  EXPECT_EQ(code("#", "100"), "0.3.000");
  const std::string log = releaseLog();
  EXPECT_NE(log.find("   ERRORE IN ALLINEAMENTO ARCHIVIO pdc"), std::string::npos) << log;
  EXPECT_EQ(log.find("alla vers. 0.5.000"), std::string::npos) << log;
}

TEST_F(Steps, AFolderWithAnInvalidCodeIsNamed) {
  // A sibling folder whose name does not carry a valid company code; the run over all folders must
  // name it in the log.
  fs::create_directories(company + "/../rossi.12");
  setCode("#", "100", "1.6.000");
  upgrade(true);
  EXPECT_NE(releaseLog().find("!!! CODICE AZIENDA NON VALIDO NELLA CARTELLA rossi.12 !!!"), std::string::npos);
}

class UpgradedBooks : public UpgradeTest {
 protected:
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "1"}});
    openJournal();
  }
};

TEST_F(UpgradedBooks, TheCheckerPassesOnAnUpgradedCompany) {
  saveNew("P ", day(3, 1), {{"G", "100104", "D", 100}, {"G", "160201", "A", 100}});
  areas().closeAll();
  oldTable("ana001", kOldAna, {{"C", "000001", "ROSSI SPA", "01234567890", "", "G", "01005", "03200", "1", "120101"}});
  setCode("#", "100", "0.0.000");
  EXPECT_FALSE(versionStops("1.6.029", true));
  EXPECT_EQ(code("#", "100"), "1.6.029");
  // This local fs hides the namespace alias fs for the rest of the test.
  files::FileSystem fs;
  const books::BookReport r = books::BookCheck::run(fs, company, "001", kYear);
  EXPECT_TRUE(r.clean()) << r.problem << (r.violations.empty() ? "" : r.violations[0]);
}

}  // namespace
}  // namespace kob::archives::test

namespace kob::archives::test {
namespace {

// The VAT codes' flags swapped once, whether the upgrade runs twice from a
// version record older than its data or is killed in the middle of the swap.
class SwapOnce : public UpgradeTest {
 protected:
  // Four VAT codes with FILLER flags, appended to the pilot's codes, and a version record of
  // 1.3.000 so the upgrade runs the step that swaps them.
  void SetUp() override {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    for (auto [c, filler] : {std::pair{"Z04", "0000004XYZ"}, {"Z10", "0000010XYZ"}, {"Z22", "0000022XYZ"}, {"Z01", "0000001XYZ"}})
      appendAsIs("tabe", {{"TIPO", txt("I")}, {"CODICE", txt(c)}, {"DESCR", txt(std::string("IVA ") + c)}, {"FILLER", txt(filler)}});
    areas().closeAll();
    setCode("#", "100", "1.3.000");
  }
  // The FILLER of each live "I" code starting with 'Z', in record order.
  std::vector<std::string> flags() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    t.setOrder(0);
    std::vector<std::string> out;
    for (t.goTop(); !t.eof(); t.skip(1))
      if (!t.deleted() && t.text("TIPO") == "I" && t.text("CODICE")[0] == 'Z') out.push_back(trimmed(t.text("FILLER")));
    areas().closeAll();
    return out;
  }
  // The tables' bytes, but for the header's change stamp (bytes 16-23),
  // which every write on a shared table moves on: what is compared is the
  // data a run leaves.
  std::map<std::string, std::string> tables() {
    std::map<std::string, std::string> out;
    for (auto [name, bytes] : snapshot()) {
      // Only .dbf files are kept; a name of four characters or fewer is skipped before the substr.
      if (name.size() <= 4 || name.substr(name.size() - 4) != ".dbf") continue;
      if (bytes.size() >= 24) bytes.replace(16, 8, 8, '\0');
      out[name] = bytes;
    }
    return out;
  }
  // The flags after exactly one swap, in record order; a second swap over them would change them
  // again.
  const std::vector<std::string> once{"0000040XYZ", "0000001XYZ", "0000022XYZ", "0000010XYZ"};
};

TEST_F(SwapOnce, RunTwiceFromAnOlderVersionRecordIsOneRun) {
  upgrade(false);
  EXPECT_EQ(flags(), once);
  const auto first = tables();
  // The version record goes back while the data already carries the swap, which must not be
  // applied a second time.
  setCode("#", "100", "1.3.000");  // a version record older than the data
  upgrade(false);
  EXPECT_EQ(flags(), once);
  // The second run still brings the version record to the last version of upgradeList.
  EXPECT_EQ(code("#", "100"), upgradeList().back());
  EXPECT_TRUE(tables() == first);
}

TEST_F(SwapOnce, KilledInTheSwapTheNextRunEndsIt) {
  const std::string saved = dir + "/saved";
  // A copy taken before any run, used below for an uninterrupted run over the same folder.
  fs::copy(company, saved, fs::copy_options::recursive);
  // Tables are closed before fork so that no table is open in both processes.
  areas().closeAll();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child is expected to die by SIGKILL inside the upgrade; ending with exit code 3 makes
    // the WIFSIGNALED check fail.
    setenv("KOB_TEST_UPGRADE_KILL_AFTER", "2", 1);
    upgrade(false);
    _exit(3);  // the hook was not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The kill leaves aggiornamento.S40 beside the tables; the next run must find it, finish the
  // swap and remove it.
  EXPECT_TRUE(fs::exists(path("aggiornamento.S40")));
  std::vector<std::string> half = flags();
  // Killed after two rows of the write: the pilot's codes come first, ours not yet swapped.
  EXPECT_EQ(half, (std::vector<std::string>{"0000004XYZ", "0000010XYZ", "0000022XYZ", "0000001XYZ"}));
  upgrade(false);
  EXPECT_EQ(flags(), once);
  EXPECT_FALSE(fs::exists(path("aggiornamento.S40")));
  const auto recovered = tables();
  // One clean run over the same folder gives the same tables.
  areas().closeAll();
  // The folder is restored from the copy, so the recovered tables can be compared with one
  // uninterrupted run.
  fs::remove_all(company);
  fs::copy(saved, company, fs::copy_options::recursive);
  upgrade(false);
  EXPECT_EQ(flags(), once);
  EXPECT_TRUE(tables() == recovered);
}

}  // namespace
}  // namespace kob::archives::test

namespace kob::archives::test {
namespace {

// The REA number is widened once, even when the step runs again from a
// version record older than its data.
TEST_F(Steps, TheReaNumberIsWidenedOnce) {
  // A REA number longer than the field it is widened into, run twice from the same older version
  // record.
  setCode("A", "003", "RM-1234567890123456789");
  for (int run = 0; run < 2; ++run) {
    setCode("#", "100", "0.P.000");
    UpgradeLog log(rt, "");
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    EXPECT_TRUE(runUpgradeStep(rt, 26, log)) << run;
    areas().closeAll();
    // Each run must give the same result, so the second run must not widen or split the number
    // again.
    EXPECT_EQ(code("A", "003"), "RM-12345678901234 56789") << run;
  }
}

}  // namespace
}  // namespace kob::archives::test

namespace kob::archives::test {
namespace {

// The mail continuation moves from 902 to 903 once; a second run finds
// nothing to move.
TEST_F(Steps, TheMailContinuationMovesOnce) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  // The address continues in the FILLER of code 902; step 31 moves that continuation to its own
  // record 903.
  appendAsIs("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("902")}, {"DESCR", txt("amministrazione@esempio")},
                      {"FILLER", txt(".it")}});
  areas().closeAll();
  for (int run = 0; run < 2; ++run) {
    UpgradeLog log(rt, "");
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    EXPECT_TRUE(runUpgradeStep(rt, 31, log)) << run;
    areas().closeAll();
    EXPECT_EQ(code("A", "903"), ".it") << run;
    // Code 902 keeps its DESCR, and a second run finds nothing left to move, so 903 still holds
    // ".it" alone.
    EXPECT_EQ(code("A", "902"), "amministrazione@esempio") << run;
  }
}

}  // namespace
}  // namespace kob::archives::test
