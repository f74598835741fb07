// The stock prints' tests: the stock module's company with the report
// functions, the stock layouts and forms from the program's resources, two
// articles with an opening stock, purchases and a sale, and the PDF a print
// opened, checked by qpdf and read back by pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/os/desktop.h"
#include "stock_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock::test {

struct PrintsApp : Object {
  std::string_view className() const override { return "STOCKPRINTSAPP"; }
  std::string cDatPath, cOutPath, cTmpPath, cUser;
};

class StockPrintsTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    kob::testing::installFakeApp<PrintsApp>(rt, {{"cDatPath", &PrintsApp::cDatPath},
                                                 {"cOutPath", &PrintsApp::cOutPath},
                                                 {"cTmpPath", &PrintsApp::cTmpPath},
                                                 {"cUser", &PrintsApp::cUser}});
    PrintsApp& app = kob::testing::fakeApp<PrintsApp>(rt);
    app.cDatPath = app.cOutPath = app.cTmpPath = dir + "/";
    report::registerReportFunctions(rt);
    rt.functions().add("AZNOME", [](Runtime&, Args&) { return Value::text("AZIENDA PILOTA"); });
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    container = data::test::tablesContainer({"sitmag", "sitmagq", "smag14", "sartfor", "start", "mastrmg", "mastrin", "totcau", "totccf", "srimini", "mastrcd", "mastrfc", "mastr14", "listbol", "libgiom", "venage"});
    ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    for (const char* f : {"madtadt", "mddtadt", "mastrmm", "dadtadt", "mastrcd", "mastrsm", "mastrsk", "riportm", "ftxage"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    forms::FormSpec notes = kob::testing::resourceForm("datatdo");  // kept under its first eight letters
    notes.name = "datatdoc";
    rt.service<forms::FormCatalog>().add(notes);
    for (const char* a : {"ART001", "ART002"})
      ASSERT_NE(appendAsIs("art", {{"CODICE", txt(a)}, {"DENOMI", txt(std::string("ARTICOLO ") + a)}}), 0u);
    opening("ART001", 10, 100);
    purchase(day(2, 10), "000001", "ART001", 20, 300);
    sale(day(3, 10), "000001", "ART001", 25, 500);
    purchase(day(2, 11), "000002", "ART002", 2, 30);
  }
  // The text of the PDF opened last, checked by qpdf first.
  std::string pdfText() {
    const std::string qpdf = kob::testing::findInPath("qpdf");
    const std::string pdftotext = kob::testing::findInPath("pdftotext");
    if (qpdf.empty() || pdftotext.empty() || opened.empty()) return "";
    int status = -1;
    const std::string check = kob::testing::runProgram({qpdf, "--check", opened.back()}, status);
    EXPECT_EQ(status, 0) << check;
    return kob::testing::runProgram({pdftotext, "-layout", opened.back(), "-"}, status);
  }
  std::vector<std::string> opened;
  std::string container;
};

}  // namespace kob::stock::test
