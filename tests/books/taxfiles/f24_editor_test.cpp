// The F24 form editor: the header's totals equal the sum of the section
// lines after every kind of edit (F10 in a grid, Esc half-way, Shift+F3),
// credits above debits block the save, the office code reaches the debit
// lines of the tax authority only, an emptied form is deleted with the
// message. The screens are driven as a person does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "books/taxfiles/f24_forms.h"
#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/dataentry.h"
#include "platform/os/desktop.h"
#include "tests/support/outside_tools.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/util/register.h"
#include "taxfiles_fixture.h"

namespace kob::taxfiles::test {
namespace {

using namespace kob::key;

constexpr const char* kTables = "tabe\xA7" "f24";
constexpr int kShiftF3 = -12;

struct Row {
  std::string code, section, tributo, sede, matrinps;
  double debit, credit;
};

class F24EditorTest : public TaxFilesTest {
 protected:
  F24EditorTest() {
    util::registerUtilFunctions(rt);
    forms::registerFormEngine(rt);
    for (const char* f : {"editf24", "anaf24", "ef24", "if24", "rf24", "cf24", "lf24"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.settings().confirm = true;
  }
  void SetUp() override {
    company("alfa.001", "001", "ROSSI", "01234567890", "");
    enter("alfa.001", "001", kTables);
  }
  void line(const char* code, const char* section, const char* tributo, double debit, double credit,
            const char* sede = "", const char* matrinps = "") {
    append("f24", {{"CODICE", txt(code)}, {"SCADENZA", Value::date(Date::fromDtos("20260616"))}, {"STATUS", txt("P")},
                   {"SEZIONE", txt(section)}, {"TRIBUTO", txt(tributo)}, {"SEDE", txt(sede)},
                   {"MATRINPS", txt(matrinps)}, {"DEBITO", num(debit)}, {"CREDITO", num(credit)}});
  }
  void header(const char* code, double debit, double credit, const char* descr = "") {
    append("f24", {{"CODICE", txt(code)}, {"SCADENZA", Value::date(Date::fromDtos("20260616"))}, {"STATUS", txt("P")},
                   {"DESCR", txt(descr)}, {"DEBITO", num(debit)}, {"CREDITO", num(credit)}});
  }
  // A form "01": two tax-authority lines and one social-security line.
  void storedForm() {
    header("01", 180, 30, "IVA GIUGNO");
    line("01", "E", "6006", 100, 0);
    line("01", "E", "6099", 0, 30);
    line("01", "I", "DM10", 80, 0, "1234", "MATRICOLA");
  }
  std::vector<Row> rows() {
    std::vector<Row> out;
    dbf::WorkArea* f = areas().find("f24");
    f->setOrder(0);
    for (f->goTop(); !f->eof(); f->skip(1))
      out.push_back({f->text("CODICE"), trimmed(f->text("SEZIONE")), trimmed(f->text("TRIBUTO")), trimmed(f->text("SEDE")),
                     trimmed(f->text("MATRINPS")), f->value("DEBITO").asNumber(), f->value("CREDITO").asNumber()});
    return out;
  }
  // Every header's totals equal the sums of its lines.
  void expectHeadersAgree() {
    std::map<std::string, std::pair<double, double>> sums, heads;
    for (const Row& r : rows()) {
      auto& target = r.section.empty() && r.tributo.empty() ? heads[r.code] : sums[r.code];
      target.first += r.debit;
      target.second += r.credit;
    }
    for (const auto& [code, head] : heads) {
      EXPECT_NEAR(head.first, sums[code].first, 0.001) << "debit of form " << code;
      EXPECT_NEAR(head.second, sums[code].second, 0.001) << "credit of form " << code;
    }
  }
  const Row* headerRow(const std::vector<Row>& all, const std::string& code) {
    for (const Row& r : all)
      if (r.code == code && r.section.empty() && r.tributo.empty()) return &r;
    return nullptr;
  }
  void type(const std::string& s) { backend->text(s); }
  // PRG15 over the keys queued; the tables open again afterwards.
  void runEditor() {
    areas().closeAll();
    EXPECT_FALSE(ok("PRG15"));
    EXPECT_EQ(backend->scriptLeft(), 0u) << "keys left unread";
    ASSERT_TRUE(ok("NETAPRFILE", {txt(kTables)}));
  }
};

// ---- the writes -----------------------------------------------------------

TEST_F(F24EditorTest, StoringASectionRewritesTheHeaderWithTheSums) {
  storedForm();
  F24Head head = *readF24Head(rt, "01");
  EXPECT_EQ(head.descr.substr(0, 10), "IVA GIUGNO");
  F24Line a;
  a.section = 'J';
  a.tributo = "3802";
  a.debit = Cents::of(12.34);
  ASSERT_TRUE(storeF24Section(rt, head, 'J', {a, F24Line{}}).ok());
  expectHeadersAgree();
  EXPECT_EQ(headerRow(rows(), "01")->debit, 192.34);
  ASSERT_TRUE(storeF24Section(rt, head, 'E', {}).ok());  // the section emptied
  expectHeadersAgree();
  EXPECT_EQ(headerRow(rows(), "01")->debit, 92.34);
  EXPECT_EQ(headerRow(rows(), "01")->credit, 0);
  EXPECT_EQ(rows().size(), 3u) << "header, I and J lines; the blank line not stored";
}

TEST_F(F24EditorTest, TheOfficeCodeReachesTheDebitLinesOnly) {
  std::vector<F24Line> lines(3);
  lines[0] = {'E', "6006", "", "", "XXX", "OLD", "", "", Cents::of(10), Cents()};
  lines[1] = {'E', "6099", "", "", "XXX", "OLD", "", "", Cents(), Cents::of(5)};
  lines[2] = {'I', "DM10", "", "", "1234", "MATR", "", "", Cents::of(10), Cents()};
  applyOfficeCodes(lines, "ABC", "12345678901");
  EXPECT_EQ(lines[0].sede + "/" + lines[0].matrinps, "ABC/12345678901");
  EXPECT_EQ(lines[1].sede + "/" + lines[1].matrinps, "/");
  EXPECT_EQ(lines[2].sede + "/" + lines[2].matrinps, "1234/MATR");
  std::vector<F24Line> untouched = {lines[2]};
  applyOfficeCodes(untouched, "", "");
  EXPECT_EQ(untouched[0].sede, "1234");
}

TEST_F(F24EditorTest, CreditsAboveDebitsAreRefused) {
  struct Case {
    double debit, credit;
    bool ok;
  };
  for (const Case& c : {Case{100, 100, true}, Case{100, 99.99, true}, Case{100, 100.01, false}, Case{0, 0, true}}) {
    F24Totals t;
    t.debit[2] = Cents::of(c.debit);
    t.credit[0] = Cents::of(c.credit);
    const common::Outcome out = checkF24Credits(t);
    EXPECT_EQ(out.ok(), c.ok) << c.debit << " " << c.credit;
    if (!c.ok) {
      EXPECT_EQ(out.message, "Totale crediti maggiore del totale debiti");
    }
  }
}

TEST_F(F24EditorTest, TheNextCodeFollowsTheHighest) {
  EXPECT_EQ(nextF24Code(rt), "01");
  header("07", 0, 0);
  header("03", 0, 0);
  EXPECT_EQ(nextF24Code(rt), "08");
}

// ---- the screens ----------------------------------------------------------

TEST_F(F24EditorTest, ANewFormTypedInItsGridIsStoredWithItsTotals) {
  backend->key(kF10);  // code "01" proposed
  backend->key(kF4);   // the tax-authority grid
  type("6006");
  backend->key(kEnter);
  type("0101");
  backend->key(kEnter);
  type("2026");
  backend->key(kEnter);
  type("150,50");
  backend->key(kEnter);
  backend->key(kF10);  // on the row just typed
  backend->key(kF10);  // the form saved
  backend->key(kEsc);  // the code form left
  runEditor();
  const std::vector<Row> all = rows();
  ASSERT_EQ(all.size(), 2u);
  ASSERT_NE(headerRow(all, "01"), nullptr);
  EXPECT_EQ(headerRow(all, "01")->debit, 150.5);
  EXPECT_TRUE(sawText("150,50"));
  expectHeadersAgree();
}

// Each section's grid from its key: a line typed and saved with F10 on it.
TEST_F(F24EditorTest, EveryGridStoresItsOwnSection) {
  struct Grid {
    int key;
    const char* section;
    std::vector<std::string> cells;  // typed, Enter after each; the last one closed by F10
  };
  const std::vector<Grid> grids = {
      {kF4, "E", {"6006", "0101", "2026", "10"}},
      {kF5, "I", {"1234", "DM10", "MATR", "012026", "022026", "20"}},
      {kF6, "J", {"", "3802", "", "2026", "30"}},
      {kF7, "K", {"H501", "3918", "", "2026", "40"}},
      {kF8, "L", {"12345", "12345678", "12", "123456", "P", "50"}},
  };
  backend->key(kF10);
  for (const Grid& g : grids) {
    backend->key(g.key);
    for (size_t i = 0; i < g.cells.size(); ++i) {
      type(g.cells[i]);
      backend->key(i + 1 < g.cells.size() ? kEnter : kF10);
    }
  }
  backend->key(kF10);
  backend->key(kEsc);
  runEditor();
  std::vector<std::string> got;
  for (const Row& r : rows()) got.push_back(r.section + ":" + r.tributo + ":" + r.sede);
  EXPECT_EQ(got, (std::vector<std::string>{"::", "E:6006:", "I:DM10:1234", "J:3802:14", "K:3918:H501", "L:12:12345"}));
  EXPECT_EQ(headerRow(rows(), "01")->debit, 150);
  expectHeadersAgree();
}

// One Enter too many on a grid's last line opens an empty row: Up, F3 or
// F10 leave it without a refusal, and the empty row is not stored.
TEST_F(F24EditorTest, AnEmptyRowAfterTheLastLineIsLeftWithUpF3OrF10) {
  struct Grid {
    int key;
    std::vector<std::string> cells;  // typed up to the debit, Enter after each
    std::vector<int> leave;          // on the empty row; F10 stores
  };
  const std::vector<Grid> grids = {
      {kF4, {"6006", "0101", "2026", "10"}, {kUp, kF10}},
      {kF5, {"1234", "DM10", "MATR", "012026", "022026", "20"}, {kF10}},
      {kF6, {"", "3802", "", "2026", "30"}, {kF3, kF10}},
      {kF7, {"H501", "3918", "", "2026", "40"}, {kUp, kF10}},
      {kF8, {"12345", "12345678", "12", "123456", "P", "50"}, {kF10}},
  };
  backend->key(kF10);
  for (const Grid& g : grids) {
    backend->key(g.key);
    for (const std::string& c : g.cells) {
      type(c);
      backend->key(kEnter);
    }
    backend->key(kEnter);  // past the credit: the new row
    for (int k : g.leave) backend->key(k);
  }
  backend->key(kF10);
  backend->key(kEsc);
  runEditor();
  EXPECT_FALSE(sawText("Valore errato o non ammesso"));
  std::vector<std::string> got;
  for (const Row& r : rows()) got.push_back(r.section + ":" + r.tributo + ":" + r.sede);
  EXPECT_EQ(got, (std::vector<std::string>{"::", "E:6006:", "I:DM10:1234", "J:3802:14", "K:3918:H501", "L:12:12345"}));
  EXPECT_EQ(headerRow(rows(), "01")->debit, 150);
  expectHeadersAgree();
}

TEST_F(F24EditorTest, EscHalfWayInAGridKeepsTheStoredLines) {
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kF4);
  type("9999");  // the first line's tax code overtyped
  backend->key(kEnter);
  backend->key(kEsc);
  backend->key(kEsc);  // twice: left without the question
  backend->key(kEsc);  // the form
  backend->key(kEsc);  // the code form
  runEditor();
  const std::vector<Row> all = rows();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1].tributo, "6006");
  EXPECT_EQ(headerRow(all, "01")->debit, 180);
  expectHeadersAgree();
}

TEST_F(F24EditorTest, ShiftF3EmptiesTheSectionAndTheTotalsFollow) {
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kF4);
  backend->key(kShiftF3);
  type("s");           // Yes: the section emptied
  backend->key(kF10);  // the form saved
  backend->key(kEsc);
  runEditor();
  const std::vector<Row> all = rows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(headerRow(all, "01")->debit, 80);
  EXPECT_EQ(headerRow(all, "01")->credit, 0);
  expectHeadersAgree();
}

TEST_F(F24EditorTest, F3InAGridDeletesTheRowAndF10StoresTheRest) {
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kF4);
  backend->key(kF3);   // the first line (6006) deleted
  backend->key(kF10);  // the grid saved
  backend->key(kF10);  // the form saved
  backend->key(kEsc);
  runEditor();
  std::vector<std::string> got;
  for (const Row& r : rows())
    if (!r.section.empty()) got.push_back(r.section + ":" + r.tributo);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"E:6099", "I:DM10"}));
  EXPECT_EQ(headerRow(rows(), "01")->debit, 80);
  EXPECT_EQ(headerRow(rows(), "01")->credit, 30);
  expectHeadersAgree();
}

TEST_F(F24EditorTest, F3OfTheFormDeletesItOnlyWhenConfirmed) {
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kF3);
  backend->key(kEnter);  // No, the default
  backend->key(kF3);
  type("s");             // Yes
  backend->key(kEsc);    // the code form
  runEditor();
  EXPECT_TRUE(sawText("Confermi la cancellazione totale della delega?"));
  EXPECT_TRUE(rows().empty());
}

TEST_F(F24EditorTest, CreditsAboveDebitsBlockTheSave) {
  header("02", 10, 50, "VECCHIA");
  line("02", "E", "6099", 10, 50);
  type("02");
  backend->key(kF10);
  backend->key(kEnter);  // due date
  backend->key(kEnter);  // status
  type("NUOVA");
  backend->key(kF10);    // refused
  backend->key(kEnter);  // the message
  backend->key(kEsc);
  backend->key(kEsc);
  runEditor();
  EXPECT_TRUE(sawText("Totale crediti maggiore del totale debiti"));
  EXPECT_EQ(trimmed(rows()[0].code), "02");
  dbf::WorkArea* f = areas().find("f24");
  f->goTop();
  EXPECT_EQ(trimmed(f->text("DESCR")), "VECCHIA");
}

TEST_F(F24EditorTest, AFormEmptiedIsDeletedWithTheMessage) {
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kF4);
  backend->key(kShiftF3);
  type("s");
  backend->key(kF5);  // the social-security grid
  backend->key(kShiftF3);
  type("s");
  backend->key(kF10);    // saved: nothing left
  backend->key(kEnter);  // the message
  backend->key(kEsc);
  runEditor();
  EXPECT_TRUE(sawText("Nessuna sezione compilata:"));
  EXPECT_TRUE(rows().empty());
}

TEST_F(F24EditorTest, ANewFormSavedEmptyIsAHeaderWithZeroTotals) {
  backend->key(kF10);
  backend->key(kF10);
  backend->key(kEsc);
  runEditor();
  const std::vector<Row> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].code, "01");
  EXPECT_EQ(all[0].debit, 0);
}

TEST_F(F24EditorTest, TheOfficeCodeTypedReachesTheDebitLinesOfTheGrid) {
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kEnter);  // due date
  backend->key(kEnter);  // status
  backend->key(kEnter);  // description
  type("ABC");
  backend->key(kEnter);
  type("12345678901");
  backend->key(kEnter);
  backend->key(kF4);
  backend->key(kF10);  // the grid saved as it is
  backend->key(kF10);
  backend->key(kEsc);
  runEditor();
  const std::vector<Row> all = rows();
  std::vector<std::string> codes;
  for (const Row& r : all)
    if (r.section == "E") codes.push_back(r.tributo + ":" + r.sede + "/" + r.matrinps);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"6006:ABC/12345678901", "6099:/"}));
  expectHeadersAgree();
}

TEST_F(F24EditorTest, ThePickListPutsTheChosenCode) {
  storedForm();
  header("05", 10, 0, "ACCONTO");
  line("05", "K", "3918", 10, 0);
  backend->key(kF2);
  backend->key(kDown);
  backend->key(kEnter);  // "05" chosen
  backend->key(kF10);    // form 05
  backend->key(kEsc);
  backend->key(kEsc);
  runEditor();
  EXPECT_TRUE(sawText("Selezione delega"));
  EXPECT_TRUE(sawText("Delega F24 n. 05"));
}

// The printed form: without its background image the user is told, and
// the PDF holds the form's lines by section and its totals.
class F24PrintTest : public F24EditorTest {
 protected:
  F24PrintTest() {
    report::registerReportFunctions(rt);
    container = data::test::tablesContainer({"f24"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
  }
  std::string container;
  std::vector<std::string> opened;
};

TEST_F(F24PrintTest, TheFormPrintsWithoutItsAbsentBackgroundAndSaysSo) {
  const std::string qpdf = kob::testing::findInPath("qpdf");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty(), "qpdf mancante");
  storedForm();
  type("01");
  backend->key(kF10);
  backend->key(kF9);
  backend->key(kEnter);  // no background image
  backend->pause(1000);  // the print runs
  backend->key(kEsc);
  backend->key(kEsc);
  runEditor();
  EXPECT_TRUE(sawText("f24.jpg non trovata:"));
  ASSERT_EQ(opened.size(), 1u);
  int status = -1;
  const std::string out = kob::testing::runProgram({qpdf, "--check", opened[0]}, status);
  EXPECT_EQ(status, 0) << out;
  const std::string pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!pdftotext.empty(), "pdftotext mancante");
  const std::string text = kob::testing::runProgram({pdftotext, "-layout", opened[0], "-"}, status);
  EXPECT_NE(text.find("DELEGA F24 N. 01"), std::string::npos) << text;
  EXPECT_NE(text.find("SCADENZA 16/06/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("IVA GIUGNO"), std::string::npos) << text;
  EXPECT_NE(text.find("ERARIO"), std::string::npos) << text;
  EXPECT_NE(text.find("INPS"), std::string::npos) << text;
  EXPECT_LT(text.find("6006"), text.find("DM10")) << text;
  EXPECT_NE(text.find("150,00"), std::string::npos) << "the balance 180 - 30\n" << text;
}

// In each section's grid, Esc and "No" to the question on a row typed up to
// its last cell give the row back as typed: F10 then stores all of it.
TEST_F(F24EditorTest, EscThenNoInEveryGridKeepsTheRowAsTyped) {
  struct Grid {
    int key;
    std::vector<std::string> cells;  // typed, Enter after each but the last
  };
  const std::vector<Grid> grids = {
      {kF4, {"6006", "0101", "2026", "10"}},
      {kF5, {"1234", "DM10", "MATR", "012026", "022026", "20"}},
      {kF6, {"", "3802", "", "2026", "30"}},
      {kF7, {"H501", "3918", "", "2026", "40"}},
      {kF8, {"12345", "12345678", "12", "123456", "P", "50"}},
  };
  backend->key(kF10);
  for (const Grid& g : grids) {
    backend->key(g.key);
    for (size_t i = 0; i < g.cells.size(); ++i) {
      type(g.cells[i]);
      if (i + 1 < g.cells.size()) backend->key(kEnter);
    }
    backend->key(kEsc);
    backend->pause(500);  // alone: the question is asked
    type("N");
    backend->key(kF10);  // the row as typed, stored
  }
  backend->key(kF10);
  backend->key(kEsc);
  runEditor();
  EXPECT_TRUE(sawText("Confermi l'abbandono senza registrazione?"));
  std::vector<std::string> got;
  for (const Row& r : rows()) got.push_back(r.section + ":" + r.tributo + ":" + r.sede);
  EXPECT_EQ(got, (std::vector<std::string>{"::", "E:6006:", "I:DM10:1234", "J:3802:14", "K:3918:H501", "L:12:12345"}));
  EXPECT_EQ(headerRow(rows(), "01")->debit, 150);
  expectHeadersAgree();
}

}  // namespace
}  // namespace kob::taxfiles::test
