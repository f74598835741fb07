// The 27 lookup tables of resources/lookups: each compiles, decodes back to
// an array of texts of the form code, blanks to the code width, " - ",
// description; the item counts; unique codes; and the tables taken from the
// electronic-invoice schema hold exactly its enumerations and documentation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "tests/support/outside_tools.h"
#include "tools/rescomp/lookup_source.h"
#include "vorlan/resources/lookup_table.h"

namespace kob::rescomp {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, with no newline translation. A file that cannot be opened
// gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The items of a table: texts, nil items counted apart and shown as "".
struct Table {
  std::vector<std::string> texts;  // nil items give ""
  int nils = 0;
  bool ok = false;
};

// Compiles the .lkp source and decodes the compiled bytes again, so every check below covers the
// whole round trip. ok stays false when decoding fails or does not give an array. Non-text items
// also become "", but only nil items add to nils.
Table load(const std::string& name) {
  Table t;
  const fs::path p = fs::path(KOB_SOURCE_DIR) / "resources" / "lookups" / (name + ".lkp");
  const std::string bytes = LookupSource::compile(readFile(p), p.string());
  std::optional<Value> v = res::LookupTable::decode(bytes);
  if (!v || !v->isArray()) return t;
  for (const Value& item : v->asArray()->items) {
    if (item.isNil()) ++t.nils;
    t.texts.push_back(item.isText() ? item.textCopy() : std::string());
  }
  t.ok = true;
  return t;
}

struct Expect {
  const char* name;
  int count;
  int width;  // code width; 0 for a table of labels
};

// Each row gives a table's item count and code width. The width is the column where " - " must
// start: in TAB_CP, with width 4, a code of two characters is followed by two blanks before the
// separator.
const Expect kTables[] = {
    {"TAB_AI", 37, 5}, {"TAB_AM", 4, 1},  {"TAB_AU", 16, 0}, {"TAB_AV", 3, 1},  {"TAB_BI", 4, 1},
    {"TAB_CI", 9, 1},  {"TAB_CP", 22, 4}, {"TAB_FG", 73, 2}, {"TAB_LR", 15, 2}, {"TAB_LY", 5, 1},
    {"TAB_MI", 4, 1},  {"TAB_MP", 24, 4}, {"TAB_PG", 5, 1},  {"TAB_RE", 10, 2}, {"TAB_RF", 18, 4},
    {"TAB_RM", 3, 1},  {"TAB_RT", 6, 1},  {"TAB_TA", 7, 1},  {"TAB_TB", 3, 1},  {"TAB_TC", 4, 1},
    {"TAB_TD", 19, 4}, {"TAB_TG", 5, 1},  {"TAB_TI", 3, 1},  {"TAB_TM", 5, 1},  {"TAB_TO", 5, 1},
    {"TAB_TP", 4, 4},  {"TAB_TR", 6, 4},
};

// Takes the first width characters and drops trailing blanks, so "N2   - x" with width 5 gives
// "N2". An all-blank prefix gives "", because find_last_not_of returns npos and npos + 1 wraps to
// 0. An item shorter than width is taken whole.
std::string codeOf(const std::string& item, int width) {
  std::string c = item.substr(0, static_cast<size_t>(width));
  c.erase(c.find_last_not_of(' ') + 1);
  return c;
}

// Compares the .lkp file stems in the folder with the names in kTables, so a file with no row
// fails and so does a row with no file.
TEST(LookupTables, ThereAreExactlyTheTwentySevenTables) {
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(KOB_SOURCE_DIR) / "resources" / "lookups"))
    if (e.path().extension() == ".lkp") files.insert(e.path().stem().string());
  std::set<std::string> want;
  for (const Expect& e : kTables) want.insert(e.name);
  EXPECT_EQ(files, want);
}

TEST(LookupTables, EachDecodesWithItsCountAndItemForm) {
  for (const Expect& e : kTables) {
    SCOPED_TRACE(e.name);
    const Table t = load(e.name);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(static_cast<int>(t.texts.size()), e.count);
    // Label tables have no code column, so only their count is checked.
    if (e.width == 0) continue;
    std::set<std::string> codes;
    for (const std::string& item : t.texts) {
      // Empty items, from nil or "", are exempt from the form rules; their number is checked
      // separately.
      if (item.empty()) continue;
      const size_t w = static_cast<size_t>(e.width);
      // Requiring more than w + 3 characters keeps substr(w, 3) in range and leaves at least one
      // description character after " - ".
      ASSERT_GT(item.size(), w + 3) << item;
      EXPECT_EQ(item.substr(w, 3), " - ") << item;
      const std::string code = codeOf(item, e.width);
      EXPECT_FALSE(code.empty()) << item;
      // codeOf strips only trailing blanks, so a blank still inside the code means it was not one
      // word.
      EXPECT_EQ(code.find(' '), std::string::npos) << item;
      // insert reports false for a code already seen in this table.
      EXPECT_TRUE(codes.insert(code).second) << "codice ripetuto: " << code;
      EXPECT_NE(item.back(), ' ') << item;
    }
  }
}

// empty counts every "" text, whether from nil or from an empty string, while t.nils counts nil
// items only.
TEST(LookupTables, EmptyItemsWhereTheListsHaveThem) {
  // The payment methods end with an empty item; the rights labels have
  // empty ones; every other table has none.
  for (const Expect& e : kTables) {
    SCOPED_TRACE(e.name);
    const Table t = load(e.name);
    int empty = 0;
    for (const std::string& s : t.texts) empty += s.empty() ? 1 : 0;
    const std::string n = e.name;
    // For the payment methods only the nil count is checked; its single nil must be the last item.
    if (n == "TAB_MP") {
      EXPECT_EQ(t.nils, 1);
      EXPECT_TRUE(t.texts.back().empty());
    } else if (n == "TAB_AU") {
      EXPECT_EQ(empty, 9);
    } else {
      EXPECT_EQ(empty, 0);
    }
  }
}

TEST(LookupTables, RightsLabelsAndFixedListsReadAsExpected) {
  const Table au = load("TAB_AU");
  ASSERT_EQ(au.texts.size(), 16u);
  EXPECT_EQ(au.texts[0], "Supervisione");
  EXPECT_EQ(au.texts[5], "Configurazione azienda");
  EXPECT_EQ(au.texts[15], "Menu esteso/Menu solo ft.elet.");
  const Table ly = load("TAB_LY");
  EXPECT_EQ(ly.texts[3], "4 - Standard + CF + PIVA");
  const Table re = load("TAB_RE");
  // Windows-1252 in the compiled table.
  EXPECT_EQ(re.texts[1], "PB - Passivit\xE0 a breve");
  const Table am = load("TAB_AM");
  EXPECT_EQ(am.texts[3], "C - coefficiente ( 50%-200% ) correttivo");
}

// The enumerations of a simple type of the schema: value and documentation
// (blanks collapsed), in the schema's order, as Windows-1252.
std::vector<std::pair<std::string, std::string>> enumerations(const std::string& xsd, const std::string& type) {
  std::vector<std::pair<std::string, std::string>> out;
  // The type's block runs from its opening tag to the next closing simpleType tag. When the type
  // is absent, the empty result makes the caller's ASSERT fail.
  const size_t start = xsd.find("<xs:simpleType name=\"" + type + "\"");
  if (start == std::string::npos) return out;
  const size_t end = xsd.find("</xs:simpleType>", start);
  // The loop ends when the next enumeration lies past end. A failed find returns npos, which is
  // larger than end, so it also ends the loop.
  for (size_t p = xsd.find("<xs:enumeration value=\"", start); p < end;
       p = xsd.find("<xs:enumeration value=\"", p + 1)) {
    // 23 is the length of the literal <xs:enumeration value=" searched for above, so v points at
    // the first character of the value.
    const size_t v = p + 23;
    const std::string value = xsd.substr(v, xsd.find('"', v) - v);
    // 18 is the length of <xs:documentation>. The documentation is searched from p onward, so each
    // enumeration takes the first documentation after it.
    const size_t d = xsd.find("<xs:documentation>", p) + 18;
    const std::string raw = xsd.substr(d, xsd.find("</xs:documentation>", d) - d);
    std::istringstream words(raw);
    std::string w, doc;
    while (words >> w) doc += (doc.empty() ? "" : " ") + w;
    // The schema is UTF-8 and the compiled tables are Windows-1252, so the documentation is
    // converted before comparing.
    out.emplace_back(value, cp1252::fromUtf8(doc));
  }
  return out;
}

TEST(LookupTables, SchemaListsMatchTheSchema) {
  const fs::path xsd = fs::path(KOB_SHARED_DIR) / "schemas" / "fatturapa" / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd";
  KOB_REQUIRE_OUTSIDE(fs::exists(xsd), "schema missing: " + xsd.string());
  const std::string text = readFile(xsd);
  struct Case {
    const char* table;
    const char* type;
    int width;
    std::set<std::string> extra;  // codes of our own beside the schema's
  };
  const Case cases[] = {
      {"TAB_TD", "TipoDocumentoType", 4, {}},
      {"TAB_MP", "ModalitaPagamentoType", 4, {}},
      {"TAB_AI", "NaturaType", 5, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D"}},
      {"TAB_CP", "TipoCassaType", 4, {}},
      {"TAB_RF", "RegimeFiscaleType", 4, {}},
      {"TAB_TR", "TipoRitenutaType", 4, {}},
      {"TAB_TP", "CondizioniPagamentoType", 4, {"TP00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const auto en = enumerations(text, c.type);
    ASSERT_FALSE(en.empty());
    std::map<std::string, std::string> ours;
    for (const std::string& item : load(c.table).texts)
      if (!item.empty()) ours[codeOf(item, c.width)] = item.substr(static_cast<size_t>(c.width) + 3);
    // With every schema code present with its documentation, and every extra present, an equal
    // size leaves room for no other code. The table then holds exactly the schema's list plus the
    // extras.
    EXPECT_EQ(ours.size(), en.size() + c.extra.size());
    for (const auto& [code, doc] : en) {
      ASSERT_TRUE(ours.count(code)) << code;
      EXPECT_EQ(ours[code], doc) << code;
    }
    for (const std::string& code : c.extra) EXPECT_TRUE(ours.count(code)) << code;
  }
}

}  // namespace
}  // namespace kob::rescomp
