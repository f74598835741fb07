// Delivery-note numbers are never handed out twice: the next number of an
// annual type of class C or S (NEXTMOVPN, and the proposal of the
// transformations) counts the notes the deferred invoicing took into
// invoices, and not last year's notes; the removal of a note takes only the
// transport data no other row still names (`trs` is keyed by type + number).
#include <gtest/gtest.h>

#include <set>

#include "books/warehouse/document_transform.h"
#include "books/warehouse/invoice_congruence.h"
#include "books/warehouse/warehouse_save.h"
#include "note_fixture.h"

namespace kob::warehouse::test {
namespace {

constexpr int kLastYear = 2025;  // the year before the fixture's

// How a note of last year is still in this year's `mag`.
enum class LastYear {
  None,
  Carried,          // carried over in lower case, not invoiced
  CarriedInvoiced,  // carried over in lower case, then invoiced this year
  Named,            // named by a row of an invoice of this year with last year's date
};

struct NumberCase {
  const char* name;
  const char* type;
  std::vector<int> notes;     // notes of this year
  std::vector<int> invoiced;  // of those, the ones invoiced
  int lastYearNote;
  LastYear lastYear;
  const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NoteNumbers : public NoteFixture, public ::testing::WithParamInterface<NumberCase> {
 protected:
  void storeLastYearsNote(const std::string& type, char cls, int number, LastYear how) {
    const Date date = Date::fromYmd(kLastYear, 12, 1);
    const std::string carried = lowerAscii(type);
    switch (how) {
      case LastYear::None: return;
      case LastYear::Carried: storeNote(carried, cls, six(number), date); return;
      case LastYear::CarriedInvoiced:
        storeNote(carried, cls, six(number), date);
        invoice(type, {six(number)}, Date::fromYmd(kLastYear, 1, 1));
        return;
      case LastYear::Named: {
        const std::string invoiceType = salesSide(cls) ? "V " : "A ";
        storeDocument(invoiceType, salesSide(cls) ? 'V' : 'A', "000050", day(6, 1), type, six(number), date);
        const common::Outcome copied = copyToJournal(rt, invoiceType + "000050" + day(6, 1).dtos());
        ASSERT_TRUE(copied.ok()) << copied.message;
        return;
      }
    }
  }
};

TEST_P(NoteNumbers, NextNumberCountsInvoicedNotesOfTheYear) {
  const NumberCase& c = GetParam();
  const DocType type = docType(rt, c.type);
  ASSERT_TRUE(type.cls == 'C' || type.cls == 'S') << c.type;
  for (int n : c.notes) storeNote(c.type, type.cls, six(n), noteDay(n));
  storeLastYearsNote(c.type, type.cls, c.lastYearNote, c.lastYear);
  std::vector<std::string> invoiced;
  for (int n : c.invoiced) invoiced.push_back(six(n));
  if (!invoiced.empty()) invoice(c.type, invoiced);
  for (int n : c.invoiced) EXPECT_TRUE(magRows(c.type, six(n), noteDay(n)).empty()) << "note " << n << " invoiced";
  select("mag");
  EXPECT_EQ(call("NEXTMOVPN", {txt(c.type), Value::date(day(7, 1))}).textCopy(), c.expected);
  // The number the transformations propose for a note agrees.
  EXPECT_EQ(nextDocumentNumber(rt, type), c.expected);
  // A transformation into notes takes it, and skips the invoiced notes' numbers.
  EXPECT_EQ(freeNumber(rt, type, c.expected, day(7, 1)), c.expected);
  for (int n : c.invoiced) EXPECT_NE(freeNumber(rt, type, six(n), day(7, 1)), six(n)) << "note " << n;
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteNumbers,
    ::testing::Values(
        NumberCase{"NoNotes", "S ", {}, {}, 0, LastYear::None, "000001"},
        NumberCase{"NotesOfSNotInvoiced", "S ", {1, 2, 3}, {}, 0, LastYear::None, "000004"},
        NumberCase{"AfterInvoicingS4AndS5", "S ", {1, 2, 3, 4, 5}, {4, 5}, 0, LastYear::None, "000006"},
        NumberCase{"EveryNoteOfSInvoiced", "S ", {1, 2}, {1, 2}, 0, LastYear::None, "000003"},
        NumberCase{"LastReference41AboveOwnHead12", "S ", {12, 41}, {41}, 0, LastYear::None, "000042"},
        NumberCase{"OwnHeadAboveTheInvoicedNotes", "S ", {3, 8}, {3}, 0, LastYear::None, "000009"},
        NumberCase{"LastYearsCarriedNote90AndOwn5", "S ", {5}, {}, 90, LastYear::Carried, "000006"},
        NumberCase{"LastYearsCarriedNote90InvoicedAndOwn5", "S ", {5}, {}, 90, LastYear::CarriedInvoiced, "000006"},
        NumberCase{"LastYearsNote90NamedByAnInvoiceAndOwn5", "S ", {5}, {}, 90, LastYear::Named, "000006"},
        NumberCase{"OnlyLastYearsCarriedNote", "S ", {}, {}, 90, LastYear::Carried, "000001"},
        NumberCase{"NotesOfCNotInvoiced", "CI", {1, 2, 7}, {}, 0, LastYear::None, "000008"},
        NumberCase{"NoteOfCInvoicedAboveOwnHead", "CI", {3, 9}, {9}, 0, LastYear::None, "000010"},
        NumberCase{"EveryNoteOfCInvoiced", "CI", {1, 2}, {1, 2}, 0, LastYear::None, "000003"},
        NumberCase{"LastYearsCarriedNoteOfC90AndOwn5", "CI", {5}, {}, 90, LastYear::Carried, "000006"},
        NumberCase{"LastYearsNoteOfC90NamedByAnInvoiceAndOwn5", "CI", {5}, {}, 90, LastYear::Named, "000006"}),
    [](const auto& info) { return std::string(info.param.name); });

// The removal of a note or an invoice and the transport data: an invoiced
// note S 000004 (its row in invoice V 000001, its transport data kept for
// the reprint of the invoiced note) and what the case adds.
struct TransportCase {
  const char* name;
  const char* newNote;      // a note stored after the invoicing ("": none), without transport data of its own
  bool newNoteTransport;    // with transport data of its own
  const char* removedType;
  const char* removedNumber;
  bool restoreNotes;        // the answer to the question on the invoice's notes
  std::set<std::string> kept;
};

void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class NoteTransport : public NoteFixture, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(NoteTransport, RemovalTakesOnlyTransportDataNoOtherRowNames) {
  const TransportCase& c = GetParam();
  storeNote("S ", 'S', "000004", day(5, 4));
  storeTransport("S ", "000004", "OLD");
  invoice("S ", {"000004"});
  ASSERT_EQ(magRows("V ", "000001", day(6, 30)).size(), 2u);
  if (*c.newNote) {
    storeNote("S ", 'S', c.newNote, day(7, 1));
    if (c.newNoteTransport) storeTransport("S ", c.newNote, "NEW");
  }
  rt.service<Variables>().setPublic("MTDOC", txt(c.removedType));
  rt.service<Variables>().setPublic("MNDOC", txt(c.removedNumber));
  if (std::string(c.removedType) == "V ") {
    if (c.restoreNotes) backend->keys({key::kEnter});  // Yes
    else backend->keys({key::kRight, key::kEnter});    // No
  }
  ASSERT_TRUE(ok("DELMVPNM", {txt(c.removedType), txt(c.removedNumber)}));
  EXPECT_EQ(transports(), c.kept);
  if (std::string(c.removedType) == "S ") {
    EXPECT_TRUE(magRows("S ", c.removedNumber, day(7, 1)).empty());
    EXPECT_EQ(magRows("V ", "000001", day(6, 30)).size(), 2u) << "the invoice keeps its rows";
  }
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteTransport,
    ::testing::Values(
        TransportCase{"NewNoteOnTheInvoicedNotesNumber", "000004", false, "S ", "000004", false, {"S 000004 OLD"}},
        TransportCase{"NewNoteOfItsOwnNumber", "000005", true, "S ", "000005", false, {"S 000004 OLD"}},
        TransportCase{"InvoiceRemovedWithItsNote", "", false, "V ", "000001", false, {}},
        TransportCase{"InvoiceRemovedWhileANewNoteHasTheNumber", "000004", false, "V ", "000001", false,
                      {"S 000004 OLD"}},
        TransportCase{"InvoiceRemovedGivingItsNoteBack", "", false, "V ", "000001", true, {"S 000004 OLD"}}),
    [](const auto& info) { return std::string(info.param.name); });

class NoteAfterInvoicing : public NoteFixture {};

// The fault seen: after invoicing S 000004 and S 000005 the next note was
// numbered 000004 again, printed that note's transport data and took them
// with it when deleted.
TEST_F(NoteAfterInvoicing, GetsAFreshNumberAndItsOwnTransportData) {
  for (int n = 1; n <= 5; ++n) storeNote("S ", 'S', six(n), noteDay(n));
  storeTransport("S ", "000004", "OLD4");
  storeTransport("S ", "000005", "OLD5");
  invoice("S ", {"000004", "000005"});
  select("mag");
  const std::string number = call("NEXTMOVPN", {txt("S "), Value::date(day(7, 1))}).textCopy();
  ASSERT_EQ(number, "000006");
  editDocument("S ", number, day(7, 1));
  Variables& v = rt.service<Variables>();
  v.setPublic("LDATITRASP", yes(true));
  v.setPublic("MVETTORE", txt("NEW"));
  fillGoods({article("ART1", 1, 10)});
  WarehouseWrite w = WarehouseSave::request(rt);
  WarehouseSave::takeTransport(rt, w);
  EXPECT_EQ(w.transportRecord, 0u) << "no other note's transport data";
  const SaveResult saved = WarehouseSave::write(rt, w);
  ASSERT_TRUE(saved.ok()) << saved.message;
  EXPECT_EQ(transports(), (std::set<std::string>{"S 000004 OLD4", "S 000005 OLD5", "S 000006 NEW"}));
  ASSERT_TRUE(ok("DELMVPNM", {txt("S "), txt(number)}));
  EXPECT_TRUE(magRows("S ", number, day(7, 1)).empty());
  EXPECT_EQ(transports(), (std::set<std::string>{"S 000004 OLD4", "S 000005 OLD5"}));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
