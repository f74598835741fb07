// The fixed-position lines of the client's other management system: the
// party line (the place of birth after the date's last digit), header and
// detail lines, the maps of document types and counter accounts.
#include <gtest/gtest.h>

#include "books/importers/holpen_records.h"
#include "tests/books/importers/holpen_lines.h"

namespace kob::importers::test {
namespace {

using common::PartyKind;

// Builds a party line from the helper's fields and reads it back: kind "F" becomes a supplier and
// the eight digits "19800115" become 15 January 1980. The postcode and town come out filled
// although the test sets neither of them.
TEST(HolpenRecords, ReadsThePartyLineWithThePlaceOfBirthAfterTheDate) {
  HolpenPartyLine l;
  l.kind = "F";
  l.code = "Q123";
  l.name = "ROSSI MARIO";
  l.birth = "19800115";
  l.birthPlace = "MILANO";
  l.fiscalCode = "RSSMRA80A15F205X";
  std::string problem;
  const auto p = holpenParty(l.text(), problem);
  ASSERT_TRUE(p) << problem;
  EXPECT_EQ(p->kind, PartyKind::Supplier);
  EXPECT_EQ(p->code, "Q123");
  EXPECT_EQ(p->name, "ROSSI MARIO");
  EXPECT_EQ(p->birth, Date::fromYmd(1980, 1, 15));
  EXPECT_EQ(p->birthPlace, "MILANO");
  EXPECT_EQ(p->fiscalCode, "RSSMRA80A15F205X");
  EXPECT_EQ(p->postcode, "20100");
  EXPECT_EQ(p->town, "MILANO");
}

// Each refusal leaves its own wording in `problem`. The buffer is cleared before the second case,
// so the search cannot match the first message. Month 13 in "19801315" makes the birth date
// invalid.
TEST(HolpenRecords, RefusesAPartyOfAnotherKindOrABadBirthDate) {
  std::string problem;
  HolpenPartyLine l;
  l.kind = "X";
  EXPECT_FALSE(holpenParty(l.text(), problem));
  EXPECT_NE(problem.find("Tipo anagrafica"), std::string::npos);
  l.kind = "C";
  l.birth = "19801315";
  problem.clear();
  EXPECT_FALSE(holpenParty(l.text(), problem));
  EXPECT_NE(problem.find("Data di nascita"), std::string::npos);
}

TEST(HolpenRecords, ReadsHeaderAndDetailLines) {
  // The header carries the registration date 10/03/2026, the document date 08/03/2026, kind 'F',
  // the identifier and a credit of 12200 cents. holpenHeaderLine tells it apart from a detail
  // line, and holpenYear takes 2026 from its date.
  HolpenDocLine h = HolpenDocLine::header("20260310", "AUOLV", "12", "20260308", 'F', "Q123", "01234567890", 0, 12200);
  ASSERT_TRUE(holpenHeaderLine(h.text()));
  EXPECT_EQ(holpenYear(h.text()), 2026);
  std::string problem;
  const auto head = holpenHeader(h.text(), problem);
  ASSERT_TRUE(head) << problem;
  EXPECT_EQ(head->date, Date::fromYmd(2026, 3, 10));
  EXPECT_EQ(head->type, "AUOLV");
  EXPECT_EQ(head->number, "12");
  EXPECT_EQ(head->docDate, Date::fromYmd(2026, 3, 8));
  EXPECT_EQ(head->kind, PartyKind::Supplier);
  EXPECT_EQ(head->ident, "01234567890");
  EXPECT_EQ(head->credit, Cents::whole(12200));
  // The account keeps its trailing space: it is read as a six-column field, not trimmed.
  const HolpenDocLine d = HolpenDocLine::detail("2026", "ACSAN ", "22", 10000, 2200, 0);
  EXPECT_FALSE(holpenHeaderLine(d.text()));
  const auto det = holpenDetail(d.text(), problem);
  ASSERT_TRUE(det) << problem;
  EXPECT_EQ(det->account, "ACSAN ");
  EXPECT_EQ(det->rate, "22");
  EXPECT_EQ(det->taxable, Cents::whole(10000));
  EXPECT_EQ(det->debit, Cents::whole(2200));
}

TEST(HolpenRecords, RefusesABadAmountOrDate) {
  std::string problem;
  HolpenDocLine d = HolpenDocLine::detail("2026", "ACSAN ", "22", 10000, 0, 0);
  // Overwrites the debit column, which starts at column 166. A comma amount there is refused as
  // invalid.
  d.put(166, "12,50");
  EXPECT_FALSE(holpenDetail(d.text(), problem));
  EXPECT_NE(problem.find("Importo dare non valido"), std::string::npos);
  d.put(166, "-00000000001250");  // the side is the column: never negative
  problem.clear();
  // A minus sign gets a message of its own that quotes the column as found.
  EXPECT_FALSE(holpenDetail(d.text(), problem));
  EXPECT_NE(problem.find("Importo dare negativo: \"-00000000001250\""), std::string::npos) << problem;
  // The date 31 February is refused with "Data non valida" even though the rest of the header is
  // well formed.
  HolpenDocLine h = HolpenDocLine::header("20260231", "AUOLV", "12", "20260308", 'F', "Q1", "x", 0, 1);
  problem.clear();
  EXPECT_FALSE(holpenHeader(h.text(), problem));
  EXPECT_NE(problem.find("Data non valida"), std::string::npos);
}

TEST(HolpenRecords, MapsDocumentTypes) {
  EXPECT_EQ(holpenType("AUOLV").type, "AU");
  EXPECT_EQ(holpenType("AUTFT$FF").type, "AF");
  EXPECT_EQ(holpenType("RICEV").type, "AR");
  EXPECT_EQ(holpenType("FATMO").cls, 'V');
  // Ignored and Unknown keep apart the types that are mapped to be skipped and the types missing
  // from the map.
  EXPECT_EQ(holpenType("INCAS").kind, HolpenType::Ignored);
  EXPECT_EQ(holpenType("BOH").kind, HolpenType::Unknown);
}

TEST(HolpenRecords, MapsCounterAccounts) {
  EXPECT_EQ(holpenAccount("PRODUF")->code, "011");
  EXPECT_TRUE(holpenAccount("PRODUF")->automatic);
  EXPECT_EQ(holpenAccount("DI OL")->code, "500112");
  EXPECT_FALSE(holpenAccount("DI OL")->automatic);
  // An unmapped account reads as empty, and the code is only reached after a check.
  EXPECT_FALSE(holpenAccount("ZZZZZZ"));
  EXPECT_TRUE(holpenCounterLine("ACSAN "));
  // Only some six-column accounts count as counter lines: of those shown, only "ACSAN " does.
  EXPECT_FALSE(holpenCounterLine("IVAAC "));
  EXPECT_FALSE(holpenCounterLine("CASSA "));
  EXPECT_FALSE(holpenCounterLine("A,B   "));
  // A numeric rate is padded to three columns ("22" becomes " 22"); a letter code stays as it is.
  EXPECT_EQ(holpenVatCode("22"), " 22");
  EXPECT_EQ(holpenVatCode("SI"), "SI");
}

}  // namespace
}  // namespace kob::importers::test
