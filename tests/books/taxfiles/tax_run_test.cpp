// One tax file over the companies of the year: the companies of the person
// in charge in folder order, the whole file before any status, the version
// test of every company before anything is collected, typed names kept in
// the folder, and every status as it was after any failure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/tax_run.h"
#include "books/taxfiles/taxpayer.h"
#include "record_checker.h"
#include "taxfiles_fixture.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles::test {
namespace {

// The table list is opened by enter in forms and statuses and passed as the run's tables.
constexpr const char* kTables = "tabe\xA7" "f24";

class TaxRunTest : public TaxFilesTest {
 protected:
  // Three companies share the person in charge that request names, and beta has another. alfa has
  // two ready forms, beta and gamma one each, and delta none. gamma alone has a fiscal code. The
  // setup ends with alfa current.
  void SetUp() override {
    company("alfa.001", "001", "ROSSI", "01234567897", "");
    company("beta.002", "002", "BIANCHI", "11111111115", "");
    company("gamma.003", "003", "ROSSI", "22222222220", "GMMGNN80A01H501X");
    company("delta.004", "004", "ROSSI", "33333333335", "");
    forms("alfa.001", "001", 2);
    forms("beta.002", "002", 1);
    forms("gamma.003", "003", 1);
    back("alfa.001", "001");
    rt.settings().others[kProducerSetting] = txt("99999999999");
  }
  // Forms are appended with status P, codes 01, 02 and so on, and a debit of 100 times their
  // order.
  void forms(const std::string& folder, const char* code, int n) {
    enter(folder, code, kTables);
    for (int i = 1; i <= n; ++i)
      append("f24", {{"CODICE", txt("0" + std::to_string(i))}, {"STATUS", txt("P")}, {"DEBITO", num(100.0 * i)}});
    areas().closeAll();
  }
  // The statuses of the company's forms, in record order.
  std::string statuses(const std::string& folder, const char* code) {
    // Opening the company's tables makes it current, so back restores alfa before returning. The
    // result is ? when the form table cannot be found.
    enter(folder, code, kTables);
    std::string out;
    dbf::WorkArea* f = areas().find("f24");
    if (!f) return "?";
    f->setOrder(0);
    for (f->goTop(); !f->eof(); f->skip(1)) out += f->text("STATUS");
    back("alfa.001", "001");
    return out;
  }

  TaxFileRequest request(std::string name = "IVA_ROSSI.txt") {
    TaxFileRequest r;
    r.folder = "ivatel";
    r.fileName = std::move(name);
    r.responsible = "ROSSI";
    r.tables = kTables;
    return r;
  }

  // One record "B" per ready form, the forms to "T" once written.
  static common::Outcome collect(Runtime& rt, const common::CompanyFolder&, std::optional<CompanyPart>& part) {
    data::TableVisit f(rt, "f24");
    CompanyPart p;
    for (f->goTop(); !f->eof(); f->skip(1)) {
      if (f->text("STATUS") != "P") continue;
      std::string data = recordPosiz('B', ++progressive, taxpayerId(rt), producerCode(rt));
      data.resize(kDataWidth, ' ');
      p.records.push_back(frameRecord(data));
      p.statuses.replace("f24", f->recno(), {{"STATUS", Value::text("T")}});
    }
    // collected counts calls, so the tests can show that nothing was collected when a run stops
    // early.
    ++collected;
    // A company without ready forms gives no part, which keeps it out of processed.
    if (!p.records.empty()) part = std::move(p);
    return common::Outcome::done();
  }
  static EdgeRecord head(const std::vector<CompanyPart>&) {
    std::string problem;
    std::string a = communicationA("TST00", Sender{"01", "RSSMRA70A01H501S"}, problem);
    return EdgeRecord::of(std::move(a), std::move(problem));
  }
  // The closing count covers every company's records, written as nine digits at position 16, like
  // closing in the layout tests.
  static EdgeRecord tail(const std::vector<CompanyPart>& parts) {
    size_t n = 0;
    for (const CompanyPart& p : parts) n += p.records.size();
    std::string count = std::to_string(n);
    std::string data = "Z" + std::string(14, ' ') + std::string(9 - count.size(), '0') + count;
    data.resize(kDataWidth, ' ');
    return EdgeRecord::of(frameRecord(data), "");
  }
  TaxFileResult run(const TaxFileRequest& r) {
    // The statics outlive a run, so each run starts them at zero.
    progressive = 0;
    collected = 0;
    return TaxFileRun::run(rt, r, collect, head, tail);
  }
  std::string written(const std::string& name = "IVA_ROSSI.txt") { return readFile(dir + "/dati/ivatel/" + name); }

  static inline long progressive = 0;
  static inline int collected = 0;
};

TEST_F(TaxRunTest, TheCompaniesOfThePersonInChargeMakeOneWholeFile) {
  // Five records means A, alfa's two B records, gamma's one B record and Z.
  passVersionTests();
  const TaxFileResult out = run(request());
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.path, dir + "/dati/ivatel/IVA_ROSSI.txt");
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "gamma.003"}));
  const std::string file = written();
  ASSERT_EQ(file.size(), 5 * kRecordWidth);
  EXPECT_EQ(checkTaxFile(file, "B"), std::vector<std::string>{});
  // The taxpayer: the VAT number padded, or the fiscal code when there is one.
  EXPECT_EQ(file.substr(kRecordWidth, 25), "B01234567897     00000001");
  EXPECT_EQ(file.substr(3 * kRecordWidth, 25), "BGMMGNN80A01H501X00000003");
  EXPECT_EQ(file.substr(kRecordWidth + 73, 16), "99999999999     ");
  EXPECT_EQ(statuses("alfa.001", "001"), "TT");
  EXPECT_EQ(statuses("beta.002", "002"), "P");
  EXPECT_EQ(statuses("gamma.003", "003"), "T");
  EXPECT_EQ(TaxFileRun::doneMessage(out.processed),
            "Operazione eseguita correttamente:\xA7\xA7Sono state processate le seguenti ditte:\xA7\xA7"
            "alfa.001\xA7gamma.003\xA7");
  // Every company tested first; the company of the run is current again.
  EXPECT_EQ(versionTests, 4);
  EXPECT_EQ(rt.settings().defaultPath, companyPath("alfa.001"));
  EXPECT_EQ(rt.service<Variables>().text("CODAZ"), "001");
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVA_ROSSI.txt.tmp"));
}

TEST_F(TaxRunTest, ABlankPersonInChargeTakesEveryCompany) {
  passVersionTests();
  TaxFileRequest r = request();
  r.responsible = "  ";
  const TaxFileResult out = run(r);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "beta.002", "gamma.003"}));
  EXPECT_EQ(checkTaxFile(written(), "B"), std::vector<std::string>{});
}

TEST_F(TaxRunTest, WithoutTheVersionTestNothingIsWritten) {
  // Without passVersionTests, the version test function is not registered, and the run ends with
  // this text before collecting anything.
  const TaxFileResult out = run(request());
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message, "Controllo della versione degli archivi: funzione non ancora disponibile.");
  EXPECT_EQ(collected, 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVA_ROSSI.txt"));
  EXPECT_EQ(statuses("alfa.001", "001"), "PP");
}

TEST_F(TaxRunTest, ALaterCompanysFailingVersionTestStopsBeforeAnythingIsCollected) {
  passVersionTests();
  failingCompany = "003";
  const TaxFileResult out = run(request());
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("gamma.003"), std::string::npos) << out.message;
  EXPECT_EQ(collected, 0);
  EXPECT_TRUE(out.processed.empty());
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVA_ROSSI.txt"));
  EXPECT_EQ(statuses("alfa.001", "001"), "PP");
  EXPECT_EQ(statuses("gamma.003", "003"), "P");
  EXPECT_EQ(rt.settings().defaultPath, companyPath("alfa.001"));
}

// A run whose file would hold what the file of its name holds already
// leaves that file as it is; any other byte, or one more or less, and the
// file is written again in its place.
TEST_F(TaxRunTest, AFileThatWouldNotChangeIsLeftAsItIs) {
  passVersionTests();
  // This collector gives the same single B record, progressive 1, for every company, so repeated
  // runs produce identical bytes.
  const auto same = [](Runtime& rt, const common::CompanyFolder&, std::optional<CompanyPart>& part) {
    std::string data = recordPosiz('B', 1, taxpayerId(rt), producerCode(rt));
    data.resize(kDataWidth, ' ');
    part = CompanyPart{};
    part->records.push_back(frameRecord(data));
    return common::Outcome::done();
  };
  const std::string path = dir + "/dati/ivatel/IVA_ROSSI.txt";
  // A file rewritten in place of the old one gets a new inode, so an unchanged inode shows the
  // file was left as it was. The lambda gives 0 when stat fails.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  ASSERT_TRUE(TaxFileRun::run(rt, request(), same, head, tail).ok());
  const std::string first = written();
  struct Case {
    const char* what;
    std::string before;  // the file's bytes before the run
    bool left;
  };
  std::string changed = first;
  // Flipping the lowest bit of one byte in the first B record changes the content but not the
  // length.
  changed[kRecordWidth + 30] ^= 1;
  const Case cases[] = {{"the same bytes", first, true},
                        {"one byte changed", changed, false},
                        {"one byte more", first + " ", false},
                        {"one byte less", first.substr(0, first.size() - 1), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is set to the case's bytes first, and its inode is taken before the run.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
    const auto was = inode();
    ASSERT_NE(was, 0u);
    const TaxFileResult out = TaxFileRun::run(rt, request(), same, head, tail);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.path, path);
    EXPECT_EQ(written(), first);
    EXPECT_EQ(inode() == was, c.left);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  }
}

TEST_F(TaxRunTest, AFileThatCannotBeWrittenLeavesEveryStatus) {
  passVersionTests();
  // A folder where the file should go: the finished file cannot take its name.
  std::filesystem::create_directories(dir + "/dati/ivatel/IVA_ROSSI.txt/inside");
  const TaxFileResult out = run(request());
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("Impossibile creare il file per l'invio telematico"), std::string::npos) << out.message;
  EXPECT_TRUE(out.path.empty());
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVA_ROSSI.txt.tmp"));
  EXPECT_EQ(statuses("alfa.001", "001"), "PP");
  EXPECT_EQ(statuses("gamma.003", "003"), "P");
}

TEST_F(TaxRunTest, ARefusingCompanyEndsTheRunWithItsText) {
  passVersionTests();
  const auto refuse = [](Runtime& rt, const common::CompanyFolder& c, std::optional<CompanyPart>& part) {
    // gamma refuses after alfa has been collected, but alfa's forms stay PP because nothing is
    // applied after a refusal.
    if (c.code == "003") return common::Outcome::refused("Troppi tributi nella delega 01");
    return collect(rt, c, part);
  };
  const TaxFileResult out = TaxFileRun::run(rt, request(), refuse, head, tail);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message, "Troppi tributi nella delega 01");
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVA_ROSSI.txt"));
  EXPECT_EQ(statuses("alfa.001", "001"), "PP");
}

TEST_F(TaxRunTest, NoCompanyToSendWritesNoFile) {
  passVersionTests();
  TaxFileRequest r = request();
  // No company has this person in charge. The run still succeeds, but it writes no file.
  r.responsible = "VERDI";
  const TaxFileResult out = run(r);
  EXPECT_TRUE(out.ok()) << out.message;
  EXPECT_TRUE(out.processed.empty());
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVA_ROSSI.txt"));
}

TEST_F(TaxRunTest, TypedNamesStayInTheFolder) {
  passVersionTests();
  // Names with a folder part, two dots anywhere, an absolute path, a backslash or only blanks are
  // refused before any company is collected. nameProblem accepts a plain name.
  for (const char* name : {"../IVA.txt", "sub/IVA.txt", "..", "a..b", "/tmp/x", "a\\b", "   "}) {
    const TaxFileResult out = run(request(name));
    EXPECT_FALSE(out.ok()) << name;
    EXPECT_EQ(collected, 0) << name;
  }
  EXPECT_EQ(TaxFileRun::nameProblem("IVA_2026.txt"), "");
  EXPECT_EQ(statuses("alfa.001", "001"), "PP");
}

}  // namespace
}  // namespace kob::taxfiles::test
