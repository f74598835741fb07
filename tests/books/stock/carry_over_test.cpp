// The year carry-over of the warehouse: the opening stock from the previous
// year's valuation and lots, its replacement in one write, and the
// suspended delivery notes brought over once.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/stock/deposit_carry.h"
#include "books/stock/opening_stock.h"
#include "books/stock/suspended_notes.h"
#include "stock_fixture.h"
#include "vorlan/data/table_open.h"

namespace kob::stock::test {
namespace {

// The previous year lives under "prev": its closing values as "omrt", its lots as "oldlot" and its
// movements as "omag". The current lot table is opened for the lot checks.
class CarryOver : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    previous = dir + "/prev";
    std::filesystem::create_directories(previous);
    ASSERT_TRUE(data::getAreaAlias(rt, "mrt", "omrt", previous, "", false, false));
    ASSERT_TRUE(data::getAreaAlias(rt, "lot", "oldlot", previous, "", false, false));
    ASSERT_TRUE(data::getAreaAlias(rt, "mag", "omag", previous, "", false, false));
    ASSERT_TRUE(ok("NETAPRFILE", {txt("lot")}));
  }
  // One previous-year closing line: closing quantity and FIFO value.
  void closing(const char* article, double qfin, double fifo) {
    ASSERT_NE(appendAsIs("omrt", {{"CONTIP", txt("M")}, {"CODICE", txt(article)}, {"QFIN", num(qfin)}, {"FIFO", num(fifo)}}), 0u);
  }
  void oldLot(const char* article, const char* lot, double qty) {
    ASSERT_NE(appendAsIs("oldlot", {{"CODART", txt(article)}, {"CODLOT", txt(lot)}, {"QUANT", num(qty)},
                                    {"SCADENZA", Value::date(Date::fromYmd(2027, 6, 30))}}),
              0u);
  }
  // The "RI" rows of `mag`: "letter code lot qty debit credit".
  std::vector<std::string> openingRows() {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mag");
    m.setOrder(1);
    // Only "RI" rows are listed, in order 1, as "RIGA CODICE CODLOT QUANT DARE AVERE".
    for (m.goTop(); !m.eof(); m.skip(1))
      if (m.text("CAUS") == "RI")
        out.push_back(m.text("RIGA") + " " + trimmed(m.text("CODICE")) + " " + trimmed(m.text("CODLOT")) + " " +
                      money(m.number("QUANT")) + " " + money(m.number("DARE")) + " " + money(m.number("AVERE")));
    return out;
  }
  // Returns a confirmation that gives the listed answers in turn and answers no once they run out.
  // The list is held by a shared_ptr so that copies of the callable share one queue.
  static common::Confirm answers(std::vector<bool> a) {
    auto left = std::make_shared<std::vector<bool>>(std::move(a));
    return [left](const std::string&) {
      const bool yes = !left->empty() && left->front();
      if (!left->empty()) left->erase(left->begin());
      return yes;
    };
  }
  std::string previous;
};

TEST_F(CarryOver, LotsShareTheFifoValue) {
  // 12 pieces for 240 make 20 each, so lot L1 of 5 is worth 100 and lot L2 of 7 is worth 140.
  closing("ART001", 12, 240);
  oldLot("ART001", "L1", 5);
  oldLot("ART001", "L2", 7);
  closing("ART002", 3, 30);
  oldLot("ART002", "L3", 5);  // more than the closing quantity: valued 0
  // A zero closing produces no row. ART004 has no lots and keeps its own 2 for 20. The "A" row's
  // credit is 100 + 140 + 0 + 20 = 260.
  closing("ART003", 0, 0);
  closing("ART004", 2, 20);
  const std::vector<OpeningLine> lines = OpeningStock::lines(area("omrt"), &area("oldlot"));
  ASSERT_TRUE(OpeningStock::replace(rt, lines, kYear, true, answers({true, true})).ok());
  EXPECT_EQ(openingRows(), (std::vector<std::string>{"A 910101  0.00 0.00 260.00", "R ART001 L1 5.00 100.00 0.00",
                                                     "R ART001 L2 7.00 140.00 0.00", "R ART002 L3 5.00 0.00 0.00",
                                                     "R ART004  2.00 20.00 0.00"}));
  dbf::WorkArea& lot = area("lot");
  lot.setOrder(1);
  // The lot key is the article followed by the lot code; the expiry date must carry over with the
  // lot.
  ASSERT_TRUE(lot.seek(txt("ART001L1"), false, false) && lot.found());
  EXPECT_EQ(lot.date("SCADENZA"), Date::fromYmd(2027, 6, 30));
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(CarryOver, RerunReplacesAndNoKeeps) {
  closing("ART001", 12, 240);
  ASSERT_TRUE(OpeningStock::replace(rt, OpeningStock::lines(area("omrt"), nullptr), kYear, false, answers({true, true})).ok());
  const std::vector<std::string> first = openingRows();
  EXPECT_EQ(first, (std::vector<std::string>{"A 910101  0.00 0.00 240.00", "R ART001  12.00 240.00 0.00"}));
  closing("ART002", 1, 9);
  const std::vector<OpeningLine> more = OpeningStock::lines(area("omrt"), nullptr);
  // With opening rows already present, both answers must be yes to replace them; a no at either
  // question leaves the first rows.
  ASSERT_TRUE(OpeningStock::replace(rt, more, kYear, false, answers({true, false})).ok());
  EXPECT_EQ(openingRows(), first);  // No at the second question keeps them
  ASSERT_TRUE(OpeningStock::replace(rt, more, kYear, false, answers({false})).ok());
  EXPECT_EQ(openingRows(), first);
  ASSERT_TRUE(OpeningStock::replace(rt, more, kYear, false, answers({true, true})).ok());
  // The replaced rows add ART002, and the "A" credit becomes 240 + 9 = 249.
  EXPECT_EQ(openingRows(), (std::vector<std::string>{"A 910101  0.00 0.00 249.00", "R ART001  12.00 240.00 0.00",
                                                     "R ART002  1.00 9.00 0.00"}));
}

TEST_F(CarryOver, SuspendedNotesComeOnce) {
  auto old = [&](const char* type, const char* cls, const char* number) {
    ASSERT_NE(appendAsIs("omag", {{"DATA", Value::date(Date::fromYmd(kYear - 1, 12, 20))}, {"CAUS", txt(type)},
                                  {"CDOC", txt(cls)}, {"NDOC", txt(number)}, {"RIGA", txt("R")}, {"CONTIP", txt("M")},
                                  {"CODICE", txt("ART001")}, {"QUANT", num(2)}, {"CAUSB", txt(type)},
                                  {"NDOCB", txt(number)}}),
              0u);
  };
  old("S ", "S", "000041");
  old("SD", "S", "000007");  // a deposit note is no suspended note
  old("V ", "V", "000050");
  // Only the "S " note is brought over; the "SD" and "V " rows are skipped.
  ASSERT_TRUE(SuspendedNotes::import(rt, area("omag"), answers({true})).ok());
  std::vector<std::string> rows;
  dbf::WorkArea& m = area("mag");
  for (m.goTop(); !m.eof(); m.skip(1)) rows.push_back(m.text("CAUS") + m.text("NDOC") + m.text("CAUSB") + m.text("NDOCB"));
  EXPECT_EQ(rows, std::vector<std::string>{"s 000041s 000041"});
  // A second import is refused with kDone and adds no rows.
  const common::Outcome again = SuspendedNotes::import(rt, area("omag"), answers({true}));
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.message, SuspendedNotes::kDone);
}

TEST_F(CarryOver, DepositNotesCarriedOnceInOneWrite) {
  auto old = [&](const char* type, const char* cls, const char* number, const char* article, const char* transformed) {
    ASSERT_NE(appendAsIs("omag", {{"DATA", Value::date(Date::fromYmd(kYear - 1, 11, 5))}, {"CAUS", txt(type)},
                                  {"CDOC", txt(cls)}, {"NDOC", txt(number)}, {"RIGA", txt("R")}, {"CONTIP", txt("M")},
                                  {"CODICE", txt(article)}, {"CLIFOR", txt("C000001")}, {"NMAGAZ", txt("01")},
                                  {"QUANT", num(2)}, {"NDOCX", txt(transformed)}}),
              0u);
  };
  old("CD", "C", "000003", "ART001", "");
  old("CD", "C", "000003", "ART002", "");
  // NDOCX is filled, so this note counts as invoiced and is not carried.
  old("SD", "S", "000004", "ART001", "000009");  // invoiced: not open
  old("SD", "S", "000005", "ART003", "");
  old("V ", "V", "000006", "ART001", "");
  // A carried row of this year. Saying no keeps it; saying yes replaces it with the new rows,
  // since RD000099 is no longer listed afterwards.
  row(day(1, 1), "RD", "C", "000099", "R", "M", "ART009", 1, 0, 0);  // an earlier carried row of this year
  WarehouseTypes types(rt);
  const std::vector<data::FieldValues> open = DepositCarry::openRows(area("omag"), types);
  // The open rows are the two rows of CD 000003 and the row of SD 000005.
  ASSERT_EQ(open.size(), 3u);
  ASSERT_TRUE(DepositCarry::carry(rt, open, kYear, answers({false})).ok());
  auto carried = [&] {
    std::vector<std::string> rows;
    dbf::WorkArea& m = area("mag");
    m.setOrder(0);
    for (m.goTop(); !m.eof(); m.skip(1))
      if (m.text("CAUS")[0] == 'R')
        rows.push_back(trimmed(m.text("CAUS") + m.text("NDOC") + " " + m.date("DATA").dtos() + " " + m.text("CDOC") +
                       m.text("RIGA") + m.text("CONTIP") + " " + trimmed(m.text("CODICE")) + " " + m.text("CAUSB") +
                       m.text("NDOCB") + " " + trimmed(m.text("DESCR"))));
    return rows;
  };
  EXPECT_EQ(carried(), std::vector<std::string>{"RD000099 20260101 CRM ART009"});  // No keeps them
  ASSERT_TRUE(DepositCarry::carry(rt, open, kYear, answers({true})).ok());
  // Each carried note gets an "I" header row naming its source document and date, followed by its
  // rows, all numbered from RD000001 and dated 1 January.
  EXPECT_EQ(carried(), (std::vector<std::string>{
                           "RD000001 20260101 CID  RD000001 CD/000003 del 05/11/2025",
                           "RD000001 20260101 CRM ART001 RD000001",
                           "RD000001 20260101 CRM ART002 RD000001",
                           "RD000002 20260101 CID  RD000002 SD/000005 del 05/11/2025",
                           "RD000002 20260101 SRM ART003 RD000002",
                       }));
  // Once carried, a further carry is refused with kDone.
  const common::Outcome again = DepositCarry::carry(rt, open, kYear, answers({true}));
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.message, DepositCarry::kDone);
}

}  // namespace
}  // namespace kob::stock::test
