// The typed journal row: every field of a stored row read into its member,
// amounts through the rounding rule, letters as the kinds they stand for and
// unknown letters kept.
#include <gtest/gtest.h>

#include "books/common/journal_row.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::common {
namespace {

// Each case is a stored letter, the kind it reads as, and whether that kind is a party. Only C and
// F are parties. An empty text and a single space both read as None. An unknown letter such as X
// is kept as its own character value cast to PartyKind, not folded into None.
TEST(JournalKinds, LettersReadAndWriteBack) {
  struct Case {
    const char* text;
    PartyKind kind;
    bool party;
  };
  const Case cases[] = {{"G", PartyKind::Account, false},   {"C", PartyKind::Customer, true},
                        {"F", PartyKind::Supplier, true},   {"D", PartyKind::Description, false},
                        {"", PartyKind::None, false},       {" ", PartyKind::None, false},
                        {"X", static_cast<PartyKind>('X'), false}};
  for (const Case& c : cases) {
    EXPECT_EQ(partyKindOf(c.text), c.kind) << c.text;
    EXPECT_EQ(isParty(partyKindOf(c.text)), c.party) << c.text;
    // Writing a kind back gives its letter. A None read from an empty text comes back as a single
    // space, which is why the expected value switches to " " when the case text is empty.
    EXPECT_EQ(fieldText(partyKindOf(c.text)), *c.text ? c.text : " ") << c.text;
  }
  // Every row letter in the string survives the round trip: rowLetterOf then letterOf gives back
  // the same character.
  for (char c : std::string("ARDIJBLHPZ")) EXPECT_EQ(letterOf(rowLetterOf(c)), c);
  EXPECT_TRUE(isVatRow(RowLetter::PurchaseVat));
  EXPECT_TRUE(isVatRow(RowLetter::SalesVat));
  EXPECT_FALSE(isVatRow(RowLetter::Row));
  for (char c : std::string("BLHP")) EXPECT_TRUE(outsideTotals(rowLetterOf(c))) << c;
  for (char c : std::string("ARDIJ")) EXPECT_FALSE(outsideTotals(rowLetterOf(c))) << c;
}

// Each test opens the journal table through NETAPRFILE with the text "*mov" before its body and
// closes every work area after it, so an open area never carries into the next test.
class JournalRowTest : public data::test::DataTest {
 protected:
  JournalRowTest() { EXPECT_TRUE(ok("NETAPRFILE", {txt("*mov")})); }
  ~JournalRowTest() override { areas().closeAll(); }
};

TEST_F(JournalRowTest, ReadsEveryField) {
  dbf::WorkArea* m = areas().find("mov");
  ASSERT_NE(m, nullptr);
  // Worked values: RIGA "J" must read as SalesVat and CONTIP "G" as Account. AVERE 1234.56 must
  // equal Cents::whole(123456) and IVA 271.6 must equal Cents::whole(27160). ALIQUO " 22" comes
  // back padded to " 22  ".
  const std::pair<const char*, Value> stored[] = {
      {"DATA", Value::date(Date::fromYmd(2026, 3, 5))}, {"CAUS", txt("FV")},       {"CDOC", txt("V")},
      {"NDOC", txt("000012")},  {"RIGA", txt("J")},      {"CONTIP", txt("G")},     {"CODICE", txt("410001")},
      {"SCONTO", txt("GRUPP1")}, {"DARE", num(0)},       {"AVERE", num(1234.56)},  {"ALIQUO", txt(" 22")},
      {"IVA", num(271.6)},      {"DESCR", txt("C000004")}, {"DDOCUM", Value::date(Date::fromYmd(2026, 3, 1))},
      {"CDOCUM", txt("FA")},    {"NDOCUM", txt("000007")}, {"DSCADE", Value::date(Date::fromYmd(2026, 4, 30))},
      {"NUMFAT", txt("AB")},    {"CODDEL", txt("0003")},  {"CPARTE", txt("R01")},   {"CODCDR", txt("VSOSP")},
      {"USER", txt("ADM")}};
  // A new record is appended, filled field by field, committed and unlocked, in that order, before
  // journalRecordOf reads it.
  m->append(false);
  // fieldPos counts fields from one while put takes a zero-based index, hence the minus one.
  for (const auto& [name, value] : stored) m->put(m->fieldPos(name) - 1, value);
  m->commit();
  m->unlock(0);

  const JournalRecord r = journalRecordOf(*m);
  EXPECT_EQ(r.date, Date::fromYmd(2026, 3, 5));
  EXPECT_EQ(r.type, "FV");
  EXPECT_EQ(r.cls, 'V');
  EXPECT_EQ(r.number, "000012");
  EXPECT_EQ(r.letter, RowLetter::SalesVat);
  EXPECT_EQ(r.kind, PartyKind::Account);
  EXPECT_EQ(r.code, "410001");
  EXPECT_EQ(r.sub, "GRUPP1");
  EXPECT_EQ(r.debit, Cents());
  EXPECT_EQ(r.credit, Cents::whole(123456));
  // Text fields come back padded to their stored width, so the expectations either carry the
  // trailing spaces or compare only a prefix.
  EXPECT_EQ(r.vatCode, " 22  ");
  EXPECT_EQ(r.vat, Cents::whole(27160));
  EXPECT_EQ(r.descr.substr(0, 7), "C000004");
  EXPECT_EQ(r.refDate, Date::fromYmd(2026, 3, 1));
  EXPECT_EQ(r.refType, "FA");
  EXPECT_EQ(r.refNumber, "000007");
  EXPECT_EQ(r.dueDate, Date::fromYmd(2026, 4, 30));
  EXPECT_EQ(r.invoiceNumber.substr(0, 2), "AB");
  EXPECT_EQ(r.protocol.substr(0, 4), "0003");
  EXPECT_EQ(r.counterpart.substr(0, 3), "R01");
  EXPECT_EQ(r.vatStatus, "VSOSP ");
  EXPECT_EQ(r.user, "ADM");
}

TEST(JournalRow, MissingFieldsReadBlank) {
  // journalRecordOf also accepts a callable from field name to Value. Returning an empty Value for
  // every name shows each member's blank default: an empty date, a space for cls, a space cast to
  // RowLetter, None for kind, zero debit and an empty code.
  const JournalRecord r = journalRecordOf([](const char*) { return Value(); });
  EXPECT_TRUE(r.date.empty());
  EXPECT_EQ(r.cls, ' ');
  EXPECT_EQ(r.letter, static_cast<RowLetter>(' '));
  EXPECT_EQ(r.kind, PartyKind::None);
  EXPECT_EQ(r.debit, Cents());
  EXPECT_TRUE(r.code.empty());
}

}  // namespace
}  // namespace kob::common
