// The cash flow: a collection of part of an invoice broken down into the
// invoice's accounts (VAT included) by the part paid, its shares adding up
// to it to the cent; a payment of a missing invoice and one of a previous
// year's invoice shown with their counterparts as booked; the opening
// document's own row; the brought-forward line; the counterpart for the
// cash flow; per cash account the lines and "RIPOR." adding up to its
// movements; both prints from their menu entries, and as PDF.
#include "books/statements/cash_flow.h"

#include <gtest/gtest.h>

#include "books/statements/cash_flow_lines.h"
#include "books/statements/sheet_source.h"
#include "tests/books/statements/statements_fixture.h"
#include "tests/support/outside_tools.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "books/statements/cash_flow_screens.h"

namespace kob::statements::test {
namespace {

TEST(CashFlowShares, TheLastShareTakesTheRemainder) {
  const struct {
    std::vector<int64_t> amounts;
    int64_t paid;
    std::vector<int64_t> shares;
  } cases[] = {{{122000}, 50000, {50000}},
               {{10000, 10000, 10000}, 10000, {3333, 3333, 3334}},
               {{73200, 48800}, 3333, {2000, 1333}},
               {{1, 1, 1}, 2, {1, 1, 0}},
               {{0, 0}, 500, {0, 500}}};
  for (const auto& c : cases) {
    std::vector<Cents> amounts;
    for (int64_t a : c.amounts) amounts.push_back(Cents::whole(a));
    std::vector<int64_t> got;
    for (Cents s : paymentShares(amounts, Cents::whole(c.paid))) got.push_back(s.count());
    EXPECT_EQ(got, c.shares) << c.paid;
  }
}

class CashFlowTest : public StatementsTest {
 protected:
  CashFlowTest() {
    container = data::test::tablesContainer({"cflow", "sflow"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("dadtadt"));
  }
  void SetUp() override {
    StatementsTest::SetUp();
    dbf::WorkArea& pdc = area("pdc");
    pdc.setOrder(1);
    for (const char* code : {"100101", "100104"}) {
      ASSERT_TRUE(pdc.seek(txt(code), false, false) && pdc.found());
      ASSERT_TRUE(pdc.lockRecord(pdc.recno(), false));
      pdc.put("CFLOW", txt("S"));
      ASSERT_TRUE(pdc.commit());
      pdc.unlock(0);
    }
    party("C", "000012", "140101", "ROSSI SPA");
    party("C", "000013", "140101", "BIANCHI SRL");
  }
  struct Mov {
    Date date;
    const char* type;
    const char* cls;
    const char* number;
    const char* letter;
    const char* kind;
    const char* code;
    double debit, credit, vat = 0;
    Date ref = {};
    const char* refType = "";
    const char* refNumber = "";
    const char* descr = "";
    const char* counterpart = "";
  };
  void write(const std::vector<Mov>& rows) {
    for (const Mov& m : rows)
      ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(m.date)},
                                   {"CAUS", txt(m.type)},
                                   {"CDOC", txt(m.cls)},
                                   {"NDOC", txt(m.number)},
                                   {"RIGA", txt(m.letter)},
                                   {"CONTIP", txt(m.kind)},
                                   {"CODICE", txt(m.code)},
                                   {"DARE", num(m.debit)},
                                   {"AVERE", num(m.credit)},
                                   {"IVA", num(m.vat)},
                                   {"DDOCUM", Value::date(m.ref)},
                                   {"CDOCUM", txt(m.refType)},
                                   {"NDOCUM", txt(m.refNumber)},
                                   {"DESCR", txt(m.descr)},
                                   {"CPARTE", txt(m.counterpart)}}),
                0u);
  }
  // The year: an opening, an invoice of 1,220 and three of 100 each, part
  // collections of both, the payment of an invoice that is not there and of
  // one of last year, a payment with a counterpart for the cash flow.
  void writeYear() {
    write({{day(1, 1), "BA", "A", "000001", "A", "G", "100101", 1000, 0},
           {day(1, 1), "BA", "A", "000001", "R", "G", "160201", 0, 1000},
           {day(2, 10), "FV", "V", "000001", "A", "C", "000012", 1220, 0},
           {day(2, 10), "FV", "V", "000001", "I", "G", "400101", 0, 1000, 220, {}, "", "", "C000012 ROSSI"},
           {day(2, 10), "FV", "V", "000001", "R", "G", "170101", 0, 220},
           {day(2, 11), "FV", "V", "000002", "A", "C", "000013", 300, 0},
           {day(2, 11), "FV", "V", "000002", "I", "G", "400101", 0, 100, 0, {}, "", "", "C000013 BIANCHI"},
           {day(2, 11), "FV", "V", "000002", "J", "G", "300101", 0, 100, 0, {}, "", "", "C000013 BIANCHI"},
           {day(2, 11), "FV", "V", "000002", "J", "G", "160201", 0, 100, 0, {}, "", "", "C000013 BIANCHI"},
           {day(3, 15), "IN", "P", "000002", "A", "G", "100101", 500, 0},
           {day(3, 15), "IN", "P", "000002", "R", "C", "000012", 0, 500, 0, day(2, 10), "FV", "000001"},
           {day(3, 16), "IN", "P", "000003", "A", "G", "100104", 100, 0},
           {day(3, 16), "IN", "P", "000003", "R", "C", "000013", 0, 100, 0, day(2, 11), "FV", "000002"},
           {day(4, 1), "IN", "P", "000004", "A", "G", "100104", 150, 0},
           {day(4, 1), "IN", "P", "000004", "R", "C", "000013", 0, 150, 0, day(2, 12), "FV", "000099"},
           {day(4, 2), "IN", "P", "000005", "A", "G", "100101", 80, 0},
           {day(4, 2), "IN", "P", "000005", "R", "C", "000012", 0, 80, 0, Date::fromYmd(kYear - 1, 12, 1), "FV", "000070"},
           {day(5, 1), "PG", "P", "000006", "A", "C", "000012", 40, 0, 0, {}, "", "", "", "G300101"},
           {day(5, 1), "PG", "P", "000006", "R", "G", "100101", 0, 40}});
  }
  std::vector<FlowLine> lines(const char* code, Date first, Date last) {
    return cashAccountLines(area("mov"), code, first, last, kYear);
  }
  // The cash account's movements up to `last` as the journal holds them.
  Cents movements(const char* code, Date last) {
    Cents total;
    dbf::WorkArea& m = area("mov");
    for (m.setOrder(0), m.goTop(); !m.eof(); m.skip(1))
      if (m.text("CONTIP") == "G" && m.text("CODICE") == code && m.date("DATA") <= last)
        total += Cents::of(m.number("DARE")) - Cents::of(m.number("AVERE"));
    return total;
  }
  static Cents net(const std::vector<FlowLine>& ls) {
    Cents t;
    for (const FlowLine& l : ls) t += l.debit - l.credit;
    return t;
  }
  static std::string shown(const FlowLine& l) {
    return l.type + " " + trimmed(l.number) + " " + l.kind + " " + trimmed(l.code) + " " + trimmed(formatFixed(l.debit.amount(), 12, 2)) +
           " " + trimmed(formatFixed(l.credit.amount(), 12, 2));
  }
  static std::vector<std::string> shownAll(const std::vector<FlowLine>& ls) {
    std::vector<std::string> out;
    for (const FlowLine& l : ls) out.push_back(shown(l));
    return out;
  }
};

TEST_F(CashFlowTest, EachPaymentIsBrokenDownIntoThePaidDocumentsAccounts) {
  writeYear();
  EXPECT_EQ(shownAll(lines("100101", day(1, 1), day(12, 31))),
            (std::vector<std::string>{"BA 000001 G 100101 1000.00 0.00",  // the opening's own row
                                      "IN 000002 G 400101 500.00 0.00",   // 500 of 1,220: 1,000 + 220 VAT
                                      "IN 000005 C 000012 80.00 0.00",    // last year's invoice: as booked
                                      "PG 000006 G 300101 0.00 40.00"}));  // the counterpart for the cash flow
  const std::vector<FlowLine> bank = lines("100104", day(1, 1), day(12, 31));
  EXPECT_EQ(shownAll(bank), (std::vector<std::string>{"IN 000003 G 400101 33.33 0.00", "IN 000003 G 300101 33.33 0.00",
                                                      "IN 000003 G 160201 33.34 0.00",
                                                      "IN 000004 C 000013 150.00 0.00"}));  // the invoice is missing
  EXPECT_EQ(bank[0].refType + bank[0].refNumber, "FV000002");
  EXPECT_EQ(bank[0].refDate, day(2, 11));
  EXPECT_EQ(bank[0].date, day(3, 16));
}

TEST_F(CashFlowTest, EveryCashAccountsLinesAddUpToItsMovements) {
  writeYear();
  for (const char* code : {"100101", "100104"})
    for (const auto& [first, last] : std::vector<std::pair<Date, Date>>{
             {day(1, 1), day(12, 31)}, {day(3, 1), day(12, 31)}, {day(3, 16), day(4, 1)}, {day(4, 2), day(4, 30)}}) {
      const std::vector<FlowLine> ls = lines(code, first, last);
      EXPECT_EQ(net(ls), movements(code, last)) << code << " " << first.dtos() << "-" << last.dtos();
    }
  const std::vector<FlowLine> from = lines("100101", day(3, 1), day(12, 31));
  ASSERT_FALSE(from.empty());
  EXPECT_TRUE(from[0].broughtForward());
  EXPECT_EQ(from[0].debit, Cents::whole(100000));
  EXPECT_EQ(from[0].account, "G100101");
}

// The closing document of 31 December (and its second series) moves every
// balance to the closing account: the cash flow leaves it out, so the year
// ends on the same cash balance before and after the closing.
TEST_F(CashFlowTest, TheClosingDocumentsAreLeftOut) {
  writeYear();
  const Cents before = net(lines("100101", day(1, 1), day(12, 31)));
  write({{day(12, 31), "BC", "P", "000001", "A", "G", "600101", 1540, 0},
         {day(12, 31), "BC", "P", "000001", "R", "G", "100101", 0, 1540},
         {day(12, 31), "WC", "P", "000001", "A", "G", "600101", 10, 0},
         {day(12, 31), "WC", "P", "000001", "R", "G", "100101", 0, 10}});
  const std::vector<FlowLine> after = lines("100101", day(1, 1), day(12, 31));
  EXPECT_EQ(net(after), before);
  EXPECT_EQ(before, Cents::whole(154000));
  for (const FlowLine& l : after) EXPECT_TRUE(l.type != "BC" && l.type != "WC") << shown(l);
  EXPECT_EQ(net(lines("100101", day(12, 31), day(12, 31))), before);  // brought forward, closing left out
}

// The year's statement of each cash account squares with its balance in the
// trial balance.
TEST_F(CashFlowTest, EachCashAccountSquaresWithTheTrialBalance) {
  writeYear();
  buildYear();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("prs\xA7mov")}));
  std::map<std::string, int64_t> balance;
  for (const ExcessRecord& r : excessRecords(area("prs"))) balance[trimmed(r.code)] = r.debit[0] - r.credit[0];
  EXPECT_EQ(balance["100101"], 154000);
  EXPECT_EQ(balance["100104"], 25000);
  for (const char* code : {"100101", "100104"})
    EXPECT_EQ(net(lines(code, day(1, 1), day(12, 31))).count(), balance[code]) << code;
}

// PRINTCFLOW by name fills the work table the prints read; TRASFCFLOW copies
// the current journal row with its counterpart for the cash flow.
TEST_F(CashFlowTest, TheWorkTableIsFilledByName) {
  writeYear();
  const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "mov");
  ASSERT_TRUE(def);
  const std::string file = data::tempName(rt, "_tmp_cflow");
  ASSERT_TRUE(data::createTable(rt, file, *def));
  ASSERT_TRUE(data::dbOpen(rt, {"mov", true, false, false, "cflow", file}));
  EXPECT_FALSE(call("PRINTCFLOW", {txt("100104"), Value::date(Date()), Value::date(Date())}).asLogical());
  EXPECT_EQ(flowLinesOf(rt).size(), 4u);
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(5, 1).dtos() + "PG000006A"), false, false) && m.found());
  EXPECT_TRUE(call("TRASFCFLOW", {txt("G100101"), txt("cflow")}).asLogical());
  const std::vector<FlowLine> all = flowLinesOf(rt);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.back().account, "G100101");
  EXPECT_EQ(all.back().kind + all.back().code, "G300101");
  EXPECT_EQ(all.back().debit, Cents::whole(4000));
}

TEST_F(CashFlowTest, TheControlPrintAndTheCashFlowFromTheirMenuEntries) {
  writeYear();
  areas().closeAll();
  backend->key(key::kF10);  // the whole year
  chooseTextFile();
  backend->pause(1000);  // the print polls the keyboard
  backend->key(key::kEsc);
  call("CTRLCASHFLOW");
  backend->key(key::kF10);
  chooseTextFile();
  backend->pause(1000);  // the print polls the keyboard
  backend->key(key::kEsc);
  call("CASHFLOW");
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("Cash-Flow"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("Conto : 100101 CASSA"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "IN 000002")), "15/03/2026 IN 000002 500,00 1.500,00 400101 VENDITE MERCI")
      << t[0];
  EXPECT_NE(t[0].find("-> ROSSI SPA"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "000013")), "01/04/2026 IN 000004 150,00 250,00 000013 BIANCHI SRL") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Totali :")), "Totali : 250,00 250,00") << t[0];  // the bank's, the last
  EXPECT_NE(t[1].find("Conto : 100104 BANCA"), std::string::npos) << t[1];
  EXPECT_NE(t[1].find("400101 VENDITE MERCI"), std::string::npos) << t[1];
  EXPECT_NE(t[1].find("TOTALE"), std::string::npos) << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "Totali conto:")), "Totali conto: 250,00 250,00") << t[1];
  expectSoundBooks();
}

TEST_F(CashFlowTest, ThePdfPassesTheCheck) {
  const std::string qpdf = kob::testing::findInPath("qpdf"), pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty() && !pdftotext.empty(), "qpdf o pdftotext mancante");
  writeYear();
  areas().closeAll();
  backend->key(key::kF10);
  backend->keys({key::kDown, key::kEnter});  // PDF
  backend->pause(1000);
  backend->key(key::kEsc);
  call("CASHFLOW");
  ASSERT_EQ(opened.size(), 1u);
  int status = -1;
  const std::string check = kob::testing::runProgram({qpdf, "--check", opened[0]}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string text = kob::testing::runProgram({pdftotext, "-layout", opened[0], "-"}, status);
  EXPECT_NE(text.find("Totali conto:"), std::string::npos) << text;
  EXPECT_NE(text.find("Conto : 100101 CASSA"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::statements::test
