// The lookup tables the code lists use hold every code of the electronic
// invoice schema 1.2.2 (natures, fiscal regimes, payment methods) with an
// Italian description, read from the official XSD of the shared folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "masterdata_fixture.h"

namespace kob::masterdata::test {
namespace {

// The path is built at compile time from the shared folder the build passes in as KOB_SHARED_DIR.
const std::string kSchema =
    KOB_SHARED_DIR "/schemas/fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd";

// The enumerated values of a simple type of the schema.
std::vector<std::string> schemaCodes(const std::string& xsd, const std::string& type) {
  // The body runs from the opening tag of the named type to the first closing tag after it, so
  // enumerations of other types are not collected.
  const size_t from = xsd.find("<xs:simpleType name=\"" + type + "\">");
  const size_t to = xsd.find("</xs:simpleType>", from);
  std::vector<std::string> out;
  // A type not found, or one with no closing tag, gives an empty list.
  if (from == std::string::npos || to == std::string::npos) return out;
  const std::string body = xsd.substr(from, to - from);
  // Only the value attribute of each enumeration is captured; documentation inside the type is
  // ignored.
  const std::regex value("<xs:enumeration value=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), value); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

TEST(LookupSchema, EveryCodeOfTheSchemaIsInItsTable) {
  // Without the schema the test fails when CI is "true" and is skipped elsewhere.
  if (!std::filesystem::exists(kSchema)) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "missing " << kSchema;
    GTEST_SKIP() << "missing " << kSchema;
  }
  const std::string xsd = sourceText(kSchema);
  const std::pair<const char*, const char*> tables[] = {
      {"NaturaType", "TAB_AI"}, {"RegimeFiscaleType", "TAB_RF"}, {"ModalitaPagamentoType", "TAB_MP"}};
  for (const auto& [type, table] : tables) {
    const std::vector<std::string> codes = schemaCodes(xsd, type);
    // More than ten codes guards against a misspelt type name that would match nothing and pass.
    ASSERT_GT(codes.size(), 10u) << type;
    const std::optional<Value> lookup = resourceLookup(table);
    ASSERT_TRUE(lookup.has_value()) << table;
    const std::vector<std::string> items = forms::ArrayPickList::itemsOf(*lookup);
    for (const std::string& c : codes) {
      const auto found = std::find_if(items.begin(), items.end(), [&c](const std::string& item) {
        // An item matches when it starts with the code and a space, so "N1" does not match an item
        // of "N1.1", and has text after " - ".
        return item.rfind(c + " ", 0) == 0 && item.find(" - ") != std::string::npos &&
               item.size() > item.find(" - ") + 3;
      });
      EXPECT_NE(found, items.end()) << table << " lacks " << c;
    }
  }
}

TEST(LookupSchema, TheOtherCodeListsHoldTheirRows) {
  // These lookups are not in the schema, so only their row counts are checked.
  const std::pair<const char*, size_t> tables[] = {{"TAB_TA", 7}, {"TAB_TM", 5}, {"TAB_TG", 5}, {"TAB_RE", 10}};
  for (const auto& [table, count] : tables) {
    const std::optional<Value> lookup = resourceLookup(table);
    ASSERT_TRUE(lookup.has_value()) << table;
    EXPECT_EQ(forms::ArrayPickList::itemsOf(*lookup).size(), count) << table;
  }
}

}  // namespace
}  // namespace kob::masterdata::test
