// The reclassification schemes' evaluator as a table of formulas over a
// small trial balance: sums of prefixes of both group types, the sign rule
// of liabilities, constants and rows, a division by 0, a trailing
// operator, a bad item, the group record matched by its prefix, forward
// references on a second run, the rounding of the fixed schemes and their
// rounding rows; the trial balance found by prefix as a seek finds it, and
// a second run over a changed trial balance.
#include <gtest/gtest.h>

#include "books/statements/scheme_eval.h"
#include "books/statements/trial_prefixes.h"
#include "tests/books/statements/statements_fixture.h"

namespace kob::statements::test {
namespace {

TEST(SchemeFormula, NParseAndOperators) {
  EXPECT_EQ(nparse("110.2+R"), 6u);
  EXPECT_EQ(nparse("1101"), 0u);
  EXPECT_EQ(nparse(" 1"), 1u);
  bool byZero = false;
  EXPECT_EQ(applyOperator(10, 4, '-', byZero), 6);
  EXPECT_EQ(applyOperator(10, 4, '*', byZero), 40);
  EXPECT_EQ(applyOperator(10, 4, '/', byZero), 2.5);
  EXPECT_FALSE(byZero);
  EXPECT_EQ(applyOperator(10, 0, '/', byZero), 0);
  EXPECT_TRUE(byZero);
  EXPECT_EQ(rowNumber(10), "00010");
}

TEST(SchemeFormula, RoundingRowsOfTheFixedSchemes) {
  RowValues cee = {{"00385", 1000}, {"00570", 998}, {"00442", 9}, {"00443", 1}, {"00455", 0},
                   {"00835", 10},   {"00830", 4},   {"00825", 5}, {"00740", 0}, {"00743", 0}, {"00750", 0}};
  applyRoundingRows("CEE", cee);
  EXPECT_EQ(cee["00442"], 2);
  EXPECT_EQ(cee["00443"], 3);
  EXPECT_EQ(cee["00455"], 2);
  EXPECT_EQ(cee["00570"], 1000);
  EXPECT_EQ(cee["00740"], 1);
  EXPECT_EQ(cee["00743"], 1);
  EXPECT_EQ(cee["00750"], 1);
  EXPECT_EQ(cee["00825"], 6);
  RowValues xbr = {{"03850", 500}, {"05700", 500}, {"04420", 7}, {"04430", 3}, {"08350", 9}, {"08300", 9}};
  applyRoundingRows("XBR", xbr);
  EXPECT_EQ(xbr["04420"], 0);  // overwritten even when the difference is 0
  EXPECT_EQ(xbr["04430"], 3);
  EXPECT_EQ(xbr["05700"], 500);
  RowValues other = {{"00385", 10}, {"00442", 4}};
  applyRoundingRows("TST", other);
  EXPECT_EQ(other["00442"], 4);
}

class SchemeEvalTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    for (const auto& [code, name, type] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"11    ", "IMMOBILIZZAZIONI", "1"}, {"110101", "TERRENI", "1"}, {"110201", "FABBRICATI", "1"},
             {"21    ", "FONDI", "2"},            {"210101", "FONDO RISCHI", "2"}, {"210201", "FONDO ONERI", "2"},
             {"210301", "FONDO IN DARE", "2"}})
      chartAccount(code, name, type, "");
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7*prs\xA7*rcl\xA7*prr")}));
    excess("11    ", "", 7, 0);          // the group record itself
    excess("110101", "", 100, 0);
    excess("110201", "000001", 30, 0);
    excess("210101", "", 0, 400);
    excess("210201", "", 0, 100);
    excess("210301", "", 5, 0);          // a liability in debit: an anomaly
  }
  void excess(const char* code, const char* sub, double debit, double credit) {
    appendAsIs("prs", {{"CONTIP", txt("G")}, {"CODICE", txt(code)}, {"SCONTO", txt(sub)},
                       {"EDARE", num(debit)}, {"EAVERE", num(credit)}});
  }
  void schemeRow(const char* type, const char* row, const char* formula, double stored = 0) {
    appendAsIs("rcl", {{"TIPO", txt(type)}, {"RIGA", txt(row)}, {"FORM", txt(formula)}, {"VALAC", num(stored)}});
  }
  double stored(const char* type, const char* row) {
    dbf::WorkArea& r = area("rcl");
    r.setOrder(1);
    EXPECT_TRUE(r.seek(txt(std::string(type) + row), false, false) && r.found()) << row;
    return r.number("VALAC");
  }
};

TEST_F(SchemeEvalTest, FormulasAsATable) {
  struct Case {
    const char* row;
    const char* formula;
    double before, expected;
  };
  const std::vector<Case> cases = {
      {"00010", "C5", 0, 5},
      {"00020", "C0", 0, 0},
      {"00030", "1101+1102", 0, 130},      // both groups of type "1": the sum
      {"00040", "2101+2102", 0, -300},     // type "2": S1 - S2 = -400 - (-100)
      {"00050", "C100/R20", 9, 0},         // row 20 at 0: the message and 0
      {"00060", "R10-", 0, 5},             // a trailing operator: row 10
      {"00070", "110 120", 77, 77},        // an error at the blank: the old value
      {"00080", "11", 0, 137},             // the group record with a balance too
      {"00090", "C10/C3", 0, 3.33},        // a scheme of its own: cents
      {"00100", "C2*R30-C60", 0, 200},     // no precedence
      {"00110", "R999", 0, 0},             // a missing row
      {"00120", "", 4, 0},                 // an empty formula stores 0
      {"00130", "X1", 3, 3},               // an unknown item
      {"00140", "2103", 0, -5},            // a liability in debit, sign changed
  };
  for (const Case& c : cases) schemeRow("TST", c.row, c.formula, c.before);
  const SchemeRun run = evaluateScheme(rt, "TST", "");
  ASSERT_TRUE(run.found);
  ASSERT_TRUE(run.ok()) << run.message;
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(stored("TST", c.row), c.expected) << c.row << " " << c.formula;
  EXPECT_EQ(run.alerts, (std::vector<std::string>{
                            "\xA7" "Attenzione!\xA7" "Divisore = 0  nelle Formula:\xA7" "00050",
                            "\xA7" "Attenzione!\xA7" "Errore nella Formula:\xA7\xA7" "00070  120",
                            "\xA7" "Attenzione!\xA7" "Errore nella Formula:\xA7\xA7" "00130 X1"}));
  EXPECT_NE(run.anomalies.find("210301 FONDO IN DARE"), std::string::npos) << run.anomalies;
  EXPECT_EQ(run.anomalies.find("210101"), std::string::npos) << run.anomalies;
  // The accounts used, recorded in prr: row 30 took 110101 and 110201.
  std::vector<std::string> used;
  dbf::WorkArea& prr = area("prr");
  for (prr.goTop(); !prr.eof(); prr.skip(1))
    if (prr.text("RIGA") == "00030") used.push_back(prr.text("CODICE"));
  EXPECT_EQ(used, (std::vector<std::string>{"110101", "110201"}));
}

// The accounts on the wrong side of their group are named as a seek of the
// chart names them (the first record of a code; none when the chart lacks
// it), whether they are sought one by one (few) or met in one walk of the
// chart (many against its records).
TEST_F(SchemeEvalTest, WrongSideAccountsNamedAsTheirSeeksNameThem) {
  chartAccount("210301", "DOPPIONE", "2", "");  // a second record of the code: the first one names it
  excess("210399", "", 3, 0);                   // in debit and not in the chart
  struct Case {
    const char* type;
    std::vector<const char*> formulas;
    std::string anomalies;
  };
  const std::string both = "210301 FONDO IN DARE\n210399 \n";
  const std::vector<Case> cases = {
      {"TS1", {"210399"}, "210399 \n"},
      {"TS2", {"2101"}, ""},
      {"TS3", {"2103"}, both},
      {"TS4", {"2103", "21", "11", "2103", "2103"}, both + both + both + both},  // 8 against 28 records
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.formulas.size(); ++i) schemeRow(c.type, rowNumber(static_cast<double>(10 * (i + 1))).c_str(), c.formulas[i]);
    const SchemeRun run = evaluateScheme(rt, c.type, "");
    ASSERT_TRUE(run.found && run.ok()) << c.type << " " << run.message;
    EXPECT_EQ(run.anomalies, c.anomalies) << c.type;
  }
}

// A second run over the same trial balance changes no record of the
// scheme, a row that sums to -0 (a liability group without accounts)
// included: its bytes are those of 0.
TEST_F(SchemeEvalTest, AValueStoredAlreadyIsNotWrittenAgain) {
  schemeRow("TST", "00010", "2109");
  schemeRow("TST", "00020", "C5");
  ASSERT_TRUE(evaluateScheme(rt, "TST", "").ok());
  const uint64_t writes = area("rcl").table().writeSerial();
  ASSERT_TRUE(evaluateScheme(rt, "TST", "").ok());
  EXPECT_EQ(area("rcl").table().writeSerial(), writes);
  EXPECT_EQ(stored("TST", "00010"), 0);
  EXPECT_EQ(stored("TST", "00020"), 5);
}

TEST_F(SchemeEvalTest, ASubAccountFilterNarrowsTheAccounts) {
  schemeRow("TST", "00010", "1102");
  schemeRow("TST", "00020", "1101");
  ASSERT_TRUE(evaluateScheme(rt, "TST", "0000").ok());
  EXPECT_EQ(stored("TST", "00010"), 30);
  EXPECT_EQ(stored("TST", "00020"), 0);
}

TEST_F(SchemeEvalTest, ForwardReferencesChangeOnASecondRun) {
  schemeRow("TST", "00005", "R200");
  schemeRow("TST", "00200", "C42");
  ASSERT_TRUE(evaluateScheme(rt, "TST", "").ok());
  EXPECT_EQ(stored("TST", "00005"), 0);
  EXPECT_EQ(stored("TST", "00200"), 42);
  ASSERT_TRUE(evaluateScheme(rt, "TST", "").ok());
  EXPECT_EQ(stored("TST", "00005"), 42);
}

TEST_F(SchemeEvalTest, FixedSchemesInWholeEurosWithTheirRoundingRows) {
  schemeRow("CEE", "00385", "C1000.6");
  schemeRow("CEE", "00442", "C0");
  schemeRow("CEE", "00443", "C0");
  schemeRow("CEE", "00455", "C0");
  schemeRow("CEE", "00570", "C998.4");
  const SchemeRun run = evaluateScheme(rt, "CEE", "");
  ASSERT_TRUE(run.ok()) << run.message;
  EXPECT_EQ(stored("CEE", "00385"), 1001);
  EXPECT_EQ(stored("CEE", "00442"), 3);
  EXPECT_EQ(stored("CEE", "00443"), 3);
  EXPECT_EQ(stored("CEE", "00570"), 1001);
  EXPECT_FALSE(evaluateScheme(rt, "XYZ", "").found);
}

TEST_F(SchemeEvalTest, SumPrefixByName) {
  std::vector<Value> args = {txt("21"), txt(""), txt(""), txt("")};
  Value* refs[] = {nullptr, nullptr, &args[2], &args[3]};
  Args a(args.data(), refs, 4);
  const Value sum = rt.functions().find("SOMMAPRG")->fn(rt, a);
  EXPECT_EQ(sum.asNumber(), -495);
  EXPECT_EQ(args[2].textCopy(), "2");
  EXPECT_NE(args[3].textCopy().find("210301 FONDO IN DARE"), std::string::npos) << args[3].textCopy();
}

TEST_F(SchemeEvalTest, PrefixesFindTheAccountsOfASeek) {
  struct Case {
    const char* prefix;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {
      {"1", {"11    ", "110101", "110201"}},
      {"11", {"11    ", "110101", "110201"}},
      {"1101", {"110101"}},
      {"110201", {"110201"}},
      {"1102010", {}},  // longer than the code
      {"21", {"210101", "210201", "210301"}},
      {"2103", {"210301"}},
      {"3", {}},
      {"12", {}},
  };
  TrialPrefixes prefixes(area("prs"));
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const TrialAccount& a : prefixes.withPrefix(c.prefix)) found.push_back(a.code);
    EXPECT_EQ(found, c.codes) << c.prefix;
    std::string anomalies;
    std::vector<UsedAccount> used;
    sumPrefix(rt, c.prefix, "", "00010", anomalies, used);
    std::vector<std::string> walked;
    for (const UsedAccount& u : used) walked.push_back(u.code);
    EXPECT_EQ(found, walked) << c.prefix;
  }
  const std::span<const TrialAccount> one = prefixes.withPrefix("110201");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].subAccount, "000001");
  EXPECT_EQ(one[0].debit, Cents::whole(3000));
  EXPECT_EQ(one[0].credit, Cents());
}

TEST_F(SchemeEvalTest, ASecondRunOverAChangedTrialBalance) {
  schemeRow("TST", "00010", "1101");
  schemeRow("TST", "00020", "2101");
  schemeRow("TST", "00030", "C7");
  schemeRow("TST", "00040", "2102");
  ASSERT_TRUE(evaluateScheme(rt, "TST", "").ok());
  EXPECT_EQ(stored("TST", "00010"), 100);
  EXPECT_EQ(stored("TST", "00020"), 400);
  dbf::WorkArea& prs = area("prs");
  prs.setOrder(1);
  for (const auto& [code, debit, credit] : std::vector<std::tuple<const char*, double, double>>{
           {"110101", 0, 0}, {"210101", 0, 250.5}}) {
    ASSERT_TRUE(prs.seek(txt(std::string("G") + code), true, false) && prs.found()) << code;
    prs.put("EDARE", num(debit));
    prs.put("EAVERE", num(credit));
    ASSERT_TRUE(prs.commit());
  }
  const SchemeRun run = evaluateScheme(rt, "TST", "");
  ASSERT_TRUE(run.ok()) << run.message;
  EXPECT_EQ(stored("TST", "00010"), 0);       // from 100 to 0
  EXPECT_EQ(stored("TST", "00020"), 250.5);  // changed
  EXPECT_EQ(stored("TST", "00030"), 7);       // unchanged
  EXPECT_EQ(stored("TST", "00040"), 100);     // unchanged
  std::vector<std::pair<std::string, std::string>> used;
  dbf::WorkArea& prr = area("prr");
  for (prr.goTop(); !prr.eof(); prr.skip(1)) used.emplace_back(prr.text("RIGA"), prr.text("CODICE"));
  EXPECT_EQ(used, (std::vector<std::pair<std::string, std::string>>{
                      {"00010", "110101"}, {"00020", "210101"}, {"00040", "210201"}}));
  EXPECT_EQ(run.used.size(), 3u);
}

}  // namespace
}  // namespace kob::statements::test
