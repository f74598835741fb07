// The invoice-data files are written as they are built, with no document
// tree in memory: their text stays byte for byte what the tree printed
// (the digests below were taken from it), on the cases that shape the text:
// both sides, a rectification, a company that is a person, characters the
// XML escapes, a split after 1,000 counterparts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "books/vatcomm/dati_fattura.h"

namespace kob::vatcomm {
namespace {

// Hashes the text with 64-bit FNV-1a and prefixes its byte length, so a golden value like
// "2715:b1eb134107592873" pins both the size and the exact bytes of a file.
std::string digest(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[40];
  std::snprintf(out, sizeof out, "%zu:%016llx", text.size(), static_cast<unsigned long long>(h));
  return out;
}

// Builds one ledger row dated March 2018 on the given day, with its document date three days
// earlier. For example, day 9 gives a document date of March 6.
DftRow row(const std::string& party, int day, const char* type, const std::string& number, const char* code, char cls,
           double taxable, double tax, const char* account = "600101") {
  DftRow r;
  r.party = party;
  r.sconto = "      ";
  r.date = Date::fromYmd(2018, 3, day);
  r.type = type;
  r.number = number;
  r.code = code;
  r.cls = cls;
  r.account = account;
  r.taxable = Cents::of(taxable);
  r.tax = Cents::of(tax);
  r.documentDate = r.date.plusDays(-3);
  return r;
}

// Switching `person` changes the fiscal code, the name and the second name line. The company's
// name and address carry `&`, `<`, `>` and quotes, so the XML escaping shows up in the digests.
DfCompany company(bool person) {
  DfCompany c;
  c.vatNumber = "01234567897";
  c.fiscalCode = person ? "RSSMRA80A01F205X" : "01234567897";
  c.declarant = "01234567897";
  c.person = person;
  c.name = person ? "MARIO" : "ROSSI & FIGLI <COSTRUZIONI>";
  c.nameMore = person ? "" : "S.R.L.";
  c.address = {"VIA \"ROMA\" 1", "20100", "MILANO", "MI", "IT"};
  return c;
}

// Parties are keyed by kind followed by code, such as "F000010", which is how rows name them. The
// German supplier copies the French one and overrides only what differs, and adds a sconto "R".
// The second customer copies the first but has a VAT number, a second name line and a blank
// province.
std::map<std::string, DfParty> parties() {
  std::map<std::string, DfParty> p;
  DfParty french;
  french.kind = "F";
  french.code = "000010";
  french.vatNumber = "FR12345678901";
  french.nation = "FR";
  french.countryCode = "FR";
  french.name = "FOURNITURES D'ORL\xC9" "ANS & CIE";
  french.address = {"RUE DE RIVOLI 10", "", "PARIS", "", "FR"};
  p["F000010"] = french;
  DfParty german = french;
  german.code = "000011";
  german.vatNumber = "DE123456789";
  german.nation = "DE";
  german.countryCode = "DE";
  german.name = "MASCHINEN GMBH";
  german.address = {"HAUPTSTRASSE 5", "", "BERLIN", "", "DE"};
  german.sconto = "R";
  p["F000011"] = german;
  DfParty italian;
  italian.kind = "C";
  italian.code = "000030";
  italian.fiscalCode = "BNCLGU70A01H501Z";
  italian.name = "BIANCHI LUIGI";
  italian.address = {"CORSO ITALIA 2", "00100", "ROMA", "RM", "IT"};
  p["C000030"] = italian;
  DfParty company = italian;
  company.code = "000031";
  company.vatNumber = "07643520567";
  company.name = "VERDI SPA";
  company.nameMore = "UNIPERSONALE";
  company.address.province = "";
  p["C000031"] = company;
  DfParty rep;
  rep.kind = "D";
  rep.vatNumber = "09876543217";
  rep.person = "G";
  rep.name = "STUDIO ASSOCIATO";
  p["rep"] = rep;
  return p;
}

// Each lambda captures its own copy of the map. An unknown party yields nullopt. Every key
// resolves to the "rep" entry as representative, and every pair to nature "N3.2". Side 'C' numbers
// from 3 and the other side from 1, matching the C3 and F1 keys expected below.
DfSources sources(const std::map<std::string, DfParty>& p) {
  DfSources s;
  s.party = [p](const std::string& k) -> std::optional<DfParty> {
    auto it = p.find(k);
    return it == p.end() ? std::nullopt : std::optional(it->second);
  };
  s.representative = [p](const std::string&) { return std::optional(p.at("rep")); };
  s.nature = [](const std::string&, const std::string&) -> std::optional<std::string> { return "N3.2"; };
  s.firstProgressive = [](char side) { return side == 'C' ? 3 : 1; };
  return s;
}

// The first four rows are sales for two customers, including a credit note with negative amounts.
// The last four are purchases from two suppliers, one posted to account 620101.
std::vector<DftRow> rows() {
  return {row("C000030", 2, "V ", "000001", " 22  ", 'V', 1000, 220),
          row("C000030", 2, "V ", "000001", " 41  ", 'V', 300, 0),
          row("C000030", 9, "NC", "000001", " 10S ", 'V', -100, -10),
          row("C000031", 10, "V ", "000002", " 04Y ", 'V', 50, 2),
          row("F000010", 4, "A ", "000010", "22E  ", 'A', 500, 0, "620101"),
          row("F000010", 5, "A ", "000011", " 22I ", 'A', 400, 88),
          row("F000010", 7, "A ", "000013", "22M  ", 'A', 100, 22),
          row("F000011", 8, "A ", "000014", " 22  ", 'A', 300, 66)};
}

// Failure is reported but not fatal, so the digests of any files built are still compared in
// order.
std::vector<std::string> digests(const DfResult& r) {
  EXPECT_TRUE(r.ok()) << r.message;
  std::vector<std::string> out;
  for (const DfFile& f : r.files) out.push_back(f.key + " " + digest(f.xml));
  return out;
}

TEST(DfTextGolden, BothSidesAsTheTreePrintedThem) {
  EXPECT_EQ(digests(DatiFattura::build(rows(), company(false), 2018, '3', sources(parties()))),
            (std::vector<std::string>{"183C3 2715:b1eb134107592873", "183F1 3336:e6a7e2229a784bfe"}));
}

TEST(DfTextGolden, ACompanyThatIsAPerson) {
  EXPECT_EQ(digests(DatiFattura::build(rows(), company(true), 2018, '3', sources(parties()))),
            (std::vector<std::string>{"183C3 2682:a2ffe149a6a80144", "183F1 3303:0e3f5537e4581539"}));
}

TEST(DfTextGolden, ARectification) {
  const std::vector<DftRow> all = rows();
  // Only the fifth row is kept: the French supplier's purchase of March 4.
  const std::vector<DftRow> purchase(all.begin() + 4, all.begin() + 5);
  EXPECT_EQ(digests(DatiFattura::rectify(purchase, company(false), 2018, '3', sources(parties()), {"123456789012345", 2})),
            (std::vector<std::string>{"183F1 1630:665e957cb309f19b"}));
}

// A copy of the second customer is made 1,001 times, codes 100000 to 101000 and taxable 101 to
// 1100 in the last case. The expected digests show the split: a large C3 file and a small C4 file
// that takes the next progressive.
TEST(DfTextGolden, ASplitAfterOneThousandCounterparts) {
  std::map<std::string, DfParty> p = parties();
  std::vector<DftRow> many;
  for (int i = 0; i < 1001; ++i) {
    const std::string digits = std::to_string(100000 + i), code = "C" + digits;
    DfParty c = p.at("C000031");
    c.code = digits;
    c.name = "CLIENTE " + std::to_string(i);
    p[code] = c;
    many.push_back(row(code, 1, "V ", digits, " 22  ", 'V', 100 + i, 22));
  }
  EXPECT_EQ(digests(DatiFattura::build(many, company(false), 2018, '3', sources(p))),
            (std::vector<std::string>{"183C3 730738:b2105e30e4d19f0c", "183C4 1480:599b198e3880282c"}));
}

}  // namespace
}  // namespace kob::vatcomm
