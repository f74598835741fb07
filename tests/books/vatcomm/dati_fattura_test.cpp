// The invoice-data communication built from totalled VAT rows: every file
// (sales, purchases, several per side) passes the official schema with the
// shared catalog, on a fixture of the cases the agency distinguishes; the
// rules of what is left out, of natures, names and progressives.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "books/vatcomm/dati_fattura.h"
#include "tests/books/vat/xmllint_check.h"

namespace kob::vatcomm {
namespace {

// Amounts are given in euros as doubles and become Cents; the XML writes them with two decimals,
// so eur(-100) appears as -100.00.
Cents eur(double v) { return Cents::of(v); }
Date day(int y, int m, int d) { return Date::fromYmd(y, m, d); }

// A company whose identities the builder accepts; the refusal test spoils one field of this value
// at a time.
DfCompany company() {
  DfCompany c;
  c.vatNumber = "01234567897";
  c.fiscalCode = "01234567897";
  c.declarant = "01234567897";
  c.name = "ROSSI COSTRUZIONI";
  c.nameMore = "S.R.L.";
  c.address = {"VIA ROMA 1", "20100", "MILANO", "MI", "IT"};
  return c;
}

// Parties are keyed by kind letter plus code, the same text DftRow.party carries, so a row naming
// "F000010" finds its supplier.
std::map<std::string, DfParty> parties() {
  std::map<std::string, DfParty> p;
  DfParty french;
  french.kind = "F";
  french.code = "000010";
  french.vatNumber = "FR12345678901";
  french.nation = "FR";
  french.countryCode = "FR";
  french.name = "FOURNITURES DE PARIS";
  french.address = {"RUE DE RIVOLI 10", "", "PARIS", "", "FR"};
  p["F000010"] = french;
  // A copy of the French supplier with its own identity; sconto "R" is set on this party alone.
  DfParty german = french;
  german.code = "000011";
  german.vatNumber = "DE123456789";
  german.nation = "DE";
  german.countryCode = "DE";
  german.name = "MASCHINEN GMBH";
  german.address = {"HAUPTSTRASSE 5", "", "BERLIN", "", "DE"};
  german.sconto = "R";
  p["F000011"] = german;
  DfParty customer = french;
  customer.kind = "C";
  customer.code = "000020";
  customer.vatNumber = "ATU12345678";
  customer.nation = "AT";
  customer.countryCode = "AT";
  customer.name = std::string(60, 'K') + " \x80 " + std::string(33, 'Z');  // 95 characters with the euro sign
  customer.address = {"RING 1", "", "WIEN", "", "AT"};
  p["C000020"] = customer;
  // An Italian customer with no nation or country code; the year test expects it in 2018 files and
  // not in 2019 ones.
  DfParty italian;
  italian.kind = "C";
  italian.code = "000030";
  italian.vatNumber = "07643520567";
  italian.name = "BIANCHI SPA";
  italian.address = {"CORSO ITALIA 2", "00100", "ROMA", "RM", "IT"};
  p["C000030"] = italian;
  // The representative returned for any key; it has no code and person "F", and the purchases test
  // expects its two-word name written as Cognome from the first word and Nome from the second.
  DfParty rep;
  rep.kind = "D";
  rep.vatNumber = "09876543217";
  rep.person = "F";
  rep.name = "VERDI GIUSEPPE";
  p["rep"] = rep;
  return p;
}

DfSources sources(std::map<std::string, DfParty> p, int first = 1) {
  DfSources s;
  // Each lambda captures the map by value, so the sources stay usable after the map passed to
  // sources() is gone.
  s.party = [p](const std::string& k) -> std::optional<DfParty> {
    auto it = p.find(k);
    return it == p.end() ? std::nullopt : std::optional(it->second);
  };
  s.representative = [p](const std::string&) { return std::optional(p.at("rep")); };
  // rfind(prefix, 0) == 0 is a starts-with test: only codes beginning " 70" are left out.
  s.leftOut = [](const std::string& code) { return code.rfind(" 70", 0) == 0; };
  // Only these prefixes get a nature; any other code, " 22" and " 99" included, gets none.
  s.nature = [](const std::string&, const std::string& code) -> std::optional<std::string> {
    if (code.rfind("N22", 0) == 0) return "N2.2";
    if (code.rfind(" 41", 0) == 0) return "N3.2";
    if (code.rfind("22E", 0) == 0 || code.rfind("22M", 0) == 0) return "N6.9";
    return std::nullopt;
  };
  // Every side starts numbering its files at the same progressive.
  s.firstProgressive = [first](char) { return first; };
  return s;
}

// The document date is three days before the registration date, so a row registered on 2021-03-04
// is expected with Data 2021-03-01.
DftRow row(const char* party, Date d, const char* type, const char* number, const char* code, char cls, double taxable,
           double tax, const char* account = "600101") {
  DftRow r;
  r.party = party;
  r.sconto = "      ";
  r.date = d;
  r.type = type;
  r.number = number;
  r.code = code;
  r.cls = cls;
  r.account = account;
  r.taxable = eur(taxable);
  r.tax = eur(tax);
  r.documentDate = d.plusDays(-3);
  return r;
}

// The fixture: purchases from a French supplier (reverse charge "E" on a
// 62 account and on another, two codes in one invoice, a code "M"), a
// German supplier with a fiscal representative, sales to an Austrian
// customer of a 95-character name (an invoice, a credit note, a 2021
// invoice of nature N2.2).
std::vector<DftRow> fixture(int year) {
  return {row("C000020", day(year, 3, 2), "V ", "000001", " 22  ", 'V', 1000, 220),
          row("C000020", day(year, 3, 2), "V ", "000001", "N22  ", 'V', 300, 0),
          row("C000020", day(year, 3, 9), "NC", "000001", " 22  ", 'V', -100, -22),
          row("F000010", day(year, 3, 4), "A ", "000010", "22E  ", 'A', 500, 0, "620101"),
          row("F000010", day(year, 3, 5), "A ", "000011", "22E  ", 'A', 400, 0, "600101"),
          row("F000010", day(year, 3, 6), "A ", "000012", " 22  ", 'A', 200, 44),
          row("F000010", day(year, 3, 6), "A ", "000012", " 41  ", 'A', 50, 0),
          row("F000010", day(year, 3, 7), "A ", "000013", "22M  ", 'A', 100, 22),
          row("F000011", day(year, 3, 8), "A ", "000014", " 22  ", 'A', 300, 66)};
}

// With period character '3', the first sales file of 2021 gets key "213C1": 21 of the year, period
// 3, side C, progressive 1.
DfResult built(const std::vector<DftRow>& rows, int year, int first = 1) {
  return DatiFattura::build(rows, company(), year, '3', sources(parties(), first));
}

// A copy of the result's file of a side (empty when none).
std::optional<DfFile> side(const DfResult& r, char s) {
  for (const DfFile& f : r.files)
    if (f.side == s) return f;
  return std::nullopt;
}

TEST(DatiFattura, EveryFilePassesTheOfficialSchema) {
  KOB_NEEDS_XMLLINT(::kob::test::kDatiFatturaSchema);
  // Each year must give exactly one sales and one purchases file, valid both as stored (xml) and
  // as sent (sent()).
  for (int year : {2018, 2021}) {
    const DfResult r = built(fixture(year), year);
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(r.files.size(), 2u);
    for (const DfFile& f : r.files) {
      EXPECT_EQ(::kob::test::xmllint(f.xml, ::kob::test::kDatiFatturaSchema), 0) << f.xml;
      EXPECT_EQ(::kob::test::xmllint(f.sent(), ::kob::test::kDatiFatturaSchema), 0) << f.sent();
    }
  }
}

// The company's identities spoilt one at a time: no file at all, the field
// named; the company as it is makes files that pass the schema.
TEST(DatiFattura, AWrongCompanyIdentityMakesNoFileAndIsNamed) {
  struct Case {
    const char* label;
    DfCompany company;
    const char* named;
  };
  // Takes a pointer to one string member of DfCompany and returns the valid company with only that
  // field replaced.
  const auto spoilt = [](std::string DfCompany::*field, const char* value) {
    DfCompany c = company();
    c.*field = value;
    return c;
  };
  // The VAT number case differs from the valid number in its last digit alone.
  const Case cases[] = {
      {"company fiscal code", spoilt(&DfCompany::fiscalCode, "ABCDEFGHIJK"),
       "Codice fiscale dell'azienda non valido: \"ABCDEFGHIJK\""},
      {"VAT number", spoilt(&DfCompany::vatNumber, "01234567890"), "Partita IVA dell'azienda non valida: \"01234567890\""},
      {"blank VAT number", spoilt(&DfCompany::vatNumber, ""), "Partita IVA dell'azienda mancante"},
      {"declarant", spoilt(&DfCompany::declarant, "RSSMRA70A01H501U"),
       "Codice fiscale del dichiarante non valido: \"RSSMRA70A01H501U\""}};
  // A bad identity refuses the whole build: not ok, no file for either side, and a message quoting
  // the field and value.
  for (const Case& c : cases) {
    const DfResult r = DatiFattura::build(fixture(2021), c.company, 2021, '3', sources(parties(), 1));
    EXPECT_FALSE(r.ok()) << c.label;
    EXPECT_TRUE(r.files.empty()) << c.label;
    EXPECT_NE(r.message.find(c.named), std::string::npos) << c.label << ": " << r.message;
  }
  // Placed after the refusal cases, so that without xmllint only the schema part is skipped.
  KOB_NEEDS_XMLLINT(::kob::test::kDatiFatturaSchema);
  const DfResult r = DatiFattura::build(fixture(2021), company(), 2021, '3', sources(parties(), 1));
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_FALSE(r.files.empty());
  for (const DfFile& f : r.files) EXPECT_EQ(::kob::test::xmllint(f.sent(), ::kob::test::kDatiFatturaSchema), 0);
}

TEST(DatiFattura, PurchasesAreTypedByTheirReverseCharge) {
  const DfResult r = built(fixture(2021), 2021);
  const std::optional<DfFile> p = side(r, 'F');
  ASSERT_TRUE(p);
  // Invoice A 000010 (code 22E on account 620101) is expected as TD11 and A 000011 (same code on
  // 600101) as TD10; Data is the document date, three days before registration.
  EXPECT_EQ(p->key, "213F1");
  EXPECT_NE(p->xml.find("<TipoDocumento>TD11</TipoDocumento><Data>2021-03-01</Data><Numero>A 000010</Numero>"),
            std::string::npos)
      << p->xml;
  EXPECT_NE(p->xml.find("<TipoDocumento>TD10</TipoDocumento><Data>2021-03-02</Data><Numero>A 000011</Numero>"),
            std::string::npos);
  // The supplier with a fiscal representative: TD10 for an ordinary code too.
  EXPECT_NE(p->xml.find("<RappresentanteFiscale><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>09876543217</IdCodice>"
                        "</IdFiscaleIVA><Nome>GIUSEPPE</Nome><Cognome>VERDI</Cognome></RappresentanteFiscale>"),
            std::string::npos);
  EXPECT_NE(p->xml.find("<Numero>A 000014</Numero>"), std::string::npos);
  EXPECT_NE(p->xml.find("<IdPaese>FR</IdPaese><IdCodice>FR12345678901</IdCodice>"), std::string::npos);
  // The French address has a blank postcode, and the file is expected to fill CAP with 00000.
  EXPECT_NE(p->xml.find("<CAP>00000</CAP><Comune>PARIS</Comune><Nazione>FR</Nazione>"), std::string::npos);
}

TEST(DatiFattura, TwoCodesMakeTwoSummariesOfOneInvoice) {
  const std::string xml = side(built(fixture(2021), 2021), 'F')->xml;
  std::smatch m;
  // The lazy .*? stops at the first body end after the number, so the count covers invoice A
  // 000012 alone: one summary for " 22", one for " 41", whose nature N3.2 is written as its class
  // N3.
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<Numero>A 000012</Numero>.*?</DatiFatturaBodyDTR>")));
  const std::string block = m.str();
  size_t count = 0;
  for (size_t at = block.find("<DatiRiepilogo>"); at != std::string::npos; at = block.find("<DatiRiepilogo>", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << block;
  EXPECT_NE(block.find("<Natura>N3</Natura>"), std::string::npos) << block;
  EXPECT_NE(block.find("<Deducibile>SI</Deducibile>"), std::string::npos);
}

TEST(DatiFattura, VatIncludedCodesCarryTheirTaxInTheTaxable) {
  const std::string xml = side(built(fixture(2021), 2021), 'F')->xml;
  // Row A 000013, code 22M with taxable 100 and tax 22, is expected as a taxable of 100 + 22 =
  // 122.00 with zero tax and a zero rate.
  EXPECT_NE(xml.find("<ImponibileImporto>122.00</ImponibileImporto><DatiIVA><Imposta>0.00</Imposta><Aliquota>0.00"
                     "</Aliquota></DatiIVA>"),
            std::string::npos)
      << xml;
}

TEST(DatiFattura, SalesCarryCreditNotesNaturesAsClassesAndCutNames) {
  const std::optional<DfFile> s = side(built(fixture(2021), 2021), 'C');
  ASSERT_TRUE(s);
  EXPECT_EQ(s->key, "213C1");
  // The credit note NC becomes TD04, its number is type plus number ("NC000001"), and its taxable
  // stays negative.
  EXPECT_NE(s->xml.find("<TipoDocumento>TD04</TipoDocumento><Data>2021-03-09</Data><Numero>NC000001</Numero>"),
            std::string::npos);
  EXPECT_NE(s->xml.find("<ImponibileImporto>-100.00</ImponibileImporto>"), std::string::npos);
  EXPECT_NE(s->xml.find("<Natura>N2</Natura>"), std::string::npos);
  // The nature N2.2 of the 2021 sale is written only as its class N2; the full subcode appears
  // nowhere in the file.
  EXPECT_EQ(s->xml.find("N2.2"), std::string::npos);
  // The euro byte is expected as " EUR ", and the name is cut at 80 characters: 60 + 5 + 15.
  const std::string name = std::string(60, 'K') + " EUR " + std::string(15, 'Z');
  EXPECT_NE(s->xml.find("<Denominazione>" + name + "</Denominazione>"), std::string::npos) << s->xml;
}

TEST(DatiFattura, PurchaseFilesGoWithoutNumbersTheRegisterKeepsThem) {
  const std::optional<DfFile> p = side(built(fixture(2021), 2021), 'F');
  EXPECT_NE(p->xml.find("<Numero>A 000010</Numero>"), std::string::npos);
  // The stored xml keeps purchase numbers; the sent text puts 0 in their place, while the sales
  // file is sent unchanged.
  EXPECT_EQ(p->sent().find("<Numero>A 000010</Numero>"), std::string::npos);
  EXPECT_NE(p->sent().find("<Numero>0</Numero>"), std::string::npos);
  const std::optional<DfFile> s = side(built(fixture(2021), 2021), 'C');
  EXPECT_EQ(s->sent(), s->xml);
}

TEST(DatiFattura, ItalianCounterpartsCountUntil2018Only) {
  std::vector<DftRow> rows = fixture(2018);
  // An Italian customer's invoice goes at the front, and its name is expected in the 2018 sales
  // file.
  rows.insert(rows.begin(), row("C000030", day(2018, 3, 1), "V ", "000002", " 22  ", 'V', 10, 2.2));
  EXPECT_NE(side(built(rows, 2018), 'C')->xml.find("BIANCHI SPA"), std::string::npos);
  // The same rows are moved to 2019, keeping the day and using month 3; only the registration
  // dates change, and the Italian party drops out.
  for (DftRow& r : rows) r.date = day(2019, 3, r.date.day());
  EXPECT_EQ(side(built(rows, 2019), 'C')->xml.find("BIANCHI SPA"), std::string::npos);
}

TEST(DatiFattura, ACodeWithoutANatureStopsTheFileNamingIt) {
  std::vector<DftRow> rows = fixture(2021);
  // sources() gives code " 99" no nature, and this one purchase makes the whole build fail with no
  // file for either side; the message names the code without its leading space.
  rows.push_back(row("F000011", day(2021, 3, 20), "A ", "000015", " 99  ", 'A', 10, 0));
  const DfResult r = built(rows, 2021);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.files.empty());
  EXPECT_NE(r.message.find("codice IVA 99"), std::string::npos) << r.message;
}

TEST(DatiFattura, ALeftOutCodeAndReverseChargeSalesAreNotReported) {
  std::vector<DftRow> rows = fixture(2021);
  // " 70" is left out through sources(); the VR sale with code 22R is left out by the builder
  // itself, since sources() has no hook for it.
  rows.push_back(row("C000020", day(2021, 3, 21), "V ", "000009", " 70  ", 'V', 10, 0));
  rows.push_back(row("C000020", day(2021, 3, 22), "VR", "000001", "22R  ", 'V', 10, 2.2));
  const std::string xml = side(built(rows, 2021), 'C')->xml;
  EXPECT_EQ(xml.find("V 000009"), std::string::npos);
  EXPECT_EQ(xml.find("VR000001"), std::string::npos);
}

TEST(DatiFattura, FilesSplitAtOneThousandCounterparts) {
  std::map<std::string, DfParty> p = parties();
  std::vector<DftRow> rows;
  // There are 1001 customers, codes C100000 to C101000, each with one invoice; the 1001st, CLIENTE
  // 1000, goes to a second file with progressive 2.
  for (int i = 0; i < 1001; ++i) {
    const std::string digits = std::to_string(100000 + i);
    const std::string code = "C" + digits;
    DfParty c = p.at("C000020");
    c.code = digits;
    c.name = "CLIENTE " + std::to_string(i);
    p[code] = c;
    rows.push_back(row(code.c_str(), day(2021, 3, 1), "V ", digits.c_str(), " 22  ", 'V', 100, 22));
  }
  const DfResult r = DatiFattura::build(rows, company(), 2021, '3', sources(p));
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(r.files.size(), 2u);
  EXPECT_EQ(r.files[0].key, "213C1");
  EXPECT_EQ(r.files[1].key, "213C2");
  EXPECT_NE(r.files[1].xml.find("CLIENTE 1000"), std::string::npos);
  // An if rather than KOB_NEEDS_XMLLINT, so a missing xmllint only drops this check and never
  // skips the split checks.
  if (::kob::test::schemaAvailable(::kob::test::kDatiFatturaSchema)) {
    EXPECT_EQ(::kob::test::xmllint(r.files[0].xml, ::kob::test::kDatiFatturaSchema), 0);
  }
}

TEST(DatiFattura, TheSixteenthFileIsRefused) {
  // Progressive 16 is refused with no files; 15 is the last one accepted and shows as the hex
  // digit F in "213CF", the sales file coming first.
  const DfResult r = built(fixture(2021), 2021, 16);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.files.empty());
  EXPECT_NE(r.message.find("Superato il numero massimo"), std::string::npos);
  EXPECT_EQ(built(fixture(2021), 2021, 15).files.at(0).key, "213CF");
}

TEST(DatiFattura, PeriodCharacters) {
  // Months 10 to 12 give 'A' to 'C', quarters 1 to 4 give '3' to '6', and a fifth quarter gives a
  // false result; natureClass keeps only the part before the dot.
  EXPECT_EQ(DatiFattura::periodChar('M', 10), 'A');
  EXPECT_EQ(DatiFattura::periodChar('M', 12), 'C');
  EXPECT_EQ(DatiFattura::periodChar('T', 1), '3');
  EXPECT_EQ(DatiFattura::periodChar('T', 4), '6');
  EXPECT_EQ(DatiFattura::periodChar('S', 2), '2');
  EXPECT_FALSE(DatiFattura::periodChar('T', 5));
  EXPECT_EQ(DatiFattura::natureClass("N6.9"), "N6");
  EXPECT_EQ(DatiFattura::natureClass("N1"), "N1");
}

}  // namespace
}  // namespace kob::vatcomm
