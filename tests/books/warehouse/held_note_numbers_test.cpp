// A number typed by hand for a new delivery note, as a person types it: in
// "Prima Nota" (type, number, date, F10, the note's header and one article,
// F10) and in the first-number field of the transformation of orders into
// notes. The number of a note of this year the deferred invoicing took into
// an invoice (its head row gone, its rows and transport data still named by
// the invoice) is refused by the save, under its locks, and by the field;
// a free number and the numbers of last year's notes are taken.
#include <gtest/gtest.h>

#include "books/warehouse/invoice_congruence.h"
#include "books/warehouse/warehouse_save.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "note_fixture.h"

namespace kob::warehouse::test {
namespace {

constexpr int kLastYear = 2025;  // the year before the fixture's

// The refusal as the screen shows it (UTF-8).
std::string heldMessage(const std::string& number) {
  return "Il numero " + number + " del tipo S  \xC3\xA8 gi\xC3\xA0 usato da una bolla fatturata.";
}

struct TypedNumber {
  const char* name;
  const char* number;
  bool refused;
};

void PrintTo(const TypedNumber& c, std::ostream* os) { *os << c.name; }

// This year S 000001..000004, S 000004 with transport data and invoiced
// into V 000001 of 30 June; of last year S 000090 named by invoice V 000050,
// s 000091 carried over, s 000092 carried over and invoiced with S 000004.
class HeldNoteNumbers : public NoteFixture, public ::testing::WithParamInterface<TypedNumber> {
 protected:
  HeldNoteNumbers() {
    for (const char* form : {"ricmov", "ricmmve", "rigmmag", "dtraspo", "traord"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "A"}});
    NoteFixture::SetUp();
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("BIANCHI SPA")},
                       {"AGGANC", txt("120101")}});
    dbf::WorkArea& art = area("art");
    art.goTop();
    ASSERT_TRUE(art.lockRecord(art.recno(), false));
    art.put("LISTINO", num(2.5));
    ASSERT_TRUE(art.commit());
    art.unlock(0);
    rt.service<Variables>().setPublic("MAGA", yes(true));
    for (int n = 1; n <= 4; ++n) storeNote("S ", 'S', six(n), noteDay(n));
    storeTransport("S ", "000004", "OLD");
    storeNote("s ", 'S', "000091", Date::fromYmd(kLastYear, 11, 2));
    storeNote("s ", 'S', "000092", Date::fromYmd(kLastYear, 11, 3));
    invoice("S ", {"000004", "000092"}, Date::fromYmd(kLastYear, 1, 1));
    storeDocument("V ", 'V', "000050", day(6, 30), "S ", "000090", Date::fromYmd(kLastYear, 12, 1));
    const common::Outcome copied = copyToJournal(rt, "V 000050" + day(6, 30).dtos());
    ASSERT_TRUE(copied.ok()) << copied.message;
    ASSERT_TRUE(magRows("S ", "000004", noteDay(4)).empty()) << "S 000004 invoiced";
    invoiceRows = magRows("V ", "000001", day(6, 30));
    ASSERT_FALSE(invoiceRows.empty());
  }

  // "Prima Nota": type S, the number, 1 July, F10; the header of customer
  // 000001, one row of 10 ART1 at 22 % (its VAT computed), F10 on the empty
  // row that follows; for a
  // `afterSave`: the keys for what the save shows and Esc out of "Prima
  // Nota" (a refused save leaves the note's screens by itself).
  void typeNote(const std::string& number, std::initializer_list<int> afterSave) {
    backend->text("S");
    backend->key(key::kEnter);
    backend->text(asTyped(number));
    backend->key(key::kEnter);
    backend->text("0107" + std::to_string(kYear));
    backend->key(key::kF10);
    backend->text("000001");
    backend->keys({key::kEnter, key::kF10});
    backend->text("MART1");
    backend->key(key::kEnter);
    backend->text("22");
    backend->key(key::kEnter);
    backend->text("10");
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    backend->key(key::kF10);
    backend->keys(afterSave);
    run("PRG11");
    openWarehouse();
  }

  // The transformation of orders into notes (M_PRG63): orders of type OC of
  // the year into notes of type S from `number`; `refused`: the refusal told,
  // Esc; else the notes dated 31 December, F10, the note that there is no
  // order, Esc.
  void typeFirstNumber(const std::string& number, bool refused) {
    backend->keys({key::kEnter, key::kEnter});
    backend->text("OC");        // the field full: on to the next
    backend->key(key::kEnter);  // S as proposed
    backend->text(asTyped(number));
    backend->key(key::kEnter);
    if (refused) {
      backend->keys({key::kEnter, key::kEsc});
    } else {
      backend->text("3112" + std::to_string(kYear));
      backend->keys({key::kF10, key::kEnter, key::kEsc});
    }
    run("M_PRG63");
    openWarehouse();
  }

  // A number as a person types it: without the leading zeros.
  static std::string asTyped(const std::string& number) { return std::to_string(std::stoi(number)); }

  void run(const char* entry) {
    try {
      call(entry);
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
  }

  std::vector<std::string> invoiceRows;
};

// "Prima Nota" refuses the number in its number field, before any row is
// typed; the save's own check under its locks is HeldNoteNumberMeanwhile.
TEST_P(HeldNoteNumbers, PrimaNotaRefusesOnlyTheNumberOfAnInvoicedNoteOfTheYear) {
  const TypedNumber& c = GetParam();
  if (c.refused) {
    backend->text("S");
    backend->key(key::kEnter);
    backend->text(asTyped(c.number));
    backend->keys({key::kEnter, key::kEnter, key::kEsc});  // the refusal told, "Prima Nota" left
    run("PRG11");
    openWarehouse();
  } else {
    typeNote(c.number, {key::kF10, key::kEsc});  // the transport data as proposed
  }
  const std::vector<std::string> rows = magRows("S ", c.number, day(7, 1));
  if (c.refused) {
    EXPECT_TRUE(sawText(heldMessage(c.number)));
    EXPECT_FALSE(sawText("fatturata..")) << "one full stop";
    EXPECT_TRUE(rows.empty()) << "nothing saved";
    EXPECT_EQ(transports(), (std::set<std::string>{"S 000004 OLD"})) << "the invoiced note keeps its transport data";
  } else {
    EXPECT_FALSE(sawText("bolla fatturata"));
    EXPECT_EQ(rows, (std::vector<std::string>{"A C 000001 0.00 30.50 0.00", "J M ART1 10.00 0.00 25.00",
                                              "R G 360101 0.00 0.00 5.50"}));
    EXPECT_EQ(transports(), (std::set<std::string>{"S 000004 OLD", "S " + std::string(c.number) + " "}));
  }
  EXPECT_EQ(magRows("V ", "000001", day(6, 30)), invoiceRows) << "the invoice stays as it was";
  expectSoundBooks();
}

TEST_P(HeldNoteNumbers, TheFirstNumberFieldSaysTheSame) {
  const TypedNumber& c = GetParam();
  typeFirstNumber(c.number, c.refused);
  EXPECT_EQ(sawText(heldMessage(c.number)), c.refused);
  EXPECT_EQ(sawText("bolla fatturata"), c.refused);
  EXPECT_EQ(sawText("Non esistono ordini sospesi"), !c.refused) << "the form is confirmed with a free number";
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldNoteNumbers,
                         ::testing::Values(TypedNumber{"InvoicedNoteOfThisYear", "000004", true},
                                           TypedNumber{"FreeNumber", "000005", false},
                                           TypedNumber{"LastYearsNoteNamedByAnInvoice", "000090", false},
                                           TypedNumber{"LastYearsNoteCarriedOver", "000091", false},
                                           TypedNumber{"LastYearsCarriedNoteInvoiced", "000092", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class HeldNoteNumberMeanwhile : public NoteFixture {};

// A new note read with a free number, which another workstation gives to a
// note and invoices before the save: the save's check under its locks finds
// the invoiced note and writes nothing.
TEST_F(HeldNoteNumberMeanwhile, TheSaveChecksUnderItsLocks) {
  editDocument("S ", "000001", day(7, 1));
  fillGoods({article("ART1", 1, 10)});
  const WarehouseWrite w = WarehouseSave::request(rt);
  ASSERT_FALSE(w.exists);
  storeNote("S ", 'S', "000001", day(6, 1));
  invoice("S ", {"000001"});
  const uint32_t records = area("mag").table().recCount();
  const SaveResult out = WarehouseSave::write(rt, w);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message,
            "Il numero 000001 del tipo S  \xE8 gi\xE0 usato da una bolla fatturata.\n\nDocumento non memorizzato.");
  EXPECT_EQ(area("mag").table().recCount(), records);
  EXPECT_TRUE(magRows("S ", "000001", day(7, 1)).empty());
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
