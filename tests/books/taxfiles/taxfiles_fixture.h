// The tax files' tests: the table layer over the program's table
// definitions, an application object with the data root "dati/" of the
// test's folder, the module registered, company folders of 2026 made with
// their code-table settings, and stand-ins of the archive version test.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "books/archives/archives_names.h"
#include "books/taxfiles/taxfiles_module.h"
#include "platform/lang/variables.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::taxfiles::test {

class TaxApp : public Object {
 public:
  std::string_view className() const override { return "TAXAPP"; }
  std::string cDatPath, cOutPath, cTmpPath, cUser;
};

// How many times the version test ran, and the company whose test fails.
inline int versionTests = 0;
inline std::string failingCompany;

inline Value versionStandIn(Runtime& rt, Args&) {
  ++versionTests;
  return Value::logical(rt.service<Variables>().text("CODAZ") == failingCompany);
}

class TaxFilesTest : public data::test::DataTest {
 protected:
  using Fields = std::initializer_list<std::pair<const char*, Value>>;

  TaxFilesTest() {
    kob::testing::installFakeApp<TaxApp>(rt, {{"cDatPath", &TaxApp::cDatPath},
                                              {"cOutPath", &TaxApp::cOutPath},
                                              {"cTmpPath", &TaxApp::cTmpPath},
                                              {"cUser", &TaxApp::cUser}});
    TaxApp& app = kob::testing::fakeApp<TaxApp>(rt);
    app.cDatPath = dir + "/dati/";
    app.cOutPath = app.cTmpPath = dir + "/";
    registerTaxFiles(rt);
    versionTests = 0;
    failingCompany.clear();
  }
  void passVersionTests() { rt.functions().add(archives::names::kTestVer, versionStandIn); }

  std::string companyPath(const std::string& folder) const { return dir + "/dati/2026/" + folder; }

  // Makes the company folder current and opens `tables` there.
  void enter(const std::string& folder, const char* code, const char* tables = "tabe") {
    areas().closeAll();
    std::filesystem::create_directories(companyPath(folder));
    rt.service<Variables>().setPublic("CODAZ", txt(code));
    rt.settings().defaultPath = companyPath(folder);
    ASSERT_TRUE(ok("NETAPRFILE", {txt(tables)}));
  }
  // A company with its person in charge (A999) and identifiers (A002).
  void company(const std::string& folder, const char* code, const char* responsible, const char* vat,
               const char* fiscal) {
    enter(folder, code);
    append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("999")}, {"DESCR", txt(responsible)}});
    append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("002")}, {"DESCR", txt(vat)}, {"FILLER", txt(fiscal)}});
    areas().closeAll();
  }
  uint32_t append(const char* alias, Fields fields) {
    dbf::WorkArea* a = areas().find(alias);
    if (!a || !a->append(false)) {
      ADD_FAILURE() << "append to " << alias << " refused";
      return 0;
    }
    for (const auto& [field, value] : fields) {
      const int pos = a->fieldPos(field);
      EXPECT_GT(pos, 0) << alias << "->" << field;
      if (pos > 0) a->put(pos - 1, value);
    }
    EXPECT_TRUE(a->commit()) << alias;
    return a->recno();
  }
  // Sets `field` of every record of `alias` (in `folder`) for which `which`
  // holds; appends one with `fields` when none does. alfa.001 is current again.
  void change(const std::string& folder, const char* code, const char* alias,
              const std::function<bool(dbf::WorkArea&)>& which, const char* field, const std::string& value) {
    enter(folder, code, alias);
    dbf::WorkArea* a = areas().find(alias);
    a->setOrder(0);
    bool any = false;
    for (a->goTop(); !a->eof(); a->skip(1)) {
      if (!which(*a)) continue;
      any = true;
      ASSERT_TRUE(a->lockRecord(a->recno(), true));
      a->put(a->fieldPos(field) - 1, txt(value));
      ASSERT_TRUE(a->commit());
      ASSERT_TRUE(a->unlock(0));
    }
    EXPECT_TRUE(any) << alias << "->" << field;
    back("alfa.001", "001");
  }
  // The company setting `key` ("A002") of `folder`: its DESCR or FILLER.
  void setting(const std::string& folder, const char* code, const std::string& key, const char* field,
               const std::string& value) {
    change(folder, code, "tabe", [&](dbf::WorkArea& a) { return a.text("TIPO") + a.text("CODICE") == key; }, field,
           value);
  }

  // The current company is the one of `folder`, again.
  void back(const std::string& folder, const char* code) {
    areas().closeAll();
    rt.service<Variables>().setPublic("CODAZ", txt(code));
    rt.settings().defaultPath = companyPath(folder);
  }

  // The field of the first record of the company's `alias`; alfa.001 is
  // current again afterwards.
  std::string firstRecordField(const std::string& folder, const char* code, const char* alias, const char* field) {
    enter(folder, code, alias);
    dbf::WorkArea* a = areas().find(alias);
    a->goTop();
    const std::string s = a->eof() ? "?" : a->text(field);
    back("alfa.001", "001");
    return s;
  }

  // The text of a printed form, as pdftotext -layout reads it, once
  // qpdf --check has passed on it ("" with a failure otherwise).
  static std::string checkedPdfText(const std::string& pdf) {
    int status = 0;
    const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", pdf}, status);
    EXPECT_EQ(status, 0) << check;
    if (status != 0) return {};
    return kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdf, "-"}, status);
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace kob::taxfiles::test
