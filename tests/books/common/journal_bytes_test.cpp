// Journal rows read from a record's bytes: the same row the field values
// give, for the journal's own layout, a layout lacking fields, amounts that
// are no plain cents and fields of another type (read by name).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "books/common/journal_bytes.h"

namespace kob::common {
namespace {

// The journal layout: 23 fields in record order, with DARE and AVERE numeric of 12 with 2 decimals
// and CODICE a 6-character text field.
std::vector<dbf::FieldDef> journalFields() {
  return {{"DATA", 'D', 8, 0},    {"CAUS", 'C', 2, 0},   {"CDOC", 'C', 1, 0},   {"NDOC", 'C', 6, 0},
          {"RIGA", 'C', 1, 0},    {"CONTIP", 'C', 1, 0}, {"CODICE", 'C', 6, 0}, {"SCONTO", 'C', 6, 0},
          {"DARE", 'N', 12, 2},   {"AVERE", 'N', 12, 2}, {"ALIQUO", 'C', 5, 0}, {"IVA", 'N', 9, 2},
          {"DESCR", 'C', 40, 0},  {"DDOCUM", 'D', 8, 0}, {"CDOCUM", 'C', 2, 0}, {"NDOCUM", 'C', 6, 0},
          {"DSCADE", 'D', 8, 0},  {"NUMFAT", 'C', 14, 0}, {"CODDEL", 'C', 7, 0}, {"CPARTE", 'C', 7, 0},
          {"CODCDR", 'C', 6, 0},  {"USER", 'C', 3, 0},   {"NET_FLG", 'C', 1, 0}};
}

using Stored = std::vector<std::pair<const char*, Value>>;

// Fills every field but NET_FLG, with a negative debit of -0.50 and a credit of 1234567.89, to
// exercise both the sign and a large amount.
Stored fullRow() {
  return {{"DATA", Value::date(Date::fromYmd(2026, 3, 5))},
          {"CAUS", Value::text("FV")},
          {"CDOC", Value::text("V")},
          {"NDOC", Value::text("000012")},
          {"RIGA", Value::text("J")},
          {"CONTIP", Value::text("G")},
          {"CODICE", Value::text("410001")},
          {"SCONTO", Value::text("GRUPP1")},
          {"DARE", Value::number(-0.5, 12, 2)},
          {"AVERE", Value::number(1234567.89, 12, 2)},
          {"ALIQUO", Value::text(" 22")},
          {"IVA", Value::number(271.6, 9, 2)},
          {"DESCR", Value::text("Fattura C000004")},
          {"DDOCUM", Value::date(Date::fromYmd(2026, 3, 1))},
          {"CDOCUM", Value::text("FA")},
          {"NDOCUM", Value::text("000007")},
          {"DSCADE", Value::date(Date::fromYmd(2026, 4, 30))},
          {"NUMFAT", Value::text("AB")},
          {"CODDEL", Value::text("0003")},
          {"CPARTE", Value::text("R01")},
          {"CODCDR", Value::text("VSOSP")},
          {"USER", Value::text("ADM")}};
}

// The record of `values` in `layout` (fields it lacks left out).
std::string recordOf(const dbf::DbfLayout& layout, const Stored& values) {
  // Starts from the layout's blank record, so fields that are not written keep their blank form;
  // each encode has to succeed.
  std::string rec = layout.blankRecord();
  for (const auto& [name, v] : values)
    if (const int pos = layout.fieldIndex(name); pos >= 0) {
      EXPECT_EQ(layout.encode(rec, pos, v), dbf::PutResult::Ok) << name;
    }
  return rec;
}

// The row as the field values give it.
JournalRecord byName(const dbf::DbfLayout& layout, const std::string& rec) {
  // The path the byte reader must agree with: each field is decoded through the layout, and a
  // field the layout lacks gives an empty Value.
  return journalRecordOf([&](const char* name) {
    const int pos = layout.fieldIndex(name);
    return pos < 0 ? Value() : layout.decode(rec, pos);
  });
}

// Compares every field of the two rows and names the case on failure.
void expectSame(const JournalRecord& a, const JournalRecord& b, const std::string& what) {
  EXPECT_EQ(a.date, b.date) << what;
  EXPECT_EQ(a.type, b.type) << what;
  EXPECT_EQ(a.cls, b.cls) << what;
  EXPECT_EQ(a.number, b.number) << what;
  EXPECT_EQ(a.letter, b.letter) << what;
  EXPECT_EQ(a.kind, b.kind) << what;
  EXPECT_EQ(a.code, b.code) << what;
  EXPECT_EQ(a.sub, b.sub) << what;
  EXPECT_EQ(a.debit, b.debit) << what;
  EXPECT_EQ(a.credit, b.credit) << what;
  EXPECT_EQ(a.vatCode, b.vatCode) << what;
  EXPECT_EQ(a.vat, b.vat) << what;
  EXPECT_EQ(a.descr, b.descr) << what;
  EXPECT_EQ(a.refDate, b.refDate) << what;
  EXPECT_EQ(a.refType, b.refType) << what;
  EXPECT_EQ(a.refNumber, b.refNumber) << what;
  EXPECT_EQ(a.dueDate, b.dueDate) << what;
  EXPECT_EQ(a.invoiceNumber, b.invoiceNumber) << what;
  EXPECT_EQ(a.protocol, b.protocol) << what;
  EXPECT_EQ(a.counterpart, b.counterpart) << what;
  EXPECT_EQ(a.vatStatus, b.vatStatus) << what;
  EXPECT_EQ(a.user, b.user) << what;
}

TEST(JournalBytes, ReadTheRowTheFieldValuesGive) {
  // Drops the named fields, so the byte reader meets a layout with shifted offsets and absent
  // fields.
  auto without = [](std::vector<dbf::FieldDef> fields, const std::vector<std::string>& names) {
    std::erase_if(fields, [&](const dbf::FieldDef& f) { return std::find(names.begin(), names.end(), f.name) != names.end(); });
    return fields;
  };
  // Replaces the definition of one field to give it another length or number of decimals.
  auto withType = [](std::vector<dbf::FieldDef> fields, const char* name, char type, int length, int decimals) {
    for (dbf::FieldDef& f : fields)
      if (f.name == name) f = {name, type, length, decimals};
    return fields;
  };
  struct Case {
    const char* what;
    std::vector<dbf::FieldDef> fields;
    Stored values;
    Cents debit;  // as both readers give it
  };
  // Debits traced: -0.50 is -50 cents, a blank row is zero, 1.237 with three decimals rounds to
  // 124 cents, and -42 with no decimals is -4200 cents.
  const Case cases[] = {
      {"the journal's row", journalFields(), fullRow(), -Cents::whole(50)},
      {"a blank row", journalFields(), {}, Cents()},
      {"fields missing", without(journalFields(), {"RIGA", "CONTIP", "DSCADE", "USER", "AVERE", "DESCR"}), fullRow(),
       -Cents::whole(50)},
      {"amounts of three decimals", withType(journalFields(), "DARE", 'N', 12, 3),
       {{"DARE", Value::number(1.237, 12, 3)}, {"RIGA", Value::text("A")}}, Cents::whole(124)},
      {"amounts without decimals", withType(journalFields(), "DARE", 'N', 10, 0), {{"DARE", Value::number(-42, 10, 0)}},
       -Cents::whole(4200)},
  };
  for (const Case& c : cases) {
    const dbf::DbfLayout layout(c.fields);
    const JournalBytes places(layout);
    // fits() has to hold in every case here, including the missing fields and the other decimals.
    ASSERT_TRUE(places.fits()) << c.what;
    const std::string rec = recordOf(layout, c.values);
    const JournalRecord bytes = places.record(rec);
    expectSame(bytes, byName(layout, rec), c.what);
    EXPECT_EQ(bytes.debit, c.debit) << c.what;
    // cents() on the debit place alone must give the same amount as the whole row.
    EXPECT_EQ(places.cents(rec, JournalBytes::kDebit), c.debit) << c.what;
  }
}

TEST(JournalBytes, SingleFieldsAndALayoutOfOtherTypes) {
  const dbf::DbfLayout layout(journalFields());
  const JournalBytes places(layout);
  const std::string rec = recordOf(layout, fullRow());
  EXPECT_EQ(places.text(rec, JournalBytes::kType), "FV");
  // Text fields keep their padding: ALIQUO, 5 long, returns " 22" followed by two spaces.
  EXPECT_EQ(places.text(rec, JournalBytes::kVatCode), " 22  ");
  // Letter J maps to SalesVat and kind G to Account, and the credit 1234567.89 reads as 123456789
  // cents.
  EXPECT_EQ(places.letter(rec), RowLetter::SalesVat);
  EXPECT_EQ(places.kind(rec), PartyKind::Account);
  EXPECT_EQ(places.cls(rec), 'V');
  EXPECT_EQ(places.date(rec, JournalBytes::kRefDate), Date::fromYmd(2026, 3, 1));
  EXPECT_EQ(places.cents(rec, JournalBytes::kCredit), Cents::whole(123456789));

  // An amount field whose text is no number reads as the layout reads it.
  std::string odd = rec;
  const dbf::FieldDef& dare = layout.fields()[static_cast<size_t>(layout.fieldIndex("DARE"))];
  odd.replace(dare.offset, 12, "  12,50     ");
  EXPECT_EQ(places.record(odd).debit, byName(layout, odd).debit);

  std::vector<dbf::FieldDef> numericCode = journalFields();
  // Index 6 is CODICE. Making it numeric yields a layout the byte reader declines, so fits() is
  // false.
  numericCode[6] = {"CODICE", 'N', 6, 0};
  EXPECT_FALSE(JournalBytes(dbf::DbfLayout(numericCode)).fits());
}

}  // namespace
}  // namespace kob::common
