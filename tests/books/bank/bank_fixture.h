// The bank module's tests: the journal's company folder with the bank
// module registered, the due dates of payment codes standing in for the
// warehouse module's (one date 30 days on; payment code "014" three dates
// a month apart), customers and invoice head rows of `mag`.
#pragma once

#include <string>

#include "books/bank/bank_module.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::bank::test {

class BankTest : public journal::test::JournalTest {
 protected:
  static constexpr const char* kIban1 = "IT60X0542811101000000123456";
  static constexpr const char* kIbanOwn = "IT02L1234512345123456789012";

  BankTest() {
    registerBank(rt);
    rt.functions().add("GETSCADPAG", [](Runtime&, Args& a) {
      const int n = trimmed(a[0].asText()) == "014" ? 3 : 1;
      std::vector<Value> dates;
      for (int i = 1; i <= n; ++i) dates.push_back(Value::date(a[1].asDate().plusDays(30 * i)));
      return Value::array(dates);
    });
  }

  void customer(const char* code, const std::string& name, const std::string& iban) {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("C")},
                                 {"CODICE", txt(code)},
                                 {"RAGSOC", txt(name)},
                                 {"AGGANC", txt("140101")},
                                 {"PARIVA", txt("09876543210")},
                                 {"INDIRI", txt("VIA VERDI 2")},
                                 {"CAP", txt("20100")},
                                 {"CITTA", txt("MILANO")},
                                 {"PROV", txt("MI")},
                                 {"IBAN", txt(iban)}}),
              0u);
  }
  // An invoice head row of `mag`; its record.
  uint32_t invoice(const char* number, const char* code, double amount, const char* payment = "010",
                   const char* state = "") {
    return appendAsIs("mag", {{"DATA", Value::date(day(1, 31))},
                              {"CAUS", txt("V ")},
                              {"NDOC", txt(number)},
                              {"CDOC", txt("V")},
                              {"RIGA", txt("A")},
                              {"CONTIP", txt("C")},
                              {"CODICE", txt(code)},
                              {"DARE", num(amount)},
                              {"CODPAG", txt(payment)},
                              {"EMIRIB", txt(state)}});
  }
  std::string state(uint32_t record) {
    dbf::WorkArea& m = area("mag");
    m.goTo(record);
    return trimmed(m.text("EMIRIB"));
  }
  std::string readFile(const std::string& path) {
    std::error_code ec;
    return files::FileSystem().readAll(path, ec).value_or("");
  }
};

}  // namespace kob::bank::test
