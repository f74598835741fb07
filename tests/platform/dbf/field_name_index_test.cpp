// Field numbers by name in any case, through the packed table and through
// the plain scan used when a name is too long to pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/field_name_index.h"

namespace kob::dbf {
namespace {

struct Lookup {
  const char* name;
  int expected;
};

const std::vector<std::string> kNames = {"DATA", "NUMERO", "IMPONIB_1", "IVA_1", "D", "ABCDEFGHIJ", "DATA_REG"};

const Lookup kLookups[] = {
    {"DATA", 0},      {"data", 0},       {"DaTa", 0},        {"numero", 1},   {"Imponib_1", 2},
    {"iva_1", 3},     {"d", 4},          {"abcdefghij", 5},  {"data_reg", 6}, {"DATA_", -1},
    {"DAT", -1},      {"", -1},          {"IVA_2", -1},      {"NUMERO ", -1}, {" NUMERO", -1},
    {"ABCDEFGHIJK", -1}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", -1},
};

TEST(FieldNameIndex, FindsNamesInAnyCase) {
  FieldNameIndex packed(kNames);
  std::vector<std::string> longer = kNames;
  longer.push_back("A_NAME_LONGER_THAN_SIXTEEN");
  FieldNameIndex scanned(longer);
  for (const Lookup& l : kLookups) {
    EXPECT_EQ(packed.find(l.name), l.expected) << l.name;
    EXPECT_EQ(scanned.find(l.name), l.expected) << l.name;
  }
  EXPECT_EQ(scanned.find("a_name_longer_than_sixteen"), 7);
  EXPECT_EQ(packed.find("a_name_longer_than_sixteen"), -1);
}

TEST(FieldNameIndex, NamesWithBytesPastThePackingAreNotConfused) {
  // A name asked for with a NUL inside is not the shorter name.
  FieldNameIndex packed(kNames);
  EXPECT_EQ(packed.find(std::string_view("DATA\0", 5)), -1);
  EXPECT_EQ(packed.find(std::string_view("D\0", 2)), -1);
}

TEST(FieldNameIndex, RepeatedNamesGiveTheFirstAndEmptyFindsNothing) {
  FieldNameIndex repeated({"A", "B", "A"});
  EXPECT_EQ(repeated.find("a"), 0);
  EXPECT_EQ(repeated.find("b"), 1);
  EXPECT_EQ(FieldNameIndex().find("A"), -1);
  EXPECT_EQ(FieldNameIndex(std::vector<std::string>{}).find("A"), -1);
  EXPECT_EQ(DbfLayout().fieldIndex("A"), -1);
}

TEST(FieldNameIndex, ManyFieldsAllFound) {
  std::vector<FieldDef> defs;
  for (int i = 0; i < 300; ++i) defs.push_back({"F" + std::to_string(i), 'C', 1, 0, 0});
  ASSERT_EQ(DbfLayout::validate(defs), "");
  const DbfLayout layout(defs);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(layout.fieldIndex("f" + std::to_string(i)), i);
    EXPECT_EQ(layout.fieldIndex("F" + std::to_string(i) + "X"), -1);
  }
  // A copy answers the same.
  const DbfLayout copy = layout;
  EXPECT_EQ(copy.fieldIndex("f299"), 299);
}

}  // namespace
}  // namespace kob::dbf
