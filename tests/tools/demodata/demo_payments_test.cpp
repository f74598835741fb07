// kob_demodata gives the demo company a March with a professional's invoice
// carrying a withholding and a fund contribution, and payments of the
// February sales (one in full, one in part) and of that invoice with its
// withholding copied onto the payment; the professional is a supplier with
// its link account; the books stay sound, and a second
// run leaves the company as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books/common/book_check.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoPayments, WithholdingInvoiceAndPaymentsOfMarch) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demopay_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Pagamenti e ritenute dell'azienda 001: fattura con ritenuta e 3 pagamenti creati"), std::string::npos)
      << out;
  const std::string company = root + "/2025/demo.001";
  files::FileSystem fs;
  books::BookData data;
  std::string problem;
  ASSERT_TRUE(data.read(fs, company, "001", problem)) << problem;
  std::map<std::string, int> heads;
  std::vector<std::string> withholding, professional;
  for (const books::BookRow& r : data.rows) {
    if (r.date.month() != 3) continue;
    if (r.letter == common::RowLetter::Head) ++heads[r.type];
    if (r.letter == common::RowLetter::Withholding)
      withholding.push_back(r.type + " " + trimmed(r.sub) + " " + std::to_string(r.debit.count()) + " " +
                            std::to_string(r.credit.count()));
    if (r.type == "P " && r.date.day() == 16 && r.letter != common::RowLetter::Withholding)
      professional.push_back(trimmed(common::fieldText(r.kind)) + " " + trimmed(r.code) + " " +
                             std::to_string(r.debit.count()) + " " + std::to_string(r.credit.count()));
  }
  EXPECT_EQ(heads["A "], 1);
  EXPECT_EQ(heads["P "], 3);
  EXPECT_EQ(withholding, (std::vector<std::string>{"A  1040S 100000 20800", "P  1040S 100000 20800"}));
  EXPECT_EQ(professional, (std::vector<std::string>{"F 000004 126880 0", "G 360201 0 20800", "G 160201 0 106080"}));
  // The professional was saved as the supplier form saves it: the checker
  // finds the suppliers' link account of the chart.
  ASSERT_EQ(data.parties.count("F000004"), 1u);
  EXPECT_EQ(data.parties.at("F000004").account, "320101");
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Pagamenti e ritenute dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
