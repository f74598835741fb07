// A company folder for the warehouse's tests: the journal's fixture with the
// warehouse's functions registered, the warehouse tables open, and helpers
// that write rows of `mag` and lots as they stand.
#pragma once

#include <string>

#include "books/warehouse/warehouse_module.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::warehouse::test {

// One row of `mag` as a test writes it.
struct MagRow {
  std::string type, number;
  Date date;
  char letter = 'I';
  std::string kind = "M", code;
  double quantity = 0;
  std::string lot;
  double debit = 0, credit = 0;
  std::string noteType, noteNumber;
  Date noteDate;
};

class WarehouseTest : public journal::test::JournalTest {
 protected:
  WarehouseTest() { registerWarehouse(rt); }

  void openWarehouse() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7""art\xA7""ana\xA7lot\xA7trs\xA7""cam\xA7*tmag\xA7*tmov\xA7mov\xA7mag")}));
  }

  // The class of a type as the code table gives it.
  static std::string classOf(const std::string& type) {
    static const std::pair<const char*, const char*> classes[] = {
        {"S ", "S"}, {"SD", "S"}, {"CD", "C"}, {"CI", "C"}, {"RI", "I"}, {"OC", "O"}, {"OF", "Q"}, {"V ", "V"}, {"A ", "A"}};
    for (auto [t, c] : classes)
      if (type == t) return c;
    return "P";
  }

  uint32_t addMag(const MagRow& r) {
    return appendAsIs("mag", {{"CAUS", txt(r.type)},
                              {"NDOC", txt(r.number)},
                              {"DATA", Value::date(r.date)},
                              {"CDOC", txt(classOf(r.type))},
                              {"RIGA", txt(std::string(1, r.letter))},
                              {"CONTIP", txt(r.kind)},
                              {"CODICE", txt(r.code)},
                              {"QUANT", num(r.quantity)},
                              {"CODLOT", txt(r.lot)},
                              {"DARE", num(r.debit)},
                              {"AVERE", num(r.credit)},
                              {"CAUSB", txt(r.noteType)},
                              {"NDOCB", txt(r.noteNumber)},
                              {"DATAB", Value::date(r.noteDate)}});
  }
  uint32_t addLot(const std::string& article, const std::string& lot, Date expiry, double quantity = 0) {
    return appendAsIs("lot", {{"CODART", txt(article)}, {"CODLOT", txt(lot)}, {"SCADENZA", Value::date(expiry)},
                              {"QUANT", num(quantity)}});
  }
  double number(const char* fn, std::vector<Value> args) { return call(fn, std::move(args)).asNumber(); }
};

}  // namespace kob::warehouse::test
