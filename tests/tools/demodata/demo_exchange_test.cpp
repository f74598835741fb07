// kob_demodata gives the demo company e-invoices from elsewhere in May: an
// NSO order invoiced to the public office it made a customer of and linked
// (its file among the orders acquired, another order waiting), and two
// issued e-invoices waiting to be imported in the package of the folder of
// issued invoices;
// the books stay sound, and a second run leaves the company as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books/common/book_check.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

namespace fs = std::filesystem;

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoExchange, AnOrderInvoicedAndIssuedInvoicesWaiting) {
  std::string tmpl = (fs::temp_directory_path() / "kob_demoexc_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Fatture elettroniche esterne dell'azienda 001: ordine NSO fatturato, 2 fatture emesse da "
                     "importare"),
            std::string::npos)
      << out;
  const std::string ftel = root + "/ftel/001/";
  EXPECT_TRUE(fs::exists(ftel + "ordini/acquisiti/DEMO_OZ_00001.xml"));
  EXPECT_FALSE(fs::exists(ftel + "ordini/DEMO_OZ_00001.xml"));
  EXPECT_TRUE(fs::exists(ftel + "ordini/DEMO_OZ_00002.xml"));
  EXPECT_TRUE(fs::exists(ftel + "vendite/File_ZIP_da_acquisire.zip")) << "the issued invoices to import";
  const std::string company = root + "/2025/demo.001";
  files::FileSystem files;
  books::BookData data;
  std::string problem;
  ASSERT_TRUE(data.read(files, company, "001", problem)) << problem;
  std::map<std::string, int> heads;
  std::vector<std::string> sales;
  for (const books::BookRow& r : data.rows) {
    if (r.date.month() != 5 || r.date.day() != 5) continue;
    if (r.letter == common::RowLetter::Head) ++heads[r.type];
    if (r.type == "V " && r.letter == common::RowLetter::Head)
      sales.push_back(trimmed(common::fieldText(r.kind)) + " " + std::to_string(r.debit.count()));
  }
  EXPECT_EQ(heads["V "], 1);
  EXPECT_EQ(sales, std::vector<std::string>{"C 122000"});
  int offices = 0;
  for (const auto& [key, party] : data.parties)
    if (party.name == "COMUNE DI MILANO") ++offices;
  EXPECT_EQ(offices, 1) << "the ordering office made a customer";
  const books::BookReport report = books::BookCheck::run(files, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Fatture elettroniche esterne dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  fs::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
