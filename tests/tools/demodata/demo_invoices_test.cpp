// kob_demodata gives the demo company a month of sales and purchase
// invoices through the invoice save routine: several rates, a split
// payment, a credit note, a reverse charge with its generated documents,
// and purchases from received e-invoices; the books stay sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";
const std::string kReceived = KOB_SHARED_DIR "/testdata/fatturapa/received";

TEST(DemoInvoices, AMonthOfInvoicesWithTheirGeneratedDocuments) {
  KOB_REQUIRE_OUTSIDE(std::filesystem::is_directory(kReceived), "missing " + kReceived);
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demoinv_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2024", kReceived}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Fatture di vendita e di acquisto dell'azienda 001: 10 fatture create"), std::string::npos) << out;
  // Every sale to be sent has its e-invoice: issuing checks the user's right.
  EXPECT_NE(out.find("Fatture di vendita e di acquisto dell'azienda 001: 4 fatture elettroniche generate"),
            std::string::npos)
      << out;
  const std::string company = root + "/2024/demo.001";
  files::FileSystem fs;
  books::BookData data;
  std::string problem;
  ASSERT_TRUE(data.read(fs, company, "001", problem)) << problem;
  std::map<std::string, int> heads;
  for (const books::BookRow& r : data.rows)
    if (r.letter == common::RowLetter::Head && r.date.month() == 2) ++heads[r.type];
  EXPECT_EQ(heads["V "], 3);
  EXPECT_EQ(heads["NC"], 1);
  EXPECT_EQ(heads["A "], 6);
  EXPECT_EQ(heads["VR"], 1);
  EXPECT_EQ(heads["P "], 2);  // reverse charge and split payment
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2024);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2024", kReceived}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Fatture di vendita e di acquisto dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
