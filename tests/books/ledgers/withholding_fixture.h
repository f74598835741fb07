// The withholding reports' fixture: three suppliers (two of one name) and
// their withholding rows "B": fees with and without the 4% contribution,
// authors' rights, a payment of last year's sales invoice, a sale of this
// year and an opening, the last two left out of the payments' reports.
#pragma once

#include <string>
#include <vector>

#include "controls_fixture.h"

namespace kob::ledgers::test {

struct Fee {
  const char* supplier;
  double gross, contribution, withheld;
  const char* percent;
  const char* tribute;  // SCONTO: tribute code and "D" for authors' rights
  const char* settled;  // the settled invoice's type
  int settledYear;
  const char* type = "P ";
};

class WithholdingTest : public ControlsTest {
 protected:
  WithholdingTest(std::initializer_list<const char*> layouts, std::initializer_list<const char*> forms)
      : ControlsTest(layouts, forms) {}
  void SetUp() override {
    LedgerTest::SetUp();
    appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000010")}, {"RAGSOC", txt("ROSSI MARIO")},
                       {"PERSON", txt("F")}, {"CODFIS", txt("RSSMRA80A01L219X")}});
    appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000011")}, {"RAGSOC", txt("ROSSI MARIO")},
                       {"PERSON", txt("S")}, {"PARIVA", txt("01234567890")}});
    appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000012")}, {"RAGSOC", txt("BIANCHI STUDIO")},
                       {"PERSON", txt("S")}, {"PARIVA", txt("09876543210")}});
    int n = 0;
    for (const Fee& f : std::vector<Fee>{
             {"000010", 1000, 40, 208, "100", "1040 ", "A ", kYear},
             {"000011", 500, 0, 100, "100", "1040 ", "A ", kYear},
             {"000010", 1000, 0, 150, "75", "1040D", "A ", kYear},
             {"000010", 200, 0, 40, "100", "1040 ", "A ", kYear},
             {"000012", 300, 0, 0, "0", "1040 ", "V ", kYear - 1},
             {"000012", 900, 0, 180, "100", "1040 ", "V ", kYear},     // a sale of this year: left out
             {"000012", 700, 0, 140, "100", "1040 ", "A ", kYear, "BA"},  // an opening: left out
         }) {
      appendAsIs("mov", {{"DATA", Value::date(day(2, ++n))},
                         {"CAUS", txt(f.type)},
                         {"CDOC", txt("P")},
                         {"NDOC", txt("00000" + std::to_string(n))},
                         {"RIGA", txt("B")},
                         {"CONTIP", txt("F")},
                         {"CODICE", txt(f.supplier)},
                         {"DARE", num(f.gross)},
                         {"AVERE", num(f.withheld)},
                         {"DESCR", txt(std::string(30, ' ') + std::to_string(f.contribution))},
                         {"NUMFAT", txt(f.percent)},
                         {"SCONTO", txt(f.tribute)},
                         {"CDOCUM", txt(f.settled)},
                         {"NDOCUM", txt("000001")},
                         {"DDOCUM", Value::date(Date::fromYmd(f.settledYear, 1, 5))}});
    }
    areas().closeAll();
  }
};

}  // namespace kob::ledgers::test
