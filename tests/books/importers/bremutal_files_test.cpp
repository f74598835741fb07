// The client's address book and purchase files read: which lines are
// parties, how a party is found again, the municipality of a new party,
// and the purchases totalled per rate with the VAT of each rate computed on
// its total.
#include <gtest/gtest.h>

#include <map>

#include "books/importers/bremutal_address_book.h"
#include "books/importers/bremutal_places.h"
#include "books/importers/bremutal_purchases.h"
#include "tests/books/importers/bremutal_lines.h"
#include "tests/books/importers/refusal_check.h"

namespace kob::importers::bremutal {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;
using test::invoiceHeader;
using test::invoiceRow;
using test::partyLine;

// The letter after the code decides the kind: F and C lines are parties and X is not. A line of
// another record type ("XX*...") is refused, and so is one too short to hold the fields ("CF*01").
TEST(BremutalAddressBook, OnlyCustomerAndSupplierLinesAreParties) {
  EXPECT_TRUE(isPartyLine(partyLine("000123", 'F', "ROSSI", "MILANO", "20100", "01234567890", "")));
  EXPECT_TRUE(isPartyLine(partyLine("000123", 'C', "ROSSI", "MILANO", "20100", "01234567890", "")));
  EXPECT_FALSE(isPartyLine(partyLine("000123", 'X', "ROSSI", "MILANO", "20100", "01234567890", "")));
  EXPECT_FALSE(isPartyLine("XX*01000123F*"));
  EXPECT_FALSE(isPartyLine("CF*01"));
}

TEST(BremutalAddressBook, TheFieldsOfALine) {
  // 40 letters and then more text: readAddressLine keeps the first 40 characters as the name and
  // puts the rest in secondName.
  const std::string name = std::string(40, 'A') + "SECONDA RIGA";
  const AddressLine a = readAddressLine(partyLine("000123", 'F', name, "Milano", "20100", "01234567890", "RSSMRA"));
  EXPECT_EQ(a.kind, PartyKind::Supplier);
  EXPECT_EQ(a.otherCode, "000123");
  EXPECT_EQ(a.name, std::string(40, 'A'));
  EXPECT_EQ(a.secondName, "SECONDA RIGA");
  EXPECT_EQ(a.town, "Milano");
  EXPECT_EQ(a.postalCode, "20100");
  // Phone and fax are never passed to partyLine, so these values come from the helper's own line.
  EXPECT_EQ(a.phone, "02 123");
  EXPECT_EQ(a.fax, "02 456");
  EXPECT_EQ(a.vatNumber, "01234567890");
  EXPECT_EQ(a.fiscalCode, "RSSMRA");
}

TEST(BremutalAddressBook, APartyIsFoundByVatNumberElseFiscalCodeNeverByNothing) {
  // Traced: VAT 01234567890 finds 000001, fiscal code finds 000002, and both keys empty find
  // nothing even though 000003 also has both empty. Empty keys with other code 000777 find 000004
  // through its note. An unknown VAT finds nothing, and so does a customer, since the kind must
  // match as well.
  const std::vector<KnownParty> known = {
      {PartyKind::Supplier, "000001", "01234567890", "", ""},
      {PartyKind::Supplier, "000002", "", "RSSMRA80A01F205X", ""},
      {PartyKind::Supplier, "000003", "", "", ""},        // neither: found by no empty key
      {PartyKind::Supplier, "000004", "", "", "000777"},  // neither, other code kept in the note
  };
  // Builds a supplier line with only kind, other code, VAT and fiscal code set. The default other
  // code 000555 is the note of no known party.
  auto line = [](const std::string& vat, const std::string& cf, const std::string& code = "000555") {
    AddressLine a;
    a.kind = PartyKind::Supplier;
    a.otherCode = code;
    a.vatNumber = vat;
    a.fiscalCode = cf;
    return a;
  };
  EXPECT_EQ(findParty(known, line("01234567890", "")).value().code, "000001");
  EXPECT_EQ(findParty(known, line("", "RSSMRA80A01F205X")).value().code, "000002");
  EXPECT_FALSE(findParty(known, line("", "")).has_value());
  EXPECT_EQ(findParty(known, line("", "", "000777")).value().code, "000004");
  EXPECT_FALSE(findParty(known, line("09999999999", "")).has_value());
  AddressLine customer = line("01234567890", "");
  customer.kind = PartyKind::Customer;
  EXPECT_FALSE(findParty(known, customer).has_value());
}

// Stands in for MunicipalityLookup over four fixed rows. byName compares exactly, so the test's
// "milano " finding MILANO shows that placeFields trims and upper-cases the town before asking.
class FakeMunicipalities : public MunicipalityLookup {
 public:
  std::optional<Municipality> byName(const std::string& name) override {
    for (const Municipality& m : all)
      if (m.name == name) return m;
    return std::nullopt;
  }
  // Returns a municipality only when exactly one row holds the postal code. A second match returns
  // nothing, so 24000 (PRIMO and SECONDO) gives none.
  std::optional<Municipality> onlyOneWith(const std::string& cap) override {
    std::optional<Municipality> found;
    for (const Municipality& m : all)
      if (m.postalCode == cap) {
        if (found) return std::nullopt;
        found = m;
      }
    return found;
  }
  std::vector<Municipality> all = {{"F205", "MILANO", "MI", "20100"},
                                   {"L219", "TORINO", "TO", "10100"},
                                   {"A001", "PRIMO", "BG", "24000"},
                                   {"A002", "SECONDO", "BG", "24000"}};
};

// Flattens field values to name and text, so tests check absence with count and values with at. A
// repeated name keeps the last value.
std::map<std::string, std::string> asMap(const data::FieldValues& v) {
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : v) out[name] = value.textCopy();
  return out;
}

TEST(BremutalPlaces, ByNameByUniquePostalCodeOrNeither) {
  FakeMunicipalities com;
  // Found by name: code, city, province and postal code come from the municipality, and no
  // LOCALITA is set.
  const auto byName = asMap(placeFields(com, "milano ", ""));
  EXPECT_EQ(byName.at("CODCOM"), "F205");
  EXPECT_EQ(byName.at("CITTA"), "MILANO");
  EXPECT_EQ(byName.at("PROV"), "MI");
  EXPECT_EQ(byName.at("CAP"), "20100");
  EXPECT_EQ(byName.count("LOCALITA"), 0u);

  // "Turino" matches no name, but 10100 belongs to TORINO alone, so its fields are filled and the
  // town as written is kept in LOCALITA.
  const auto byCap = asMap(placeFields(com, "Turino", "10100"));
  EXPECT_EQ(byCap.at("CODCOM"), "L219");
  EXPECT_EQ(byCap.at("CITTA"), "TORINO");
  EXPECT_EQ(byCap.at("LOCALITA"), "Turino");

  const auto shared = asMap(placeFields(com, "Terzo", "24000"));  // two municipalities hold it
  EXPECT_EQ(shared.count("CODCOM"), 0u);
  EXPECT_EQ(shared.at("LOCALITA"), "Terzo");

  // Neither name nor postal code matches, so no municipality fields are set and only LOCALITA
  // keeps the text.
  const auto neither = asMap(placeFields(com, "Nessuno", "99999"));
  EXPECT_EQ(neither.count("CITTA"), 0u);
  EXPECT_EQ(neither.at("LOCALITA"), "Nessuno");
}

// Lookups for 2026: parties keyed by kind letter plus other code (F000123 maps to 000045). A
// booked invoice is one whose party code, number and year, joined, are in `existing`.
class BremutalPurchases : public ::testing::Test {
 protected:
  BremutalPurchases() {
    look.year = 2026;
    look.vatAccount = "360103";
    look.parties = {{"F000123", "000045"}, {"C000123", "000046"}};
    look.invoiceExists = [this](const std::string& s, const std::string& n, Date d) {
      return existing.count(s + n + std::to_string(d.year())) > 0;
    };
  }
  // Numbers the lines from 1 and names the file mov.txt, so each refusal can cite file and line.
  ImportPlan read(const std::vector<std::string>& lines) {
    SourceFile f;
    f.name = "mov.txt";
    int n = 0;
    for (const std::string& l : lines) f.lines.push_back({++n, l});
    return readPurchases(f, look);
  }
  PurchaseLookups look;
  std::set<std::string> existing;
};

TEST_F(BremutalPurchases, RowsOfOneRateAreSummedBeforeTheirVat) {
  // Traced: rate 22 is 100.00 + 50.00 = 150.00 with VAT 33.00, and rate 10 is 20.00 with VAT 2.00.
  // The head credits 170.00 + 35.00 = 205.00 to supplier 000045, the party of XX000123F.
  const ImportPlan p = read({invoiceHeader("A12345678", "XX000123F"), invoiceRow("22", "10000"), invoiceRow("22", "5000"),
                             invoiceRow("10", "2000")});
  // The message is built only when the assert fails, that is when refused has an element, so
  // indexing [0] is valid.
  ASSERT_EQ(p.refused.size(), 0u) << p.refused[0].reason;
  ASSERT_EQ(p.documents.size(), 1u);
  const std::vector<JournalRecord>& rows = p.documents[0].rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].letter, RowLetter::Head);
  EXPECT_EQ(rows[0].kind, PartyKind::Supplier);
  EXPECT_EQ(rows[0].code, "000045");
  EXPECT_EQ(rows[0].credit, Cents::whole(20500));
  EXPECT_EQ(rows[0].descr, "ACQUISTO MERCI");
  // The invoice number A12345678 is cut to its first six characters. The date is invoiceHeader's
  // default.
  EXPECT_EQ(rows[0].refNumber, "A12345");
  EXPECT_EQ(rows[0].refDate, Date::fromYmd(2026, 2, 3));
  EXPECT_EQ(rows[0].type, "A ");
  EXPECT_EQ(rows[0].cls, 'A');
  // By rate in order: 10 % on 20.00, 22 % on 150.00.
  EXPECT_EQ(rows[1].vatCode, " 10");
  EXPECT_EQ(rows[1].debit, Cents::whole(2000));
  EXPECT_EQ(rows[1].vat, Cents::whole(200));
  EXPECT_EQ(rows[2].vatCode, " 22");
  EXPECT_EQ(rows[2].debit, Cents::whole(15000));
  EXPECT_EQ(rows[2].vat, Cents::whole(3300));
  // Both VAT rows go to account 510101, whatever their rate.
  for (int i : {1, 2}) {
    EXPECT_EQ(rows[i].letter, RowLetter::PurchaseVat);
    EXPECT_EQ(rows[i].code, "510101");
  }
  // The last row debits the VAT total, 2.00 + 33.00 = 35.00, to the lookups' VAT account.
  EXPECT_EQ(rows[3].letter, RowLetter::Row);
  EXPECT_EQ(rows[3].code, "360103");
  EXPECT_EQ(rows[3].debit, Cents::whole(3500));
}

TEST_F(BremutalPurchases, TheVatOfARateIsRoundedOnceOnItsTotal) {
  // Three rows of 0.05 at 22 %: 0.011 each would round to 0.01 three times;
  // on the total of 0.15 the VAT is 0.03.
  const ImportPlan p = read({invoiceHeader("1", "XX000123F"), invoiceRow("22", "5"), invoiceRow("22", "5"), invoiceRow("22", "5")});
  ASSERT_EQ(p.documents.size(), 1u);
  // rows[1] is the only VAT row, since all three rows share rate 22.
  EXPECT_EQ(p.documents[0].rows[1].vat, Cents::whole(3));
}

TEST_F(BremutalPurchases, EveryRefusalNamesItsLine) {
  // A refused document is refused on its header line, and the reason names the offending row, e.g.
  // "alla riga 2". A customer header is refused as unknown even though C000123 is in the party
  // map, so purchases look up suppliers alone. Twenty characters of a row hold 10 of its 17
  // fields.
  const test::RefusalCase cases[] = {
      {"bad date", {invoiceHeader("1", "XX000123F", "31/02/2026"), invoiceRow("22", "100")}, 1, "data del documento non valida"},
      {"another year", {invoiceHeader("1", "XX000123F", "03/02/2025"), invoiceRow("22", "100")}, 1, "fuori dall'anno 2026"},
      {"bad amount", {invoiceHeader("1", "XX000123F"), invoiceRow("22", "12,50")}, 1, "importo non valido \"12,50\" alla riga 2"},
      {"negative amount", {invoiceHeader("1", "XX000123F"), invoiceRow("22", "100"), invoiceRow("22", "-100")}, 1,
       "importo negativo \"-100\" alla riga 3"},
      {"row cut short", {invoiceHeader("1", "XX000123F"), invoiceRow("22", "100").substr(0, 20)}, 1,
       "riga incompleta (10 campi su 17) alla riga 2"},
      {"bad rate", {invoiceHeader("1", "XX000123F"), invoiceRow("X", "100")}, 1, "aliquota IVA non valida"},
      {"party not in the map", {invoiceHeader("1", "XX000999F"), invoiceRow("22", "100")}, 1, "non presente nelle anagrafiche"},
      {"a customer", {invoiceHeader("1", "XX000123C"), invoiceRow("22", "100")}, 1, "non presente nelle anagrafiche"},
      {"row without header", {invoiceRow("22", "100")}, 1, "senza la testata"},
      {"unknown line", {"Q*1*2"}, 1, "riga non riconosciuta"},
  };
  // Each case is read on its own, so no refusal leaks into the next.
  for (const auto& c : cases) {
    const ImportPlan p = read(c.lines);
    EXPECT_EQ(p.documents.size(), 0u) << c.what;
    test::expectOnlyRefusal(p.refused, "mov.txt", c.line, c.reason, c.what);
  }
}

TEST_F(BremutalPurchases, RowsAfterALineNotUnderstoodBelongToNoInvoice) {
  const ImportPlan p = read({invoiceHeader("1", "XX000123F"), invoiceRow("22", "100"), "T*FV*2*03/02/2026*",
                             invoiceRow("22", "900")});
  ASSERT_EQ(p.documents.size(), 1u);
  EXPECT_EQ(p.documents[0].rows[0].credit, Cents::whole(122));
  ASSERT_EQ(p.refused.size(), 2u);
  EXPECT_EQ(p.refused[0].line, 3);
  EXPECT_EQ(p.refused[1].line, 4);
}

TEST_F(BremutalPurchases, AnInvoiceAlreadyBookedOrTwiceInTheFileIsADuplicate) {
  // Marks invoice 7 of party 000045 in 2026 as booked. Invoice 8 appears twice: the first copy is
  // kept and the second counts as a duplicate, giving 2 duplicates and one document.
  existing.insert("000045" "7" "2026");
  const ImportPlan p = read({invoiceHeader("7", "XX000123F"), invoiceRow("22", "100"), invoiceHeader("8", "XX000123F"),
                             invoiceRow("22", "100"), invoiceHeader("8", "XX000123F"), invoiceRow("22", "100")});
  EXPECT_EQ(p.duplicates, 2);
  ASSERT_EQ(p.documents.size(), 1u);
  EXPECT_EQ(p.documents[0].rows[0].refNumber, "8");
}

}  // namespace
}  // namespace kob::importers::bremutal
