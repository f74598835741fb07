// The schedule of issued bank receipts: one line per instalment, the last
// instalment taking the remainder, sorted by due date; printed from its
// menu entry on PDF (checked by qpdf, read back by pdftotext).
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "books/bank/riba_schedule.h"
#include "platform/console/keys.h"
#include "platform/os/desktop.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"

namespace kob::bank::test {
namespace {

// The three fields are bound by name in SetUp, so the runtime reads the output and temp paths from
// this object.
struct ScheduleApp : Object {
  std::string_view className() const override { return "SCHEDULEAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

class RibaScheduleTest : public BankTest {
 protected:
  void SetUp() override {
    kob::testing::installFakeApp<ScheduleApp>(rt, {{"cOutPath", &ScheduleApp::cOutPath},
                                                   {"cTmpPath", &ScheduleApp::cTmpPath},
                                                   {"cUser", &ScheduleApp::cUser}});
    ScheduleApp& app = kob::testing::fakeApp<ScheduleApp>(rt);
    // Both paths point at the test directory, so the printed PDF is written there.
    app.cOutPath = app.cTmpPath = dir + "/";
    report::registerReportFunctions(rt);
    // The opener records the path instead of launching a viewer and reports success. The test uses
    // it to find the PDF.
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    container = data::test::tablesContainer({"listrb"});
    ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("ariba"));
    // The tables must be open before the customer and invoices are written, and closeAll
    // afterwards releases them for the code under test.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana\xA7mag")}));
    customer("000001", "CLIENTE UNO SPA", kIban1);
    invoice("000001", "000001", 1000, "014", "S");
    invoice("000002", "000001", 100, "010", "S");
    // The third invoice lacks the "S" mark, so neither the candidate list nor the printout may
    // contain it.
    invoice("000003", "000001", 50, "010", "");  // not issued
    areas().closeAll();
  }
  std::vector<std::string> opened;
  std::string container;
};

TEST_F(RibaScheduleTest, InstalmentsSortedByDueDate) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7" "ana\xA7mag")}));
  const RibaList list = RibaIssue::candidates(rt, RibaRange{}, true);
  ASSERT_EQ(list.invoices.size(), 2u);
  const RibaSchedule s = ribaSchedule(rt, list.invoices);
  ASSERT_TRUE(s.ok()) << s.message;
  std::vector<std::string> got;
  // substr(11, 8) takes characters 12 to 19 of the line's text, where the document reference such
  // as "V 000001" sits.
  for (const RibaScheduleLine& l : s.lines) got.push_back(l.due.dtos() + " " + l.text.substr(11, 8) + " " + money(l.amount.amount()));
  // Invoice 000001 (1000.00) is split three ways, and invoice 000002 (100.00) has one due date.
  // The two lines on 20260302 keep invoice order.
  EXPECT_EQ(got, (std::vector<std::string>{"20260302 V 000001 333.33", "20260302 V 000002 100.00",
                                           "20260401 V 000001 333.33", "20260501 V 000001 333.34"}));
}

TEST_F(RibaScheduleTest, PrintedFromItsEntry) {
  backend->key(key::kF10);                   // the whole range of "V "
  backend->keys({key::kDown, key::kEnter});  // PDF
  backend->pause(1000);
  backend->key(key::kEsc);
  // The queued keys accept the range, pick PDF, wait and leave the form. Only then is the menu
  // entry run, consuming them in order.
  call("M_PRG573");
  ASSERT_EQ(opened.size(), 1u);
  const std::string qpdf = kob::testing::findInPath("qpdf"), pdftotext = kob::testing::findInPath("pdftotext");
  // The PDF is opened before this point, so a missing tool skips only the external checks.
  if (qpdf.empty() || pdftotext.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  int status = -1;
  const std::string check = kob::testing::runProgram({qpdf, "--check", opened[0]}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string text = kob::testing::runProgram({pdftotext, "-layout", opened[0], "-"}, status);
  EXPECT_NE(text.find("Lista effetti presentati allo sconto"), std::string::npos) << text;
  EXPECT_NE(text.find("333,34"), std::string::npos) << text;
  // "1.100,00" is the Italian-format total of 1000 + 100, the two issued invoices.
  EXPECT_NE(text.find("1.100,00"), std::string::npos) << text;
  EXPECT_EQ(text.find("V 000003"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::bank::test
