// The XBRL instance: the golden document of a small scheme, its checks by
// xmllint (well-formed, every context reference resolves, ids unique, every
// amount with unit and decimals), the items' totals by element name, the
// texts the document may not hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/statements/xbrl_instance.h"
#include "books/statements/xbrl_items.h"
#include "books/statements/xbrl_source.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::statements {
namespace {

// A half-year document from 2024-01-01 to 2024-06-30, of statement type ' '. Each fact holds its
// current amount, then its previous one, both in cents. The last fact is zero in both, and a text
// note and a numeric note follow.
XbrlDocument sample() {
  XbrlDocument d;
  d.variant = xbrlVariant(' ');
  d.first = Date::fromYmd(2024, 1, 1);
  d.last = Date::fromYmd(2024, 6, 30);
  d.company = {"ROSSI S.R.L.", "VIA ROMA 1 MILANO (MI)", "10.000,00", "MI", "01234567890", "123456", "SR", true, "S"};
  d.facts = {{"itcc-ci:CreditiVersoClienti", 'i', Cents::whole(0), Cents::whole(123456)},
             {"itcc-ci:RicaviVendite", 'd', Cents::whole(-98750), Cents::whole(50)},
             {"itcc-ci:Vuota", 'i', Cents::whole(0), Cents::whole(0)}};
  d.notes = {{"itcc-ci:NotaCriteri", "Prima riga\r\nSeconda \xE8 riga", false, Cents()},
             {"itcc-ci:NumeroDipendenti", "", true, Cents::whole(700)}};
  return d;
}

std::string golden() {
  std::ifstream in(KOB_SOURCE_DIR "/tests/books/statements/golden/istanza.xbrl", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(XbrlInstance, WritesTheGoldenDocument) { EXPECT_EQ(writeXbrl(sample()), golden()); }

TEST(XbrlInstance, HalfYearContextsAndBothFactsOfAnItemZeroNow) {
  const std::string xml = writeXbrl(sample());
  // A half-year gives instant and duration contexts at its last day and at the previous year's
  // end.
  for (const char* id : {"i_30-06-2024", "d_30-06-2024", "i_31-12-2023", "d_31-12-2023"})
    EXPECT_NE(xml.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
  EXPECT_NE(xml.find("<startDate>2024-01-01</startDate><endDate>2024-06-30</endDate>"), std::string::npos);
  // CreditiVersoClienti is written for the current period though zero there, because its previous
  // amount is not. That previous 123456 cents rounds to 1235 whole euros.
  EXPECT_NE(xml.find("<itcc-ci:CreditiVersoClienti contextRef=\"i_30-06-2024\" unitRef=\"eur\" decimals=\"0\">0<"),
            std::string::npos);
  EXPECT_NE(xml.find("<itcc-ci:CreditiVersoClienti contextRef=\"i_31-12-2023\" unitRef=\"eur\" decimals=\"0\">1235<"),
            std::string::npos);
  // Vuota, zero in both periods, leaves no trace in the document.
  EXPECT_EQ(xml.find("Vuota"), std::string::npos);
  EXPECT_EQ(xml.find('\n'), std::string::npos);
}

TEST(XbrlInstance, CapitalIsWrittenAsWholeEuros) {
  // Thousands dots and the decimal comma are read, and "1.234,50" rounds up to 1235. Text that is
  // not a number, or is empty, gives no value.
  EXPECT_EQ(capitalNumber("10.000,00").value_or("?"), "10000");
  EXPECT_EQ(capitalNumber("10000").value_or("?"), "10000");
  EXPECT_EQ(capitalNumber("1.234,50").value_or("?"), "1235");
  EXPECT_FALSE(capitalNumber("DIECIMILA"));
  EXPECT_FALSE(capitalNumber(""));
  EXPECT_NE(writeXbrl(sample()).find("CapitaleSociale contextRef=\"i_30-06-2024\" unitRef=\"eur\" decimals=\"0\">10000<"),
            std::string::npos);
}

TEST(XbrlInstance, VariantByStatementType) {
  // ' ', '0' and '1' share "ese"; '2', '3' and '4' each have their own variant.
  for (const auto& [type, variant] : std::vector<std::pair<char, std::string>>{
           {' ', "ese"}, {'0', "ese"}, {'1', "ese"}, {'2', "abb"}, {'3', "abbsemp"}, {'4', "cons"}})
    EXPECT_EQ(xbrlVariant(type), variant) << type;
}

TEST(XbrlInstance, NoteTextsAsWritten) {
  // Only the CR LF pair becomes a break.
  EXPECT_EQ(noteText("uno\r\ndue"), "uno<br/>due");
  // The strings are built with explicit lengths so the NUL bytes reach noteText. Byte 0x8D
  // followed by LF or CR, an LF or CR without its partner, and the NULs all vanish, leaving
  // "abcde".
  EXPECT_EQ(noteText(std::string("a\x8D\nb\x8D\rc", 7) + std::string("\0\0d", 3) + std::string("\x8D\0e", 3)), "abcde");
  // Controls XML 1.0 forbids and the five undefined bytes are dropped.
  EXPECT_EQ(xmlText(std::string("a\x01" "b\x0B" "c\x81\x8D\x8F\x90\x9D" "d\t\xE8", 13)), "abcd\t\xC3\xA8");
  // One input byte can grow to three, so the output length does not follow the input length.
  EXPECT_EQ(xmlText("\x80"), "\xE2\x82\xAC");
}

TEST(XbrlInstance, TwoModelRowsOfOneTagGiveOneSignedSum) {
  // Each model row holds the row read under "CEE", the row read under "XBR", the tag, the period
  // type and a sign.
  const std::vector<XbrlModelRow> model = {{"00010", "00100", "itcc-ci:B", 'i', 1},
                                           {"00020", "00200", "itcc-ci:A", 'd', 1},
                                           {"00030", "00300", "itcc-ci:A", 'i', -1},
                                           {"00040", "00400", "itcc-ci:C", 'i', 1}};
  const SchemeYears rows = {{"00200", {Cents::whole(50000), Cents::whole(100)}},
                            {"00300", {Cents::whole(20000), Cents::whole(300)}},
                            {"00020", {Cents::whole(7), Cents::whole(7)}}};
  // Under "XBR", A reads row 00200 times +1 (50000 and 100) and row 00300 times -1 (-20000 and
  // -300), so 30000 and -200. A comes first of A, B and C and keeps the 'd' of its first model
  // row.
  const std::vector<XbrlFact> items = xbrlItems(model, "XBR", rows);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].tag, "itcc-ci:A");
  EXPECT_EQ(items[0].periodType, 'd');
  EXPECT_EQ(items[0].current.count(), 30000);
  EXPECT_EQ(items[0].previous.count(), -200);
  // B's row 00100 has no amounts, so its item is zero but still listed.
  EXPECT_EQ(items[1].current.count(), 0);
  // Under "CEE", A reads 00020 (7) and the absent 00030, so 7.
  EXPECT_EQ(xbrlItems(model, "CEE", rows)[0].current.count(), 7);
}

TEST(XbrlInstance, MergeAmountsInThePicture) {
  // 123456789 cents are 1234567.89, rounded to 1234568 and grouped by dots. A negative amount
  // keeps its minus sign, and zero is "0".
  EXPECT_EQ(mergeAmount(Cents::whole(123456789)), "1.234.568");
  EXPECT_EQ(mergeAmount(Cents::whole(-100000)), "-1.000");
  EXPECT_EQ(mergeAmount(Cents::whole(0)), "0");
}

// xmllint's answer on a file; its exit code in `code`.
std::string xmllint(const std::string& file, const std::vector<std::string>& args, int& code) {
  // --nonet keeps xmllint off the network, and the file goes last, after the options.
  std::vector<std::string> all = {kob::testing::findInPath("xmllint"), "--nonet"};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back(file);
  std::string out = kob::testing::runProgram(all, code);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(XbrlInstance, XmllintFindsItWellFormedAndConsistent) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("xmllint").empty(), "xmllint missing");
  // No schema of the register's taxonomy is among the shared schemas: the
  // document is checked for form and by XPath.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("kob_xbrl_" + std::to_string(::getpid()) + ".xbrl")).string();
  std::ofstream(file, std::ios::binary) << writeXbrl(sample());
  int code = -1;
  xmllint(file, {"--noout"}, code);
  EXPECT_EQ(code, 0);
  // The fourth check requires a unit and decimals on every fact except NotaCriteri and the
  // DatiAnagrafici elements other than DatiAnagraficiCapitaleSociale. The last check finds "<br/>"
  // in the note's string value, so the break is written as escaped text, not as an element.
  const std::vector<std::pair<std::string, std::string>> checks = {
      {"count(//*[@contextRef][not(@contextRef = //*[local-name()='context']/@id)])", "0"},
      {"count(//*[local-name()='context'][@id = preceding::*[local-name()='context']/@id])", "0"},
      {"count(//*[local-name()='context'])", "4"},
      {"count(//*[@contextRef][not(starts-with(local-name(),'DatiAnagrafici')) or "
       "local-name()='DatiAnagraficiCapitaleSociale'][not(@unitRef) or not(@decimals)][not(local-name()='NotaCriteri')])",
       "0"},
      {"count(//*[@unitRef='eur'][@decimals='0'])", "6"},
      {"string(//*[local-name()='NotaCriteri'])", "Prima riga<br/>Seconda \xC3\xA8 riga"}};
  for (const auto& [path, want] : checks) {
    EXPECT_EQ(xmllint(file, {"--xpath", path}, code), want) << path;
    EXPECT_EQ(code, 0) << path;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace kob::statements
