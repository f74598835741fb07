// The menu entries of "Situazione" driven through their forms on the
// headless console: "Contabile generale" (PRG21, form "dtdtbc") and the
// views of "Contabile particolare" (PRG2211 .. PRG2231, form "tipsta"),
// each choosing "Crea file di testo" in the device menu; the text files
// are read back and their figures checked by hand. And a statement long
// enough for two pages: each page's carry is the sum of the lines above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/balance/balance_print.h"
#include "books/ledgers/ledgers_module.h"
#include "platform/os/desktop.h"
#include "tests/books/balance/balance_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/support/xlsx_sheet.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_state.h"

namespace kob::balance::test {
namespace {

namespace fs = std::filesystem;

class WalkApp : public Object {
 public:
  std::string_view className() const override { return "WALKAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

std::string readText(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An amount as printed ("1.234,56", blank = 0) in cents.
int64_t cents(std::string s) {
  std::string digits;
  bool negative = false;
  for (char c : s) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  const int64_t v = digits.empty() ? 0 : std::stoll(digits);
  return negative ? -v : v;
}

class StatementWalkTest : public TrialBalanceTest {
 protected:
  StatementWalkTest() {
    report::registerReportFunctions(rt);
    ledgers::registerLedgers(rt);
    kob::testing::installFakeApp<WalkApp>(
        rt, {{"cOutPath", &WalkApp::cOutPath}, {"cTmpPath", &WalkApp::cTmpPath}, {"cUser", &WalkApp::cUser}});
    WalkApp& app = kob::testing::fakeApp<WalkApp>(rt);
    app.cOutPath = app.cTmpPath = dir + "/";
    rt.service<users::UserState>().setCode(rt, "000");
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    container = data::test::tablesContainer({"sitcon", "sitcos", "sidcon"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    for (const char* form : {"dtdtbc", "tipsta"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  void SetUp() override {
    TrialBalanceTest::SetUp();
    party("C", "000001", "140101", "ZETA SRL", "999404");
    party("C", "000002", "140102", "ALFA SPA");
    entry(day(1, 1), "BA", "100104", "160201", 1000.00);
    row(day(1, 1), "BA", "P", "A", "C", "000001", 200.00, 0);
    row(day(1, 1), "BA", "P", "R", "G", "160201", 0, 200.00);
    sale(day(1, 10), "000001", 100.00, 22.00, "000001");
    sale(day(1, 12), "000002", 50.00, 11.00, "000002");
    row(day(2, 20), "P ", "P", "A", "G", "100104", 61.00, 0);
    row(day(2, 20), "P ", "P", "R", "C", "000002", 0, 61.00);
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));
    municipality("999404", "STATI UNITI", "EE");
    municipality("001272", "TORINO", "TO");
    chartAccount("140101", "CLIENTI ITALIA");
    chartAccount("140102", "CLIENTI ESTERO");
    areas().closeAll();
  }
  void sale(Date d, const char* customer, double taxable, double vat, const char* sub) {
    row(d, "V ", "V", "A", "C", customer, taxable + vat, 0);
    row(d, "V ", "V", "J", "G", "400101", 0, taxable, sub);
    row(d, "V ", "V", "J", "G", "170101", 0, vat);
  }
  void municipality(const char* code, const char* name, const char* province) {
    dbf::WorkArea& c = area("com");
    ASSERT_TRUE(c.append(false));
    c.put(c.fieldPos("CODICE") - 1, txt(code));
    c.put(c.fieldPos("COMUNE") - 1, txt(name));
    c.put(c.fieldPos("PROVINCIA") - 1, txt(province));
    ASSERT_TRUE(c.commit());
  }
  void chartAccount(const char* code, const char* name) {
    dbf::WorkArea& c = area("pdc");
    ASSERT_TRUE(c.append(false));
    c.put(c.fieldPos("CODICE") - 1, txt(code));
    c.put(c.fieldPos("DENOMI") - 1, txt(name));
    ASSERT_TRUE(c.commit());
  }
  // Builds the table of the whole year through PRG21's own steps.
  void buildYear() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7mov\xA7" "ana\xA7*prg")}));
    ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
    areas().closeAll();
  }
  // Answers the device menu with "Crea file di testo" (the seventh entry).
  void chooseTextFile() {
    for (int i = 0; i < 6; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
  }
  // The text of the last file shown; "" when none.
  std::string shown() { return opened.empty() ? "" : readText(opened.back()); }
  static std::string lineWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    std::string l, found;
    while (std::getline(in, l))
      if (l.find(part) != std::string::npos) found = l;
    return found;
  }
  std::vector<std::string> opened;
  std::string container;
};

// The whole year with defaults: debit 1,000 + 200 + 122 + 61 + 61 = 1,444.00
// on both sides; the cash account 1,061.00 in debit.
TEST_F(StatementWalkTest, GeneralStatementThroughItsForm) {
  backend->key(key::kF10);
  chooseTextFile();
  call("PRG21");
  const std::string text = shown();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Situazione Contabile"), std::string::npos) << text;
  EXPECT_NE(text.find("Dal 01/01/2026 al 31/12/2026"), std::string::npos) << text;
  EXPECT_EQ(squeezed(lineWith(text, "Totali  :")), "Totali : 1.444,00 1.444,00 1.383,00 1.383,00") << text;
  EXPECT_EQ(squeezed(lineWith(text, "  100104 ")).substr(0, 6), "100104");
  EXPECT_NE(squeezed(lineWith(text, "  100104 ")).find("1.061,00 1.061,00"), std::string::npos) << text;
  EXPECT_EQ(squeezed(lineWith(text, "  160201 ")).substr(squeezed(lineWith(text, "  160201 ")).size() - 17),
            "1.200,00 1.200,00")
      << text;
}

// A period typed into the form: February alone holds the cash receipt.
TEST_F(StatementWalkTest, GeneralStatementOfATypedPeriod) {
  backend->text("01022026");  // a full field moves on by itself
  backend->text("28022026");
  backend->key(key::kF10);
  chooseTextFile();
  call("PRG21");
  const std::string text = shown();
  EXPECT_NE(text.find("Dal 01/02/2026 al 28/02/2026"), std::string::npos) << text;
  EXPECT_EQ(squeezed(lineWith(text, "Totali  :")), "Totali : 61,00 61,00 61,00 61,00") << text;
}

// Customers with the opening balances, in alphabetical order: ALFA before
// ZETA; ZETA opened with 200.00, then 122.00 in debit.
TEST_F(StatementWalkTest, CustomersWithOpeningBalancesAlphabetically) {
  buildYear();
  backend->text("S");  // a full field moves on by itself
  backend->keys({key::kEnter, key::kEnter, key::kEnter});
  backend->text("A");
  backend->key(key::kF10);
  chooseTextFile();
  call("PRG2211");
  const std::string text = shown();
  EXPECT_NE(text.find("Saldo in.Dare"), std::string::npos) << text;
  EXPECT_NE(text.find("Situazione Clienti"), std::string::npos) << text;
  const size_t alfa = text.find("000002 ALFA SPA"), zeta = text.find("000001 ZETA SRL");
  ASSERT_NE(alfa, std::string::npos) << text;
  ASSERT_NE(zeta, std::string::npos) << text;
  EXPECT_LT(alfa, zeta);
  EXPECT_EQ(squeezed(lineWith(text, "ZETA SRL")), "000001 ZETA SRL 200,00 122,00 322,00") << text;
  EXPECT_EQ(squeezed(lineWith(text, "ALFA SPA")), "000002 ALFA SPA 61,00 61,00") << text;
  EXPECT_EQ(squeezed(lineWith(text, "Totali  :")), "Totali : 200,00 183,00 61,00 322,00") << text;
}

// Open customers of a foreign municipality: a municipality that is not
// foreign is refused by the field; the foreign one keeps ZETA.
TEST_F(StatementWalkTest, OpenCustomersOfAForeignMunicipality) {
  buildYear();
  backend->keys({key::kEnter, key::kEnter});
  backend->text("001272");    // Turin is not foreign: refused, the field stays
  backend->key(key::kEnter);  // the error box
  backend->text("999404");
  backend->key(key::kF10);
  chooseTextFile();
  call("PRG2212");
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  const std::string text = shown();
  EXPECT_NE(text.find("Nazionalit"), std::string::npos) << text;
  EXPECT_NE(text.find("STATI UNITI"), std::string::npos) << text;
  EXPECT_EQ(squeezed(lineWith(text, "Totali  :")), "Totali : 322,00 322,00") << text;
  EXPECT_EQ(lineWith(text, "ALFA"), "");
}

// Suppliers: none in the table, nothing printed and nothing said; the open
// customers of control account 140102: ALFA is settled, "Non esistono
// schede aperte".
TEST_F(StatementWalkTest, EmptyViews) {
  buildYear();
  backend->key(key::kF10);
  call("PRG2221");
  EXPECT_TRUE(opened.empty());
  backend->keys({key::kEnter, key::kEnter, key::kEnter});
  backend->text("140102");
  backend->key(key::kF10);
  backend->key(key::kEnter);
  call("PRG2212");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sawText("Non esistono schede aperte"));
}

// General accounts by sub-account, only sub-account "2" (padded to 000002).
TEST_F(StatementWalkTest, GeneralAccountsOfOneSubAccount) {
  buildYear();
  backend->key(key::kEnter);
  backend->text("S");
  backend->text("2");
  backend->key(key::kF10);
  chooseTextFile();
  call("PRG2231");
  const std::string text = shown();
  EXPECT_NE(text.find("Conto / Sottoconto"), std::string::npos) << text;
  EXPECT_NE(lineWith(text, "400101"), "") << text;
  EXPECT_EQ(squeezed(lineWith(text, "  000002 ")).substr(0, 6), "000002") << text;
  EXPECT_EQ(lineWith(text, "  000001 "), "") << text;
  EXPECT_EQ(squeezed(lineWith(text, "Totale mastro")), "Totale mastro : 50,00 50,00") << text;
  EXPECT_EQ(squeezed(lineWith(text, "Totali  :")), "Totali : 50,00 50,00") << text;
}

// The three trial-balance layouts as spreadsheets, read back by openpyxl:
// the column titles are cells of their own; on every account line each
// amount column is a number cell, and the sum of each column over the
// account lines is the number of the "Totali  :" line.
TEST_F(StatementWalkTest, StatementsAsSpreadsheetsHaveNumberColumns) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  struct Case {
    const char* entry;
    std::vector<std::string> keys;  // typed into the entry's form before F10
    std::vector<std::string> titles;
    std::vector<long long> totals;
  };
  const std::vector<std::string> progressives = {"Progr.Dare", "Progr.Avere", "Ecced.Dare", "Ecced.Avere"};
  const Case cases[] = {
      {"PRG21", {}, progressives, {144400, 144400, 138300, 138300}},
      {"PRG2211", {"S"}, {"Saldo in.Dare", "Saldo in.Avere", "Prog.Dare", "Prog.Avere", "Ecced.Dare", "Ecced.Avere"},
       {20000, 0, 18300, 6100, 32200, 0}},
      {"PRG2231", {"\r", "S"}, progressives, {0, 15000, 0, 15000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    if (std::string(c.entry) != "PRG21") buildYear();
    opened.clear();
    for (const std::string& k : c.keys) k == "\r" ? backend->key(key::kEnter) : backend->text(k);
    backend->key(key::kF10);
    for (int i = 0; i < 4; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);  // "Crea foglio di lavoro"
    call(c.entry);
    ASSERT_EQ(opened.size(), 1u);
    std::string error;
    const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, opened.back(), error);
    ASSERT_FALSE(rows.empty()) << error;
    const size_t n = c.titles.size();
    bool titled = false;
    std::vector<long long> sums(n, 0), totals;
    int accounts = 0;
    for (const kob::testing::XlsxRow& r : rows) {
      auto text = [&](size_t i) { return i < r.size() ? r[i].text : std::string(); };
      if (text(2) == c.titles[0]) {
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(text(2 + i), c.titles[i]);
        titled = true;
      }
      const bool code = text(0).size() == 6 && text(0).find_first_not_of("0123456789") == std::string::npos;
      if ((code && r.size() > 2 && r[2].type != '-') || text(0) == "Totali  :") {
        ASSERT_GE(r.size(), 2 + n) << text(0);
        std::vector<long long> amounts;
        for (size_t i = 0; i < n; ++i) {
          EXPECT_EQ(r[2 + i].type, 'n') << text(0) << " column " << c.titles[i];
          amounts.push_back(kob::testing::xlsxCents(r[2 + i]));
        }
        if (!code) totals = amounts;
        else ++accounts;
        for (size_t i = 0; code && i < n; ++i) sums[i] += amounts[i];
      }
    }
    EXPECT_TRUE(titled);
    EXPECT_GT(accounts, 1);
    EXPECT_EQ(totals, c.totals);
    EXPECT_EQ(sums, c.totals);
  }
}

// Seventy suppliers opened with k.00 each (k = 1..70) in credit and one
// purchase of 1.00: "sitcos" as a PDF of two pages (checked with poppler's
// pdftotext and pdfinfo), the second page's header carrying the sums of the
// lines above it, the totals 2,485.00 opening and 70.00 in the period.
TEST_F(StatementWalkTest, OpeningStatementOverTwoPages) {
  const std::string pdftotext = kob::testing::findInPath("pdftotext"), pdfinfo = kob::testing::findInPath("pdfinfo");
  KOB_REQUIRE_OUTSIDE(!pdftotext.empty() && !pdfinfo.empty(), "pdftotext e pdfinfo (poppler-utils) mancanti");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
  for (int k = 1; k <= 70; ++k) {
    const std::string number = "000" + std::to_string(100 + k);
    const char* code = number.c_str();
    party("F", code, "200101");
    row(day(1, 1), "BA", "P", "A", "G", "160201", k, 0);
    row(day(1, 1), "BA", "P", "R", "F", code, 0, k);
    row(day(3, 1), "A ", "A", "I", "G", "300101", 1, 0);
    row(day(3, 1), "A ", "A", "A", "F", code, 0, 1);
  }
  ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
  PrivateScope scope(rt);
  scope.declare("TITOLO", txt("Situazione Fornitori"));
  scope.declare("TARCH", txt("F"));
  StatementPrint p;
  p.layout = "sitcos";
  p.options.type = "F";
  p.options.kind = StatementKind::withOpening;
  p.device = txt("pdf");
  p.file = dir + "/sitcos";
  ASSERT_TRUE(printStatement(rt, scope, p));
  const std::string pdf = dir + "/sitcos.pdf";
  int status = 0;
  const std::string info = kob::testing::runProgram({pdfinfo, pdf}, status);
  ASSERT_EQ(status, 0) << info;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2) << info;
  // The amounts of a line in order (blank columns are not there).
  auto amounts = [](const std::string& line) {
    std::vector<int64_t> out;
    std::istringstream words(line);
    std::string w;
    while (words >> w)
      if (w.find(',') != std::string::npos) out.push_back(cents(w));
    return out;
  };
  int64_t opening = 0, period = 0;
  int accounts = 0, carries = 0, totals = 0;
  for (int page = 1; page <= 2; ++page) {
    const std::string text = kob::testing::runProgram({pdftotext, "-layout", "-enc", "UTF-8", "-f",
                                                       std::to_string(page), "-l", std::to_string(page), pdf, "-"},
                                                      status);
    EXPECT_NE(text.find("Pag. " + std::to_string(page)), std::string::npos) << text;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const std::string l = squeezed(line);
      const std::vector<int64_t> a = amounts(l);
      if (l.rfind("Riporto :", 0) == 0) {
        ++carries;
        EXPECT_EQ(page, 2);  // carried into the page header from the page before
        EXPECT_EQ(a, (std::vector<int64_t>{opening, period, opening + period})) << "page " << page << ": " << l;
      } else if (l.rfind("Totali :", 0) == 0) {
        ++totals;
        EXPECT_EQ(page, 2);
        EXPECT_EQ(a, (std::vector<int64_t>{248500, 7000, 255500})) << l;
      } else if (l.rfind("0001", 0) == 0) {
        ++accounts;
        const int64_t k = std::stoll(l.substr(0, 6)) - 100;
        EXPECT_EQ(a, (std::vector<int64_t>{k * 100, 100, (k + 1) * 100})) << l;
        if (a.size() == 3) opening += a[0], period += a[1];
      }
    }
    if (page == 1) {
      EXPECT_GT(accounts, 40) << text;
      EXPECT_LT(accounts, 70) << text;
    }
  }
  EXPECT_EQ(accounts, 70);
  EXPECT_EQ(carries, 1);
  EXPECT_EQ(totals, 1);
  EXPECT_EQ(opening, 248500);
}

}  // namespace
}  // namespace kob::balance::test
