// The checker of the books on hand-built journals: a sound set of documents
// gives no violation; each fixture breaks one invariant and the checker
// names it. The command kob_bookcheck gives the same verdict as exit code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>

#include "books/common/book_check.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::books {
namespace {

// One journal or warehouse row as the fixtures write it: type, class, number and letter fill CAUS,
// CDOC, NDOC and RIGA, while kind and code fill CONTIP and CODICE.
struct RawRow {
  Date date;
  std::string type, cls, number, letter, kind, code;
  double debit = 0, credit = 0;
};

// Every fixture date falls in 2026, the year the checker is run for.
Date d(int m, int day) { return Date::fromYmd(2026, m, day); }

class BookCheckTest : public data::test::DataTest {
 protected:
  // Seeds tabe with the document types P, V and ZM and with the G000 record, whose DESCR of twelve
  // flags is all N, so no month starts frozen.
  BookCheckTest() {
    reopen();
    code("C", "P  ", "", "P        A");
    code("C", "V  ", "", "V1       AG");
    code("C", "ZM ", "", "P        M");
    code("G", "000", "NNNNNNNNNNNN", "");
  }
  ~BookCheckTest() override { areas().closeAll(); }

  // The tables, exclusively: the fixtures empty them.
  void reopen() { EXPECT_TRUE(ok("NETAPRFILE", {txt("*tabe\xA7*mov\xA7*prg\xA7*ana\xA7*pdc\xA7*mag")})); }

  // Appends one tabe record; fields not given stay blank.
  void code(const char* kind, const char* c, const char* descr, const char* filler) {
    dbf::WorkArea* t = areas().find("tabe");
    t->append(false);
    t->put(t->fieldPos("TIPO") - 1, txt(kind));
    t->put(t->fieldPos("CODICE") - 1, txt(c));
    t->put(t->fieldPos("DESCR") - 1, txt(descr));
    t->put(t->fieldPos("FILLER") - 1, txt(filler));
    t->commit();
    t->unlock(0);
  }
  // A party of `ana` with its link account.
  void party(const char* kind, const char* c, const char* account) {
    dbf::WorkArea* a = areas().find("ana");
    a->append(false);
    a->put(a->fieldPos("TIPO") - 1, txt(kind));
    a->put(a->fieldPos("CODICE") - 1, txt(c));
    a->put(a->fieldPos("AGGANC") - 1, txt(account));
    a->commit();
    a->unlock(0);
  }
  void account(const char* c) {
    dbf::WorkArea* a = areas().find("pdc");
    a->append(false);
    a->put(a->fieldPos("CODICE") - 1, txt(c));
    a->commit();
    a->unlock(0);
  }
  // Appends one mov record. Debit and credit are written as separate numbers, so a row may carry
  // both, which one broken case needs.
  void row(const RawRow& r) {
    dbf::WorkArea* m = areas().find("mov");
    m->append(false);
    m->put(m->fieldPos("DATA") - 1, Value::date(r.date));
    m->put(m->fieldPos("CAUS") - 1, txt(r.type));
    m->put(m->fieldPos("CDOC") - 1, txt(r.cls));
    m->put(m->fieldPos("NDOC") - 1, txt(r.number));
    m->put(m->fieldPos("RIGA") - 1, txt(r.letter));
    m->put(m->fieldPos("CONTIP") - 1, txt(r.kind));
    m->put(m->fieldPos("CODICE") - 1, txt(r.code));
    m->put(m->fieldPos("DARE") - 1, num(r.debit));
    m->put(m->fieldPos("AVERE") - 1, num(r.credit));
    m->commit();
    m->unlock(0);
  }
  // A row of the warehouse table.
  void goodsRow(const RawRow& r) {
    dbf::WorkArea* m = areas().find("mag");
    m->append(false);
    m->put(m->fieldPos("DATA") - 1, Value::date(r.date));
    m->put(m->fieldPos("CAUS") - 1, txt(r.type));
    m->put(m->fieldPos("CDOC") - 1, txt(r.cls));
    m->put(m->fieldPos("NDOC") - 1, txt(r.number));
    m->put(m->fieldPos("RIGA") - 1, txt(r.letter));
    m->put(m->fieldPos("CONTIP") - 1, txt(r.kind));
    m->put(m->fieldPos("CODICE") - 1, txt(r.code));
    m->put(m->fieldPos("DARE") - 1, num(r.debit));
    m->put(m->fieldPos("AVERE") - 1, num(r.credit));
    m->commit();
    m->unlock(0);
  }
  // A goods invoice of `goods` + 22 of VAT, with head total `head`.
  void goodsInvoice(const char* number, double head, double goods) {
    // The A head row debits the customer by head, the J row credits goods, and the R row credits
    // 22 of VAT to 360101. The checker wants head to equal goods plus 22, so 122 with 100 is sound
    // and 120 is not.
    goodsRow({d(2, 5), "V ", "V", number, "A", "C", "000001", head, 0});
    goodsRow({d(2, 5), "V ", "V", number, "J", "M", "ART1", 0, goods});
    goodsRow({d(2, 5), "V ", "V", number, "R", "G", "360101", 0, 22});
  }
  // A balanced document of two rows.
  void doc(Date date, const char* type, const char* cls, const char* number, double amount = 10) {
    // Debit on 100104 in the A row and the same amount credited to 160201 in the R row, so the
    // document balances; the progressive fixtures sum these two accounts.
    row({date, type, cls, number, "A", "G", "100104", amount, 0});
    row({date, type, cls, number, "R", "G", "160201", 0, amount});
  }
  // Appends a prg record for a two-digit month; kind R with code 000000 is the month total that
  // the frozen-month cases look for.
  void progressive(const char* kind, const char* c, const char* month, double debit, double credit) {
    dbf::WorkArea* p = areas().find("prg");
    p->append(false);
    p->put(p->fieldPos("CONTIP") - 1, txt(kind));
    p->put(p->fieldPos("CODICE") - 1, txt(c));
    p->put(p->fieldPos("MESE") - 1, txt(month));
    p->put(p->fieldPos("DARE") - 1, num(debit));
    p->put(p->fieldPos("AVERE") - 1, num(credit));
    p->commit();
    p->unlock(0);
  }
  // Seeks G000 as TIPO plus CODICE in order 1 and rewrites its DESCR. A leading S freezes month
  // 01, which the progressive cases rely on.
  void flags(const char* f) {
    dbf::WorkArea* t = areas().find("tabe");
    t->setOrder(1);
    ASSERT_TRUE(t->seek(txt("G000"), false, false) && t->found());
    t->lockRecord(t->recno(), false);
    t->put(t->fieldPos("DESCR") - 1, txt(f));
    t->commit();
    t->unlock(0);
  }
  // Closes every area so the checker reads the files on disk, then runs it for company 001 and
  // year 2026 and reopens the tables for the next case. problem reports a failed run, apart from
  // the violations.
  std::vector<std::string> check() {
    areas().closeAll();
    files::FileSystem fs;
    BookReport r = BookCheck::run(fs, dir, "001", 2026);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    reopen();
    return r.violations;
  }
};

TEST_F(BookCheckTest, SoundBooksHaveNoViolation) {
  doc(d(1, 5), "P ", "P", "000001");
  // January holds P 000001 at 10, P 000002 at 0.10 and ZM 000001 at 10, so each side sums to
  // 20.10, the figure the progressives below must show.
  doc(d(1, 6), "P ", "P", "000002", 0.10);
  doc(d(2, 1), "V ", "V", "000001");
  doc(d(2, 3), "V ", "V", "000002");
  doc(d(1, 5), "ZM", "P", "000001");
  doc(d(2, 5), "ZM", "P", "000001");  // monthly numbering restarts
  row({d(1, 6), "P ", "P", "000002", "B", "F", "000001", 50, 10});  // B rows outside totals
  row({d(1, 6), "P ", "P", "000002", "L", "F", "000001", 50, 0});
  row({d(1, 6), "P ", "P", "000002", "D", "D", "", 0, 0});  // a description row needs no account
  account("14");  // a group, a ledger and an account of the chart
  account("1401");
  account("140001");
  party("C", "000001", "140001");
  // February is not frozen, so this document needs no progressives; its head row is on customer
  // 000001, whose link account 140001 is in the chart.
  row({d(2, 7), "P ", "P", "000003", "A", "C", "000001", 5, 0});
  row({d(2, 7), "P ", "P", "000003", "R", "G", "160201", 0, 5});
  flags("SNNNNNNNNNNN");
  // Month 01 is frozen by the flags above, so the progressive of each account and the R total must
  // equal the sums of January's rows: 20.10 on each side.
  progressive("G", "100104", "01", 20.10, 0);
  progressive("G", "160201", "01", 0, 20.10);
  progressive("R", "000000", "01", 20.10, 20.10);
  EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(BookCheckTest, EachBrokenInvariantIsFound) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::string expected;  // beginning of the one line expected
  };
  // Each case writes the least data that breaks one rule, so every other rule still holds and
  // exactly one line comes out. The extra A row of the first case carries no amount, so its
  // document still balances. The last case shows that a link to 1400 is reported as missing even
  // though pdc holds that code.
  const std::vector<Case> cases = {
      {"two head rows", [&] { doc(d(1, 5), "P ", "P", "000001"); row({d(1, 5), "P ", "P", "000001", "A", "G", "1", 0, 0}); },
       "Doc. P  000001 del 05/01/2026: 2 righe di testata"},
      {"orphan rows", [&] { row({d(1, 5), "P ", "P", "000001", "R", "G", "1", 5, 0}); row({d(1, 5), "P ", "P", "000001", "R", "G", "2", 0, 5}); },
       "Doc. P  000001 del 05/01/2026: righe senza riga di testata"},
      {"unbalanced by a cent", [&] { row({d(1, 5), "P ", "P", "000001", "A", "G", "1", 100, 0}); row({d(1, 5), "P ", "P", "000001", "R", "G", "2", 0, 99.99}); },
       "Doc. P  000001 del 05/01/2026: non quadra (dare 100,00, avere 99,99, differenza 0,01)"},
      {"both sides", [&] { row({d(1, 5), "P ", "P", "000001", "A", "G", "1", 5, 5}); },
       "Doc. P  000001 del 05/01/2026: la riga 1 ha sia dare sia avere"},
      {"amount without an account", [&] { row({d(1, 5), "P ", "P", "000001", "A", "G", "100104", 5, 0}); row({d(1, 5), "P ", "P", "000001", "R", "G", "", 0, 5}); },
       "Doc. P  000001 del 05/01/2026: la riga 2 ha un importo senza conto"},
      {"class differs", [&] { row({d(1, 5), "P ", "P", "000001", "A", "G", "1", 5, 0}); row({d(1, 5), "P ", "V", "000001", "R", "G", "2", 0, 5}); },
       "Doc. P  000001 del 05/01/2026: classe del documento diversa tra le righe"},
      {"other year", [&] { doc(Date::fromYmd(2025, 12, 31), "P ", "P", "000001"); },
       "Doc. P  000001 del 31/12/2025: data fuori dall'esercizio 2026"},
      {"annual number twice", [&] { doc(d(1, 5), "P ", "P", "000001"); doc(d(1, 6), "P ", "P", "000001"); },
       "Doc. P  000001: numero ripetuto con date 05/01/2026, 06/01/2026"},
      {"monthly number twice in a month", [&] { doc(d(1, 5), "ZM", "P", "000001"); doc(d(1, 6), "ZM", "P", "000001"); },
       "Doc. ZM 000001: numero ripetuto con date 05/01/2026, 06/01/2026"},
      {"sales numbers against dates", [&] { doc(d(2, 5), "V ", "V", "000001"); doc(d(2, 1), "V ", "V", "000002"); },
       "Doc. V  000002 del 01/02/2026: data anteriore al documento n. 000001 del 05/02/2026"},
      {"frozen month differs", [&] { doc(d(1, 5), "P ", "P", "000001"); flags("SNNNNNNNNNNN"); progressive("G", "100104", "01", 9, 0); progressive("G", "160201", "01", 0, 10); progressive("R", "000000", "01", 10, 10); },
       "Progressivi del mese 01, conto G 100104: diversi dalla somma delle righe"},
      {"frozen month without total", [&] { flags("SNNNNNNNNNNN"); },
       "Progressivi del mese 01: manca il totale del mese congelato"},
      {"progressives of an open month", [&] { progressive("R", "000000", "02", 0, 0); },
       "Progressivi del mese 02: presenti per un mese non congelato"},
      {"supplier without link account", [&] { account("400001"); party("F", "000004", ""); },
       "Anagrafica F 000004: manca il conto di aggancio"},
      {"link account not in the chart", [&] { account("140001"); party("C", "000001", "140002"); },
       "Anagrafica C 000001: conto di aggancio 140002 inesistente nel piano dei conti"},
      {"link account a ledger, not an account", [&] { account("1400"); party("C", "000001", "1400"); },
       "Anagrafica C 000001: conto di aggancio 1400 inesistente nel piano dei conti"},
  };
  for (const Case& c : cases) {
    // Every case starts from empty mov, prg, ana and pdc with all months open; tabe is not zapped,
    // so the type codes the constructor seeded remain.
    for (const char* alias : {"mov", "prg", "ana", "pdc"}) areas().find(alias)->zap();
    flags("NNNNNNNNNNNN");
    c.breakIt();
    const std::vector<std::string> v = check();
    // On a count mismatch the first violation is printed, to show what else was found.
    ASSERT_EQ(v.size(), 1u) << c.what << (v.empty() ? "" : ": " + v.front());
    EXPECT_EQ(v.front(), c.expected) << c.what;
  }
}

TEST_F(BookCheckTest, GoodsInvoicesAgreeWithTheirJournalRows) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::string expected;
  };
  // The sound case pairs a head of 122 with 100 of goods plus 22 of VAT and a journal document of
  // the same type, number and date; its empty expectation means no violation.
  const std::vector<Case> cases = {
      {"sound", [&] { goodsInvoice("000001", 122, 100); doc(d(2, 5), "V ", "V", "000001"); }, ""},
      {"head differs", [&] { goodsInvoice("000001", 120, 100); doc(d(2, 5), "V ", "V", "000001"); },
       "Magazzino, Doc. V  000001 del 05/02/2026: totale 120,00 diverso da merce e IVA 122,00"},
      {"no journal rows", [&] { goodsInvoice("000001", 122, 100); },
       "Magazzino, Doc. V  000001 del 05/02/2026: fattura senza scrittura in contabilit\xE0"},
      {"two heads", [&] { goodsRow({d(3, 1), "S ", "S", "000001", "A", "C", "000001", 5, 0}); goodsRow({d(3, 1), "S ", "S", "000001", "A", "C", "000001", 5, 0}); },
       "Magazzino, Doc. S  000001 del 01/03/2026: 2 righe di testata"},
  };
  for (const Case& c : cases) {
    // Only mov and mag are emptied between cases, and this test writes to no other table.
    for (const char* alias : {"mov", "mag"}) areas().find(alias)->zap();
    c.breakIt();
    const std::vector<std::string> v = check();
    if (c.expected.empty()) {
      EXPECT_TRUE(v.empty()) << c.what << (v.empty() ? "" : ": " + v.front());
      continue;
    }
    ASSERT_EQ(v.size(), 1u) << c.what << (v.empty() ? "" : ": " + v.front());
    EXPECT_EQ(v.front(), c.expected) << c.what;
  }
}

// Zapping tabe removes G000 together with the type codes, and the one violation reported is the
// missing G000 record.
TEST_F(BookCheckTest, MissingFreezeRecordIsFound) {
  dbf::WorkArea* t = areas().find("tabe");
  t->zap();
  EXPECT_EQ(check(), std::vector<std::string>{"Tabella codici: manca il record G000 dei mesi congelati"});
}

// The command on a company folder: exit 0 when sound, 1 with one line per
// violation.
TEST_F(BookCheckTest, Command) {
  // The areas are closed before copying, so the copies in dir/2026/prova.001 are the files as they
  // stand on disk.
  areas().closeAll();
  const std::string year = dir + "/2026";
  const std::string company = year + "/prova.001";
  std::filesystem::create_directories(company);
  for (const char* f : {"mov001.dbf", "tab001.dbf", "prg001.dbf"})
    std::filesystem::copy_file(dir + "/" + f, company + "/" + f);
  // Runs kob_bookcheck through popen, collects its output and returns its exit status, or -1 when
  // popen fails.
  auto run = [&](std::string& out) {
    std::string cmd = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck '" + company + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    return p ? WEXITSTATUS(pclose(p)) : -1;
  };
  std::string out;
  EXPECT_EQ(run(out), 0) << out;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  areas().closeAll();
  // Break the copy: a head row without its balancing row.
  {
    // A separate Runtime opens mov in the company folder, so the broken row goes only into the
    // copy and the test's own dir is left as it was.
    Runtime other;
    data::test::prepareRuntime(other, company);
    ASSERT_TRUE(kob::testing::callRegistered(other, "NETAPRFILE", {txt("mov")}).asLogical());
    dbf::WorkArea* m = other.service<dbf::WorkAreas>().current();
    m->append(false);
    m->put(m->fieldPos("DATA") - 1, Value::date(d(3, 1)));
    m->put(m->fieldPos("CAUS") - 1, txt("P "));
    m->put(m->fieldPos("CDOC") - 1, txt("P"));
    m->put(m->fieldPos("NDOC") - 1, txt("000009"));
    m->put(m->fieldPos("RIGA") - 1, txt("A"));
    m->put(m->fieldPos("CONTIP") - 1, txt("G"));
    m->put(m->fieldPos("CODICE") - 1, txt("100104"));
    // Only DARE is set, so the document has a debit of 1,00 with nothing against it; the command
    // prints that one line and exits with 1.
    m->put(m->fieldPos("DARE") - 1, num(1));
    m->commit();
    other.service<dbf::WorkAreas>().closeAll();
  }
  out.clear();
  EXPECT_EQ(run(out), 1);
  EXPECT_EQ(out, "Doc. P  000009 del 01/03/2026: non quadra (dare 1,00, avere 0,00, differenza 1,00)\n");
}

}  // namespace
}  // namespace kob::books
