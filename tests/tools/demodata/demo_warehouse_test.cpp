// kob_demodata gives the demo company its warehouse documents of April
// through the warehouse's own routines: notes, an order, a goods invoice, a
// deferred invoicing run of the first note and the order delivered by a
// note; the books stay sound and a second run adds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoWarehouse, NotesInvoicedAndAnOrderDelivered) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demomag_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2024"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Documenti di magazzino dell'azienda 001: 5 documenti creati, fatturazione differita e "
                     "evasione dell'ordine eseguite"),
            std::string::npos)
      << out;
  const std::string company = root + "/2024/demo.001";
  files::FileSystem fs;
  books::BookData data;
  std::string problem;
  ASSERT_TRUE(data.read(fs, company, "001", problem)) << problem;
  std::map<std::string, int> heads;
  for (const books::BookRow& r : data.rows)
    if (r.letter == common::RowLetter::Head && r.date.month() == 4) ++heads[r.type];
  EXPECT_EQ(heads["V "], 2);  // the goods invoice and the deferred one
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2024);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2024"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Documenti di magazzino dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
