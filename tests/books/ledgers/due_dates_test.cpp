// The due-date schedule: instalments of sales invoices split over the due
// dates of their payment code, what is paid settling the earliest ones; the
// instalments of an item always add up to what is open on it (credit notes
// and overpaid items too); the schedule printed from its menu entry.
#include "books/ledgers/due_dates.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "books/payments/payments_module.h"
#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

class DueDatesTest : public ControlsTest {
 protected:
  DueDatesTest() : ControlsTest({"scaden"}, {"fromdt"}) {
    payments::registerPayments(rt);
    // Payment code "003": three due dates a month apart; any other: one.
    rt.functions().add("GETSCADPAG", [](Runtime&, Args& a) {
      const Date start = a[1].asDate();
      std::vector<Value> dates;
      const int n = a[0].textCopy() == "003" ? 3 : 1;
      // The i-th date is i months after the start, on the same day, so a sale dated 10 January
      // with code "003" falls due on 10/02, 10/03 and 10/04.
      for (int i = 1; i <= n; ++i) dates.push_back(Value::date(Date::fromYmd(start.year(), start.month() + i, start.day())));
      return Value::array(std::move(dates));
    });
  }
  // A sale of `amount` (negative: a credit note) to customer `code` with
  // the payment code `payment`, numbered `number`, dated 10 January.
  void sale(const char* number, const char* code, double amount, const char* payment) {
    // The document date also serves as DSCADE, the start of the due dates.
    const Date d = day(1, 10);
    auto add = [&](const char* letter, const char* kind, const char* account, double debit, double credit) {
      appendAsIs("mov", {{"DATA", Value::date(d)},     {"CAUS", txt("V ")},      {"CDOC", txt("V")},
                         {"NDOC", txt(number)},        {"RIGA", txt(letter)},    {"CONTIP", txt(kind)},
                         {"CODICE", txt(account)},     {"DARE", num(debit)},     {"AVERE", num(credit)},
                         {"DSCADE", Value::date(d)},   {"CPARTE", txt(payment)}});
    };
    // The customer's debit row carries the amount, negative for a credit note, against a credit
    // row on the sales account.
    add("A", "C", code, amount, 0);
    add("J", "G", "400101", 0, amount);
  }
  // A receipt of `amount` on the sale `number`, dated 1 March.
  void receipt(const char* number, const char* code, double amount, const char* own) {
    auto add = [&](const char* letter, const char* kind, const char* account, double debit, double credit) {
      // The receipt credits the customer and points to the sale through CDOCUM, NDOCUM and DDOCUM,
      // which must match the sale's type, number and date.
      appendAsIs("mov", {{"DATA", Value::date(day(3, 1))}, {"CAUS", txt("P ")},      {"CDOC", txt("P")},
                         {"NDOC", txt(own)},               {"RIGA", txt(letter)},    {"CONTIP", txt(kind)},
                         {"CODICE", txt(account)},         {"DARE", num(debit)},     {"AVERE", num(credit)},
                         {"CDOCUM", txt("V ")},            {"NDOCUM", txt(number)},  {"DDOCUM", Value::date(day(1, 10))}});
    };
    add("A", "C", code, 0, amount);
    add("R", "G", "100104", amount, 0);
  }
  // The instalments of one customer as "dd/mm amount".
  std::vector<std::string> instalments(const char* code) {
    std::vector<std::string> out;
    // Customers only, from 1 January to the end of the next year, so every due date falls inside
    // the period. Each instalment's mov record is visited to keep a single customer, which moves
    // mov's record position.
    const DueSchedule s = dueSchedule(rt, "C", day(1, 1), Date::fromYmd(kYear + 1, 12, 31));
    EXPECT_TRUE(s.ok()) << s.message;
    dbf::WorkArea& m = area("mov");
    for (const DueInstalment& i : s.instalments) {
      m.goTo(i.recno);
      if (trimmed(m.text("CODICE")) == code) out.push_back(i.due.format("dd/mm") + " " + i.amount.plain());
    }
    return out;
  }
  static int64_t sum(const std::vector<std::string>& lines) {
    int64_t total = 0;
    // substr(6) skips the "dd/mm " prefix, and the amounts go through Cents so the sum is kept in
    // whole cents.
    for (const std::string& l : lines) total += Cents::of(std::stod(l.substr(6))).count();
    return total;
  }
};

// Tracing "400.00 paid": the shares are 333.33, 333.33 and 333.34. The payment clears 10/02 and
// 66.67 of 10/03, leaving 266.66 and 333.34. In the overpaid case, -200.00 is left as one
// instalment on the first date.
TEST_F(DueDatesTest, InstalmentsAddUpToTheOpenAmount) {
  struct Case {
    const char* what;
    const char* code;
    double amount;
    std::vector<double> paid;
    const char* payment;
    std::vector<std::string> expected;
  } cases[] = {
      {"400.00 paid", "000001", 1000, {400}, "003", {"10/03 266.66", "10/04 333.34"}},
      {"700.00 paid", "000002", 1000, {400, 300}, "003", {"10/04 300.00"}},
      {"nothing paid", "000003", 1000, {}, "003", {"10/02 333.33", "10/03 333.33", "10/04 333.34"}},
      {"one date half paid", "000004", 1000, {500}, "001", {"10/02 500.00"}},
      {"credit note", "000005", -300, {}, "003", {"10/02 -100.00", "10/03 -100.00", "10/04 -100.00"}},
      {"overpaid", "000006", 1000, {1200}, "003", {"10/02 -200.00"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Sales are numbered 000001 to 000006 in case order. Receipt numbers built from 10n + r keep
    // each case's receipts distinct, for instance 000021 and 000022 in the second case.
    const std::string number = "00000" + std::to_string(++n);
    sale(number.c_str(), c.code, c.amount, c.payment);
    int r = 0;
    for (double p : c.paid) receipt(number.c_str(), c.code, p, ("0000" + std::to_string(10 * n + ++r)).c_str());
  }
  n = 0;
  for (const Case& c : cases) {
    const std::vector<std::string> got = instalments(c.code);
    EXPECT_EQ(got, c.expected) << c.what;
    const double paid = std::accumulate(c.paid.begin(), c.paid.end(), 0.0);
    // Each customer's instalments add up to the sale's amount minus what was paid.
    EXPECT_EQ(sum(got), Cents::of(c.amount - paid).count()) << c.what;
  }
  expectSoundBooks();
}

TEST_F(DueDatesTest, APaidItemAndAnEarlierDueDateAreNotListed) {
  sale("000001", "000001", 1000, "003");
  receipt("000001", "000001", 1000, "000011");
  sale("000002", "000002", 100, "001");
  // A fully paid sale leaves no instalment.
  EXPECT_TRUE(instalments("000001").empty());
  const DueSchedule s = dueSchedule(rt, "C", day(1, 11), day(12, 31));  // due 10 January: before the period
  EXPECT_TRUE(s.instalments.empty());
}

// Only customer 000001 is open: 1000 less the 400 paid.
TEST_F(DueDatesTest, PrintedFromTheMenuEntry) {
  sale("000001", "000001", 1000, "003");
  receipt("000001", "000001", 400, "000011");
  party("C", "000001", "ROSSI SPA", "01234567890");
  areas().closeAll();
  backend->key(key::kF10);
  chooseTextFile();
  backend->pause(1000);
  backend->key(key::kEsc);
  call("PRG364");
  const std::string text = shown();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Scadenzario clienti dalla data 01/01/2026 alla data 31/12/2027"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "10/03/2026")), "10/03/2026 ASSEGNO V 000001 10/01/2026 ROSSI SPA 266,66") << text;
  EXPECT_EQ(squeeze(lineWith(text, "10/04/2026")), "10/04/2026 ASSEGNO V 000001 10/01/2026 ROSSI SPA 333,34") << text;
  // 266,66 plus 333,34 gives the documents' total of 600,00.
  EXPECT_EQ(squeeze(lineWith(text, "Totale documenti")), "Totale documenti : 600,00") << text;
}

}  // namespace
}  // namespace kob::ledgers::test
