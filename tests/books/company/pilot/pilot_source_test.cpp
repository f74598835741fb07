// The shipped sources of the pilot company, read back by the rules their
// readers follow: positions inside DESCR and FILLER, codes the program names,
// automatic accounts and categories that name accounts of the chart.
#include "books/company/pilot/pilot_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "pilot_fixture.h"
#include "platform/core/text.h"

namespace kob::company {
namespace {

using test::Account;
using test::CodeRecord;

// 1-based positions, as the readers take them.
std::string at(const std::string& s, size_t from, size_t to) { return s.substr(from - 1, to - from + 1); }

// The codes of a lookup table of resources/lookups (the text before " - ").
std::set<std::string> lookupCodes(const std::string& name) {
  // Reads the lookup from the source tree. A missing file simply yields an empty set, so the
  // membership checks that follow fail.
  std::ifstream in(std::string(KOB_SOURCE_DIR) + "/resources/lookups/" + name + ".lkp");
  std::set<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    // Only lines that open with a double quote are entries.
    if (line.size() < 2 || line[0] != '"') continue;
    // Takes the text from after the quote up to " - ", trimmed. With no " - ", npos minus one is
    // huge, so substr takes the rest of the line.
    out.insert(trimmed(line.substr(1, line.find(" - ") - 1)));
  }
  return out;
}

// A number as 5 characters with 2 decimals, right-aligned (" 4.00").
std::string fixed52(double n) {
  // "%5.2f" gives at least 5 characters: 4 becomes " 4.00" and 22 becomes "22.00". A value of 100
  // or more gives 6 characters, so an equality check against fixed52 also rejects rates of 100 and
  // above.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5.2f", n);
  return buf;
}

// Header names are uppercased ("tipo" becomes "TIPO"). CRLF and LF both end a row, and value()
// matches names without regard to case. The UTF-8 letter comes back as a single stored byte.
TEST(PilotSource, ParsesHeaderAndRows) {
  std::string problem;
  PilotRows r = PilotSource::parse("tipo;codice;descr\r\nI; 22;IVA \xC3\x80\r\n\r\nA;000;\n", problem);
  EXPECT_EQ(problem, "");
  // Two rows from three lines after the header: the empty line between them is dropped.
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.fields, (std::vector<std::string>{"TIPO", "CODICE", "DESCR"}));
  EXPECT_EQ(r.value(0, "codice"), " 22");  // leading blanks are part of the value
  EXPECT_EQ(r.value(0, "DESCR"), "IVA \xC0");  // Windows-1252
  // A trailing empty field gives an empty value.
  EXPECT_EQ(r.value(1, "DESCR"), "");
  EXPECT_EQ(r.value(1, "FILLER"), "");  // not named by the header
}

TEST(PilotSource, Faults) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {{"", "riga 1"},
               {"tipo;;descr\n", "riga 1"},
               {"tipo;TIPO\n", "riga 1"},
               {"tipo;codice\nA;000\nA;001;x\n", "riga 3"},
               {"tipo;codice\nA\n", "riga 2"}};
  for (const Case& c : cases) {
    std::string problem;
    PilotRows r = PilotSource::parse(c.text, problem);
    EXPECT_TRUE(r.rows.empty()) << c.text;
    // rfind(prefix, 0) == 0 tests that the problem starts with the expected prefix.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.text << " -> " << problem;
  }
}

// Keys are TIPO plus CODICE, e.g. "A900". at() counts from 1, so at(s, 5, 5) is the fifth
// character.
TEST(PilotSource, CompanySettingsAtTheirPositions) {
  auto codes = test::shippedCodes();
  for (const char* key : {"A000", "A001", "A002", "A003", "A050", "A053", "A059", "A100", "A101", "A102", "A103",
                          "A900", "A901", "A902", "A905", "A990", "A997", "A998", "A999"})
    EXPECT_EQ(codes.count(key), 1u) << key;
  EXPECT_EQ(trimmed(codes["A000"].descr), "AZIENDA PILOTA");
  EXPECT_EQ(at(codes["A900"].descr, 5, 5), "S");  // backup reminder
  EXPECT_EQ(at(codes["A900"].descr, 6, 6), "N");  // open items
  // The shipped "never backed up" date of A901; the reminder tests expect the same text.
  EXPECT_EQ(at(codes["A901"].descr, 1, 10), "01/01/1900");
  EXPECT_EQ(at(codes["A997"].descr, 1, 1), "N");  // warehouse
  EXPECT_EQ(at(codes["A998"].filler, 1, 1), "N");  // lots
  EXPECT_EQ(at(codes["A998"].descr, 1, 2), "  ");  // no warehouses without warehouse
  EXPECT_EQ(at(codes["A999"].filler, 1, 4), "stnd");
  EXPECT_EQ(at(codes["A102"].descr, 1, 1), "G");
  EXPECT_EQ(at(codes["A102"].filler, 1, 1), "M");
  EXPECT_EQ(at(codes["A102"].filler, 4, 4), "N");  // no VAT on cash basis, so open items may stay "N"
  EXPECT_EQ(at(codes["A100"].filler, 1, 1), "N");  // not a natural person
  EXPECT_EQ(at(codes["A003"].filler, 10, 10), "A");
  // The first three characters of A100's DESCR read as the number 132.
  EXPECT_EQ(std::stoi(at(codes["A100"].descr, 1, 3)), 132);
}

// Builds the keys ?002 to ?016 with "?%03d" (k = 2 gives "?002"), and each must be shipped exactly
// once.
TEST(PilotSource, VersionMonthsAndRights) {
  auto codes = test::shippedCodes();
  EXPECT_EQ(trimmed(codes["#100"].descr), "1.6.029");
  // The first twelve characters of G000's DESCR must all be N.
  EXPECT_EQ(at(codes["G000"].descr, 1, 12), std::string(12, 'N'));
  for (int k = 2; k <= 16; ++k) {
    char key[16];
    std::snprintf(key, sizeof key, "?%03d", k);
    EXPECT_EQ(codes.count(key), 1u) << key;
  }
  EXPECT_EQ(trimmed(codes["?006"].descr), "Configurazione azienda");
  // Neither $000 nor $999 may be shipped: both belong to the login.
  EXPECT_EQ(codes.count("$000") + codes.count("$999"), 0u);  // made by the login
}

// Document types are keyed C plus a two-character type plus a blank, e.g. "CV  " or "CNC ".
TEST(PilotSource, DocumentTypes) {
  auto codes = test::shippedCodes();
  for (const char* type : {"P ", "A ", "V ", "NA", "NC", "BA", "BC", "AP", "ZA", "Z ", "VR", "PX", "VX", "RI", "S ",
                           "SD", "CD", "RD"})
    EXPECT_EQ(codes.count(std::string("C") + type + " "), 1u) << type;
  for (const auto& [key, r] : codes) {
    if (key[0] != 'C') continue;
    // key[3] is the third character of CODICE, which must be blank for every C record.
    EXPECT_EQ(key[3], ' ') << key;
    // Indexing is 0-based here, unlike at(): filler[0], [9] and [11] are positions 1, 10 and 12.
    EXPECT_NE(std::string("AVCSPIZOQ").find(r.filler[0]), std::string::npos) << key;
    EXPECT_NE(std::string("AM").find(r.filler[9]), std::string::npos) << key;
    EXPECT_NE(std::string(" -").find(r.filler[11]), std::string::npos) << key;
    // Only records whose position 1 is A or V may have a non-blank position 2.
    if (r.filler[0] != 'A' && r.filler[0] != 'V') {
      EXPECT_EQ(r.filler[1], ' ') << key;
    }
    EXPECT_FALSE(trimmed(r.descr).empty()) << key;
  }
  // What the program writes when it creates them itself.
  EXPECT_EQ(at(codes["CPX "].filler, 1, 13), "P   S    AG N");
  EXPECT_EQ(at(codes["CVX "].filler, 1, 13), "V   S    AG N");
  EXPECT_EQ(at(codes["CZA "].filler, 1, 10), "P        A");
  EXPECT_EQ(codes["CNC "].filler[11], '-');  // credit notes are negated
  EXPECT_EQ(codes["CV  "].filler[11], ' ');
}

// A VAT CODICE is either a 3-character right-aligned number ("  4", " 22") or a 2-character number
// followed by a flag letter ("22I").
TEST(PilotSource, VatCodes) {
  auto codes = test::shippedCodes();
  const std::set<std::string> natures = lookupCodes("TAB_AI");
  const std::set<std::string> regimes = lookupCodes("TAB_RF");
  ASSERT_TRUE(natures.count("N6.9"));
  struct Named {
    const char* code;
    double rate;
  } named[] = {{"  4", 4}, {"  5", 5}, {" 10", 10}, {" 20", 20}, {" 22", 22}, {"22I", 22}, {"22R", 22},
               {"22Y", 22}, {"22S", 22}, {" 51", 0}, {" 55", 0}, {" 70", 0}};
  for (const Named& n : named) {
    ASSERT_EQ(codes.count(std::string("I") + n.code), 1u) << n.code;
    EXPECT_DOUBLE_EQ(std::stod(at(codes[std::string("I") + n.code].filler, 1, 5)), n.rate) << n.code;
  }
  std::set<std::string> naturesUsed;
  for (const auto& [key, r] : codes) {
    if (key[0] != 'I') continue;
    const std::string code = key.substr(1);
    // An uppercase letter as the third character marks a flagged code; a digit or blank there
    // makes the whole code a number.
    const bool flagged = code[2] >= 'A' && code[2] <= 'Z';
    EXPECT_TRUE(!flagged || std::string("IEXYSRMA").find(code[2]) != std::string::npos) << code;
    // For "22I" the number comes from "22"; for " 51" it comes from all three characters.
    const int number = std::stoi(flagged ? code.substr(0, 2) : code);
    const std::string digits = std::to_string(number);
    const size_t width = flagged ? 2 : 3;
    // E.g. 4, unflagged, must read "  4"; 22, flagged, must read "22".
    EXPECT_EQ(code.substr(0, width), std::string(width - digits.size(), ' ') + digits) << code;  // right-aligned
    const std::string rate = at(r.filler, 1, 5);
    // The rate must match "%5.2f" exactly: "22.00" passes, "22.0 " fails.
    EXPECT_EQ(rate, fixed52(std::stod(rate))) << code;  // "99.99"
    // Numbers below 50 carry a positive rate; from 50 up the rate is zero and a nature code is
    // required instead.
    EXPECT_EQ(std::stod(rate) > 0, number < 50) << code;
    const std::string nature = trimmed(at(r.filler, 7, 11));
    EXPECT_EQ(!nature.empty(), number >= 50) << code;
    if (!nature.empty()) {
      EXPECT_TRUE(natures.count(nature)) << code << " " << nature;
      // Only the nature's first two characters are collected, so N6.9 counts as N6.
      naturesUsed.insert(nature.substr(0, 2));
    }
    const std::string regime = trimmed(at(r.filler, 12, 15));
    EXPECT_TRUE(regime.empty() || regimes.count(regime)) << code;
    // Position 6 is S, N or blank, and it is S exactly when the flag letter is S.
    EXPECT_NE(std::string("SN ").find(r.filler[5]), std::string::npos) << code;
    EXPECT_EQ(r.filler[5] == 'S', code[2] == 'S') << code;
  }
  // Together the codes must use every nature group from N1 to N7.
  EXPECT_EQ(naturesUsed, (std::set<std::string>{"N1", "N2", "N3", "N4", "N5", "N6", "N7"}));
}

// Positions 2–4 hold days, always below 366. Zero days means position 1 is blank and position 5 is
// blank or 0. Otherwise position 1 is 1 or 2 and position 5 is a digit from 1 to 9.
TEST(PilotSource, PaymentTerms) {
  auto codes = test::shippedCodes();
  const std::set<std::string> methods = lookupCodes("TAB_MP");
  int bankReceipts = 0;
  for (const auto& [key, r] : codes) {
    if (key[0] != 'P') continue;
    const int days = std::stoi(at(r.filler, 2, 4));
    EXPECT_LT(days, 366) << key;
    if (days == 0) {
      EXPECT_EQ(at(r.filler, 1, 1), " ") << key;
      EXPECT_NE(std::string(" 0").find(r.filler[4]), std::string::npos) << key;
    } else {
      EXPECT_NE(std::string("12").find(r.filler[0]), std::string::npos) << key;
      EXPECT_TRUE(r.filler[4] >= '1' && r.filler[4] <= '9') << key;
    }
    // Positions 10–13 must be a TAB_MP code. Position 6 is S exactly for MP12, and at least three
    // terms are of that kind.
    EXPECT_TRUE(methods.count(at(r.filler, 10, 13))) << key;
    EXPECT_EQ(r.filler[5] == 'S', at(r.filler, 10, 13) == "MP12") << key;
    bankReceipts += r.filler[5] == 'S';
  }
  EXPECT_GE(bankReceipts, 3);
  EXPECT_EQ(at(codes["P014"].filler, 1, 5), "20303");  // Ri.Ba. 30/60/90 days end of month
}

// Codes have 2, 4 or 6 digits. Each longer code needs its parent, the code minus its last two
// digits, and shares its 2-digit group's type and refina.
TEST(PilotSource, ChartShape) {
  auto chart = test::shippedChart();
  for (const auto& [code, a] : chart) {
    ASSERT_TRUE(code.size() == 2 || code.size() == 4 || code.size() == 6) << code;
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
    EXPECT_FALSE(a.name.empty()) << code;
    EXPECT_LE(a.name.size(), 40u) << code;
    ASSERT_TRUE(a.type.size() == 1 && a.type[0] >= '1' && a.type[0] <= '5') << code;
    // Re-reads the TAB_RE lookup file for every account.
    EXPECT_TRUE(lookupCodes("TAB_RE").count(a.refina)) << code;
    if (code.size() > 2) {
      ASSERT_EQ(chart.count(code.substr(0, code.size() - 2)), 1u) << code;
      // Compared against the 2-digit group rather than the direct parent; since every level is
      // checked the same way, the whole chain agrees.
      EXPECT_EQ(chart[code.substr(0, 2)].type, a.type) << code;  // from the group
      EXPECT_EQ(chart[code.substr(0, 2)].refina, a.refina) << code;
    }
    // SCONTO is "N" on 6-digit codes and empty on shorter ones.
    EXPECT_EQ(a.sconto, code.size() == 6 ? "N" : "") << code;
  }
  // The accounts that other functions name by their code.
  for (const char* code : {"030501", "160102", "360103", "500101", "500102", "500103", "500110", "500111",
                           "500112", "500113", "500118", "510101", "520204", "600114", "600115", "600116",
                           "600117", "620109"})
    EXPECT_EQ(chart.count(code), 1u) << code;
  // operator[] would insert an empty Account if 0305 were missing, and the name check would then
  // fail.
  EXPECT_EQ(chart["0305"].name.empty(), false);
}

// The first 6-digit code, in ascending order, whose name contains "CASSA " must be U001's account.
// Padding to 40 lets a name that ends in CASSA match too.
TEST(PilotSource, CashAccountIsTheFirstNamedCassa) {
  auto chart = test::shippedChart();
  auto codes = test::shippedCodes();
  std::string first;
  for (const auto& [code, a] : chart)  // in code order
    if (code.size() == 6 && padAtLeast(a.name, 40).find("CASSA ") != std::string::npos) {
      first = code;
      break;
    }
  EXPECT_EQ(first, at(codes["U001"].filler, 1, 6));
}

// U001 to U035 must all exist. U015, U023 and U034 start their DESCR with C; those three and U030
// name no account. Every other record names a 6-character code present in the chart.
TEST(PilotSource, AutomaticAccountsNameAccountsOfTheChart) {
  auto chart = test::shippedChart();
  auto codes = test::shippedCodes();
  for (int k = 1; k <= 35; ++k) {
    char key[16];
    std::snprintf(key, sizeof key, "U%03d", k);
    ASSERT_EQ(codes.count(key), 1u) << key;
    const CodeRecord& r = codes[key];
    const bool customer = k == 15 || k == 23 || k == 34;
    EXPECT_EQ(at(r.descr, 1, 1), customer ? "C" : "G") << key;
    const std::string account = trimmed(at(r.filler, 1, 6));
    if (customer || k == 30) {
      EXPECT_EQ(account, "") << key;  // no customers in the pilot; U030 comes with a pension fund
      continue;
    }
    ASSERT_EQ(account.size(), 6u) << key;
    EXPECT_EQ(chart.count(account), 1u) << key << " " << account;
  }
  // Looks up the type of the account a record names; the loop above has already asserted that each
  // of these accounts exists.
  auto typeOf = [&](const char* key) { return chart[at(codes[key].filler, 1, 6)].type; };
  for (const char* key : {"U012", "U014", "U016"}) EXPECT_EQ(typeOf(key), "5") << key;  // not closed themselves
  for (const char* key : {"U027", "U028"}) EXPECT_EQ(typeOf(key), "2") << key;
  // Types are compared as the stored characters "1" to "5".
  EXPECT_NE(typeOf("U029"), "1");  // the year's result is computed over types 1 and 2
  EXPECT_NE(typeOf("U029"), "2");
  EXPECT_EQ(typeOf("U003"), "1");
  EXPECT_EQ(typeOf("U005"), "2");
  EXPECT_EQ(typeOf("U006"), "4");
  EXPECT_EQ(typeOf("U004"), "3");
}

// For each Q record: positions 1–5 hold a positive "%5.2f" rate, 6–11 name a type-1 account, 12–17
// a type-3 account and 18–23 a type-1 account. A missing account gets an empty type through
// operator[] and fails.
TEST(PilotSource, AssetCategoriesNameAccountsOfTheChart) {
  auto chart = test::shippedChart();
  int categories = 0;
  for (const auto& [key, r] : test::shippedCodes()) {
    if (key[0] != 'Q') continue;
    ++categories;
    EXPECT_GT(std::stod(at(r.filler, 1, 5)), 0) << key;
    EXPECT_EQ(at(r.filler, 1, 5), fixed52(std::stod(at(r.filler, 1, 5)))) << key;
    EXPECT_EQ(chart[at(r.filler, 6, 11)].type, "1") << key;
    EXPECT_EQ(chart[at(r.filler, 12, 17)].type, "3") << key;
    EXPECT_EQ(chart[at(r.filler, 18, 23)].type, "1") << key;
  }
  // Requires at least one category, so the loop cannot pass by checking nothing.
  EXPECT_GT(categories, 0);
}

}  // namespace
}  // namespace kob::company
