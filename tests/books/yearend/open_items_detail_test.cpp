// F2 on the amount of an opening document's row lists the open items the
// document carries ("Documenti derivati"); on a plain document F2 stays the
// settlement of open items (not registered in this test's program).
#include <gtest/gtest.h>

#include "books/yearend/yearend_module.h"
#include "tests/books/journal/prima_nota_fixture.h"

namespace kob::journal::test {
namespace {

class OpenItemsDetail : public PrimaNota {
 protected:
  void SetUp() override {
    PrimaNota::SetUp();
    yearend::registerYearEnd(rt);
    ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    const Date jan1 = Date::fromYmd(2026, 1, 1);
    auto row = [&](const char* letter, const char* kind, const char* code, double debit, double credit,
                   const char* descr) {
      ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(jan1)}, {"CAUS", txt("BA")}, {"CDOC", txt("P")},
                                   {"NDOC", txt("000001")}, {"RIGA", txt(letter)}, {"CONTIP", txt(kind)},
                                   {"CODICE", txt(code)}, {"DARE", num(debit)}, {"AVERE", num(credit)},
                                   {"DESCR", txt(descr)}}),
                0u);
    };
    row("A", "G", "160201", 0, 1720, "APERTURA");
    row("R", "G", "100104", 1720, 0, "Apertura conti");
    row("L", "G", "100104", 720, 0, "Rif. V 000001 del 10/03/2025");
    row("L", "G", "100104", 1000, 0, "Rif. V 000007 del 02/05/2025");
    areas().closeAll();
  }
  // The document's key typed, then down to the amount of its first row.
  void toTheAmount(const char* type) {
    backend->text(type);
    if (std::string(type).size() < 2) backend->key(key::kEnter);
    backend->text("1");
    backend->key(key::kEnter);
    backend->text("01012026");
    backend->key(key::kF10);
    backend->keys({key::kEnter, key::kEnter, key::kEnter});
  }
};

TEST_F(OpenItemsDetail, F2OnAnOpeningDocumentListsItsOpenItems) {
  toTheAmount("BA");
  backend->key(key::kF2);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Documenti derivati"));
  EXPECT_TRUE(sawText("Rif. V 000001 del 10/03/2025"));
  EXPECT_TRUE(sawText("720,00"));
  EXPECT_TRUE(sawText("1.000,00"));
  expectSoundBooks();
}

TEST_F(OpenItemsDetail, F2OnAPlainDocumentIsTheSettlement) {
  openDocument("", "15032026");
  backend->text("G");
  backend->text("100104");
  backend->text("D");
  backend->key(key::kF2);
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  // The settlement of this test's program is not there: the key says so.
  EXPECT_TRUE(sawText("Funzione non ancora disponibile."));
  EXPECT_FALSE(sawText("Documenti derivati"));
}

}  // namespace
}  // namespace kob::journal::test
