// Key recipes: what a key and condition read, the keys made straight from the
// record, and the entries a table keeps through them, against the same
// texts evaluated.
#include "platform/dbf/table_key_recipe.h"

#include <array>

#include "dbf_fixture.h"
#include "platform/dbf/table_order.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/stdlib.h"

namespace kob::dbf {
namespace {

// Field indices here are the numbers the tests expect in a recipe's field list: CODE 0, NAME 1,
// DAY 2, AMOUNT 3, KIND 4.
std::vector<FieldDef> ledgerFields() {
  return {{"CODE", 'C', 6, 0}, {"NAME", 'C', 10, 0}, {"DAY", 'D', 8, 0}, {"AMOUNT", 'N', 10, 2}, {"KIND", 'C', 1, 0}};
}

DbfLayout ledgerLayout() {
  auto f = ledgerFields();
  // validate returns an empty text for an accepted definition; checking it first makes a bad
  // definition fail the test here, not later inside a recipe.
  EXPECT_EQ(DbfLayout::validate(f), "");
  return DbfLayout(f);
}

TEST(KeyRecipe, ReadsTheFieldsAndPartsOfTheTexts) {
  struct Case {
    const char* key;
    const char* forCond;
    bool known;
    std::vector<int> fields;
    size_t parts;
  };
  // Field lists follow the order of first mention, the key first and then the condition:
  // "dtos(day)+code" FOR "kind=='A'" gives {2, 0, 4}. Any name outside the layout (m->x,
  // other->code, [x], date(), a macro, an unclosed string, deleted with an argument) clears
  // fieldsKnown and empties the list. The part count comes from the key alone, so "code" FOR "x >
  // 1" still has one part while its fields are unknown. Keys such as upper(name), Str(...), a
  // plain numeric field or dtos over a character field give no parts.
  const Case cases[] = {
      {"code+name", "", true, {0, 1}, 2},
      {"dtos(day)+code", "kind=='A'", true, {2, 0, 4}, 2},
      {" DToS( day ) + name ", "", true, {2, 1}, 2},
      {"upper(name)", "", true, {1}, 0},
      {"Str(Month(day),2)+code", "!Empty(kind).and.kind$\"AB\".or.amount>1.5", true, {2, 0, 4, 3}, 0},
      {"amount", "", true, {3}, 0},
      {"dtos(name)", "", true, {1}, 0},
      {"code+m->x", "", false, {}, 0},
      {"code", "x > 1", false, {}, 1},
      {"other->code", "", false, {}, 0},
      {"code+dtos(date())", "", false, {}, 0},
      {"code+[x]", "", false, {}, 0},
      {"code+\"open", "", false, {}, 0},
      {"code+name", "&macro", false, {}, 2},
      {"code", "!deleted()", true, {0}, 1},
      {"code", "!Deleted ( ) .and. (kind=='A')", true, {0, 4}, 1},
      {"code", "deleted(1)", false, {}, 1},
  };
  // One layout serves every case; the recipe depends only on it and the two texts.
  DbfLayout layout = ledgerLayout();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " FOR " + c.forCond);
    auto r = makeKeyRecipe(layout, c.key, c.forCond);
    EXPECT_EQ(r->fieldsKnown, c.known);
    EXPECT_EQ(r->fields, c.fields);
    EXPECT_EQ(r->parts.size(), c.parts);
  }
}

// The known conditions are built only from == or $ against quoted literals, Empty, deleted() with
// no arguments, logical literals, .and./.or./.not. and balanced parentheses.
TEST(KeyRecipe, ReadsOnlyTheConditionsItCanTestItself) {
  DbfLayout layout = ledgerLayout();
  for (const char* known : {"!deleted()", "!deleted() .and. (kind==\"A\")", "kind$'AB'.or.!Empty(day)",
                            ".NOT.(code==\"A1    \".and.name$\"Rossi     x\")", ".t..and.!.F."}) {
    EXPECT_TRUE(makeKeyRecipe(layout, "code", known)->conditionKnown) << known;
  }
  // Each unknown text breaks one of those rules: a single '=', '!=', a memory variable, a numeric
  // comparison, an unknown field, a dangling operator, an unclosed parenthesis, a function call, a
  // joined literal or the literal with an escaped byte.
  for (const char* unknown : {"kind='A'", "kind!=\"A\"", "kind==m->x", "amount==1", "Empty(x)", "kind==\"A\" .and.",
                              "(kind==\"A\"", "kind$\"\xC0\"", "upper(kind)==\"A\"", "kind==\"A\"+\"B\""}) {
    EXPECT_FALSE(makeKeyRecipe(layout, "code", unknown)->conditionKnown) << unknown;
  }
  // An empty FOR is not reported as a known condition.
  EXPECT_FALSE(makeKeyRecipe(layout, "code", "")->conditionKnown);
}

// The work areas read a key's texts once for tables of the same fields: the
// same texts over other fields, or other texts, are read for themselves.
TEST(KeyRecipe, SharedByTheWorkAreasForTheSameTextsAndFields) {
  Runtime rt;
  WorkAreas& areas = rt.service<WorkAreas>();
  const DbfLayout ledger = ledgerLayout(), again = ledgerLayout();
  auto moved = ledgerFields();
  std::swap(moved[0], moved[1]);  // CODE after NAME
  ASSERT_EQ(DbfLayout::validate(moved), "");
  const DbfLayout other(moved);
  auto wider = ledgerFields();
  // Same field order but CODE one byte wider, so only the widths tell this layout from the
  // ledger's.
  wider[0].length = 7;
  ASSERT_EQ(DbfLayout::validate(wider), "");
  const DbfLayout widened(wider);

  auto first = areas.keyRecipe(ledger, "code+name", "kind=='A'");
  // A separately built but equal layout with the same texts returns the very same recipe object,
  // not just an equal one.
  EXPECT_EQ(areas.keyRecipe(again, "code+name", "kind=='A'"), first);
  struct Case {
    const DbfLayout* layout;
    const char* key;
    const char* forCond;
  };
  // Each case differs from the shared one in exactly one thing: field order, a width, the key, the
  // condition, or no condition.
  const Case others[] = {{&other, "code+name", "kind=='A'"},
                         {&widened, "code+name", "kind=='A'"},
                         {&ledger, "name+code", "kind=='A'"},
                         {&ledger, "code+name", "kind=='B'"},
                         {&ledger, "code+name", ""}};
  for (const Case& c : others) {
    SCOPED_TRACE(std::string(c.key) + " FOR " + c.forCond);
    // Not the shared recipe, yet equal in content to one made fresh, so sharing changes nothing a
    // caller reads.
    auto r = areas.keyRecipe(*c.layout, c.key, c.forCond);
    EXPECT_NE(r, first);
    auto fresh = makeKeyRecipe(*c.layout, c.key, c.forCond);
    EXPECT_EQ(r->fields, fresh->fields);
    ASSERT_EQ(r->parts.size(), fresh->parts.size());
    for (size_t i = 0; i < r->parts.size(); ++i) EXPECT_EQ(r->parts[i].field, fresh->parts[i].field);
    EXPECT_EQ(r->conditionKnown, fresh->conditionKnown);
  }
  // Field numbers are positions in the layout: with CODE moved after NAME the same texts read {1,
  // 0, 4}, which is why a recipe cannot be shared across layouts.
  EXPECT_EQ(first->fields, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(areas.keyRecipe(other, "code+name", "kind=='A'")->fields, (std::vector<int>{1, 0, 4}));
}

class KeyRecipeTable : public testing::DbfTest {
 protected:
  // The evaluated twins below need dtos, Empty, Str and the rest of the standard functions at run
  // time.
  KeyRecipeTable() { registerStandardLibrary(rt); }
  WorkArea* open(const std::string& name, bool exclusive) {
    EXPECT_TRUE(areas().create(tmp.file(name), ledgerFields()));
    // The empty second argument is the alias; the exclusive flag passes straight through to the
    // open.
    WorkArea* wa = areas().use(tmp.file(name), "", exclusive, false);
    EXPECT_TRUE(wa);
    return wa;
  }
  // Raw bytes into a field, as another program may have left them.
  void putRaw(WorkArea* wa, int field, std::string_view bytes) {
    Ref<ErrorObject> err;
    ASSERT_TRUE(wa->table().putCell(field, bytes, err));
  }
  // The entries of a tag as stored, in order.
  std::vector<std::pair<std::string, uint32_t>> entries(WorkArea* wa, int order) {
    // Pending writes are committed first so the tag holds every change before it is read.
    wa->commit();
    const TableOrder& o = wa->table().orders()[static_cast<size_t>(order)];
    std::vector<std::pair<std::string, uint32_t>> out;
    std::string problem;
    // verifyTag fills `out` with the entries in stored order; `problem` explains a failure.
    EXPECT_TRUE(o.file->verifyTag(o.tag, out, problem)) << problem;
    return out;
  }
};

// Keys made from the record are the bytes of the evaluated text, for odd
// contents too: blank and invalid dates, accented and control bytes, and
// keys longer than the tag keeps.
TEST_F(KeyRecipeTable, KeysFromTheRecordAreTheEvaluatedOnes) {
  WorkArea* wa = open("led", true);
  const std::vector<std::array<std::string, 3>> rows = {
      {"A1    ", "Rossi     ", "20240131"}, {"      ", "          ", "        "}, {"\xC0lfa  ", "n\xE9ri\t     ", "20241345"},
      {"zz9   ", "abc\x01      ", "1999  01"}, {"B2    ", "Verdi     ", "00000000"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(wa->append(true));
    putRaw(wa, 0, row[0]);
    putRaw(wa, 1, row[1]);
    putRaw(wa, 2, row[2]);
  }
  wa->commit();
  DbfLayout layout = ledgerLayout();
  // KIND is never written here, so "kind+code" reads the blank bytes an append leaves.
  for (const char* text : {"code+name", "dtos(day)+code", "name+DTOS(day)+code", "kind+code", "code"}) {
    auto r = makeKeyRecipe(layout, text, "");
    ASSERT_FALSE(r->parts.empty()) << text;
    for (uint32_t n = 1; n <= rows.size(); ++n) {
      ASSERT_TRUE(wa->goTo(n));
      Value v = eval(text);
      // Lengths 1 and 7 cut the key short, the evaluated length fits it exactly and 40 pads it.
      for (uint16_t length : {uint16_t(1), uint16_t(7), uint16_t(v.asText().size()), uint16_t(40)}) {
        std::string want, got;
        // encodeKey turns the evaluated value into key bytes; the recipe must give the same bytes
        // reading the raw record without evaluating anything.
        ASSERT_TRUE(encodeKey(v, 'C', length, want));
        r->key(layout, wa->table().recordBytes(), length, got);
        EXPECT_EQ(got, want) << text << " on record " << n << " in " << length << " bytes";
      }
    }
  }
}

// Conditions read from the record give what the evaluated texts give, for
// blank, odd and deleted records alike.
TEST_F(KeyRecipeTable, ConditionsFromTheRecordAreTheEvaluatedOnes) {
  WorkArea* wa = open("cond", true);
  const std::vector<std::array<std::string, 4>> rows = {
      {"A1    ", "Rossi     ", "20240131", "A"}, {"      ", "          ", "        ", " "},
      {"\t\r\n   ", "Bianchi   ", "00000000", "B"}, {"A1    ", "Ross      ", "20241345", "C"},
      {"AB    ", "x         ", "19990101", "\xC0"}};
  // Each row is appended twice, the second copy deleted, so odd records are live and even ones
  // deleted; the loop below covers 2 * rows.size() records.
  for (const auto& row : rows)
    for (bool deleted : {false, true}) {
      ASSERT_TRUE(wa->append(true));
      for (int f : {0, 1, 2}) putRaw(wa, f, row[static_cast<size_t>(f)]);
      putRaw(wa, 4, row[3]);
      if (deleted) wa->setDeleted(true);
    }
  wa->commit();
  DbfLayout layout = ledgerLayout();
  for (const char* text : {"!deleted()", "deleted()", "!deleted() .and. (kind==\"A\")", "kind$\"AB\"", "kind$'BA,CA'",
                           "code$\"A1    AB\"", "Empty(code)", "!Empty(day)", "!empty(name).and.kind==\"B\"",
                           "(kind==\"A\".or.kind==\"C\").and..not.code==\"AB    \"", "code==\"A1\"", ".T.",
                           "name$\"Rossi     Bianchi   \".or.!kind$\"ABC\""}) {
    auto r = makeKeyRecipe(layout, "code", text);
    // holds is compared only for conditions the recipe can read itself.
    ASSERT_TRUE(r->conditionKnown) << text;
    for (uint32_t n = 1; n <= 2 * rows.size(); ++n) {
      ASSERT_TRUE(wa->goTo(n));
      EXPECT_EQ(r->holds(layout, wa->table().recordBytes()), eval(text).asLogical()) << text << " on record " << n;
    }
  }
}

// A tag kept through its recipe holds the entries of a twin whose key and
// condition are evaluated every time, whatever the writes change: fields it
// reads or not, its condition, deletion and recall, new records; shared and
// exclusive, grouped or not.
TEST_F(KeyRecipeTable, EntriesMatchTheEvaluatedTwin) {
  for (bool exclusive : {true, false}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "shared");
    WorkArea* wa = open(exclusive ? "ledx" : "leds", exclusive);
    const char* key = "dtos(day)+code";
    const char* cond = "kind=='A'.and.!Empty(code)";
    IndexRequest byText;
    byText.tag = "TEXT";
    byText.key = key;
    byText.forCond = cond;
    // TEXT is kept through its recipe; orders()[0] below is this tag.
    ASSERT_TRUE(wa->createIndex(byText));
    IndexRequest twin = byText;
    twin.tag = "TWIN";
    // The ready callbacks make TWIN evaluate key and condition on every write, so orders()[1] has
    // no recipe.
    twin.readyKey = [&] { return eval(key); };
    twin.readyFor = [&] { return eval(cond); };
    ASSERT_TRUE(wa->createIndex(twin));
    IndexRequest amounts;
    amounts.tag = "AMOUNT";
    amounts.key = "Str(amount,10,2)+name";
    ASSERT_TRUE(wa->createIndex(amounts));
    ASSERT_TRUE(wa->table().orders()[0].recipe && !wa->table().orders()[0].recipe->parts.empty());
    ASSERT_FALSE(wa->table().orders()[1].recipe);
    auto write = [&](uint32_t n, int field, Value v) {
      // n == 0 appends a new record; otherwise the record is selected, and in shared mode it is
      // locked too.
      ASSERT_TRUE(n == 0 ? wa->append(true) : wa->goTo(n) && (exclusive || wa->lockRecord(n, true)));
      wa->put(field, v);
      wa->commit();
      if (!exclusive) wa->unlock(0);
    };
    // Twelve records with CODE "C0".."C4" repeating, DAY spread over three months, and KIND "B"
    // when i is a multiple of 3, "A" otherwise.
    for (int i = 0; i < 12; ++i) {
      write(0, 0, Value::text("C" + std::to_string(i % 5)));
      write(static_cast<uint32_t>(i + 1), 2, Value::date(Date::fromYmd(2024, 1 + i % 3, 1 + i)));
      write(static_cast<uint32_t>(i + 1), 4, Value::text(i % 3 ? "A" : "B"));
    }
    write(3, 3, Value::number(12.5));        // a field neither key nor condition reads
    write(4, 1, Value::text("Nuovo"));       // the same
    write(5, 0, Value::text("Z9"));          // the key moves
    write(6, 4, Value::text("B"));           // the condition turns false
    write(9, 4, Value::text("A"));           // and true
    write(11, 0, Value::text(""));           // false through the other half
    ASSERT_TRUE(wa->goTo(8) && (exclusive || wa->lockRecord(8, true)));
    wa->setDeleted(true);
    wa->commit();
    // Record 12 is deleted and committed, then recalled and given a new AMOUNT in a second commit
    // under the same lock.
    ASSERT_TRUE(wa->goTo(12) && (exclusive || wa->lockRecord(12, true)));
    wa->setDeleted(true);
    wa->commit();
    wa->setDeleted(false);
    wa->put(3, Value::number(1));
    wa->commit();
    if (!exclusive) wa->unlock(0);
    auto text = entries(wa, 0), evaluated = entries(wa, 1);
    // Both tags must hold the same keys and record numbers in the same order; the count confirms
    // the writes left a non-trivial set.
    EXPECT_EQ(text, evaluated);
    EXPECT_EQ(text.size(), 5u);
    EXPECT_TRUE(wa->verify().empty());
  }
}

}  // namespace
}  // namespace kob::dbf
