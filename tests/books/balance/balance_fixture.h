// The trial balance's tests: a company folder with the journal's fixture,
// the trial balance registered and its tables open, helpers that write
// journal rows and parties as they stand, set the month flags, freeze
// months, build the table and read it back record by record.
#pragma once

#include <string>
#include <vector>

#include "books/balance/balance_module.h"
#include "books/balance/statement_lines.h"
#include "books/balance/trial_balance.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::balance::test {

using journal::test::JournalTest;

class TrialBalanceTest : public JournalTest {
 protected:
  TrialBalanceTest() { registerBalance(rt); }
  void SetUp() override { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")})); }

  // One journal row written as it stands (no checks: the tests build
  // unbalanced periods too).
  void row(Date d, const char* type, const char* cls, const char* letter, const char* kind, const char* code,
           double debit, double credit, const char* sub = "") {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt(type)},
                                 {"CDOC", txt(cls)},
                                 {"NDOC", txt("000001")},
                                 {"RIGA", txt(letter)},
                                 {"CONTIP", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"SCONTO", txt(sub)},
                                 {"DARE", num(debit)},
                                 {"AVERE", num(credit)}}),
              0u);
  }
  // A balanced two-row entry: debit `a`, credit `b`.
  void entry(Date d, const char* type, const char* a, const char* b, double amount) {
    row(d, type, "P", "A", "G", a, amount, 0);
    row(d, type, "P", "R", "G", b, 0, amount);
  }
  // A party with its control account; named "PARTE " + code unless named,
  // of municipality `town`.
  void party(const char* kind, const char* code, const char* control, const std::string& name = "",
             const char* town = "") {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"RAGSOC", txt(name.empty() ? std::string("PARTE ") + code : name)},
                                 {"AGGANC", txt(control)},
                                 {"CODCOM", txt(town)}}),
              0u);
  }
  void setFlags(const std::string& flags) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    if (!t.seek(txt("G000"), false, false) || !t.found()) {
      ASSERT_TRUE(t.append(false));
      t.put(t.fieldPos("TIPO") - 1, txt("G"));
      t.put(t.fieldPos("CODICE") - 1, txt("000"));
    } else {
      ASSERT_TRUE(t.lockRecord(t.recno(), false));
    }
    t.put(t.fieldPos("DESCR") - 1, txt(flags));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }
  // Every journal row deleted.
  void clearJournal() {
    dbf::WorkArea& m = area("mov");
    for (m.goTop(); !m.eof(); m.goTop()) {
      ASSERT_TRUE(m.lockRecord(m.recno(), false));
      m.setDeleted(true);
      ASSERT_TRUE(m.commit());
      m.unlock(0);
    }
  }
  void freeze(const char* month) {
    if (!areas().find("prg")) {
      ASSERT_TRUE(ok("NETAPRFILE", {txt("*prg")}));
    }
    select("prg");
    ASSERT_TRUE(ok("CONGELA", {txt(month), yes(false)})) << month;
  }
  bool build(Date from, Date to, const char* mode) {
    if (!areas().find("prg")) {
      EXPECT_TRUE(ok("NETAPRFILE", {txt("*prg")}));
    }
    select("prg");
    return ok("SITUAZIONECONTABILE", {Value::date(from), Value::date(to), txt(mode)});
  }
  // The records of `prs` in key order: "type code sub adare aavere dare avere edare eavere".
  std::vector<std::string> table() {
    std::vector<std::string> out;
    dbf::WorkArea& p = area("prs");
    p.setOrder(1);
    auto n = [&](const char* f) { return money(p.get(p.fieldPos(f) - 1).asNumber()); };
    for (p.goTop(); !p.eof(); p.skip(1))
      if (trimmed(p.text("CONTIP")).empty())  // the stamp: its period (its build marks change with the clock)
        out.push_back(p.text("CONTIP") + p.text("CODICE") + "|" + p.text("SCONTO") + " " + n("DARE") + " " + n("AVERE"));
      else
        out.push_back(p.text("CONTIP") + p.text("CODICE") + "|" + p.text("SCONTO") + " " + n("ADARE") + " " +
                      n("AAVERE") + " " + n("DARE") + " " + n("AVERE") + " " + n("EDARE") + " " + n("EAVERE"));
    return out;
  }
  static std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
      if (c == '\r') continue;
      else if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // A statement line as the text print shows it, squeezed; the amounts in
  // cents.
  static std::string lineText(const StatementLine& l) {
    std::string text = l.code + " " + l.name;
    for (int64_t c : l.amounts) text += " " + std::to_string(c);
    return squeezed(text);
  }
  // A fixture journal over January to April.
  void fixtureJournal() {
    party("C", "000001", "140101");
    party("F", "000002", "200101");
    entry(day(1, 1), "BA", "100104", "160201", 1000.00);
    row(day(1, 10), "V ", "V", "A", "C", "000001", 122.00, 0);
    row(day(1, 10), "V ", "V", "J", "G", "400101", 0, 100.00);
    row(day(1, 10), "V ", "V", "J", "G", "170101", 0, 22.00);
    row(day(2, 5), "A ", "A", "A", "F", "000002", 0, 61.00);
    row(day(2, 5), "A ", "A", "I", "G", "300101", 50.00, 0, "000003");
    row(day(2, 5), "A ", "A", "I", "G", "170102", 11.00, 0);
    entry(day(3, 15), "P ", "160201", "100104", 0.10);
    row(day(3, 20), "P ", "P", "A", "C", "000001", 0, 122.00);
    row(day(3, 20), "P ", "P", "R", "G", "160201", 122.00, 0);
    entry(day(4, 30), "P ", "300101", "160201", 33.33);
    row(day(4, 30), "P ", "P", "B", "G", "999999", 5, 0);  // a memo row never counts
  }
};

}  // namespace kob::balance::test
