// The grid form over an in-memory table: append on Down, F3, F5, paging,
// double Esc, confirmation and the preparation function's arguments.
#include <map>

#include "engine_fixture.h"
#include "vorlan/forms/grid/grid.h"

namespace kob::forms::test {
namespace {

// Records of one text field DESCR, shown to expressions as tmov->descr and
// to the grid as its table.
struct MemTable {
  // The DESCR value of each record, padded to six characters.
  std::vector<std::string> rows;
  // Shared by MemFields and MemGridTable: the grid's 1-based positions are stored here as position
  // - 1.
  int current = 0;  // 0-based
};

// Exposes one field, DESCR, under no alias or the alias TMOV in any case. It reads and writes the
// row at table.current.
class MemFields : public FieldAccess {
 public:
  explicit MemFields(MemTable& t) : t_(t) {}
  bool find(std::string_view alias, std::string_view field, FieldSlot& out) override {
    if (!(alias.empty() || upperName(alias) == "TMOV") || upperName(field) != "DESCR") return false;
    out.area = this;
    out.field = 0;
    return true;
  }
  bool hasAlias(std::string_view alias) const override { return upperName(alias) == "TMOV"; }
  // Past the last row it reads six spaces, the same text an appended blank row holds.
  Value get(const FieldSlot&) override {
    const size_t i = static_cast<size_t>(t_.current);
    return Value::text(i < t_.rows.size() ? t_.rows[i] : std::string(6, ' '));
  }
  // A write past the last row is dropped.
  void put(const FieldSlot&, const Value& v) override {
    const size_t i = static_cast<size_t>(t_.current);
    if (i < t_.rows.size()) t_.rows[i] = v.textCopy();
  }
  // There is only one area: the number is fixed, and selecting an area changes nothing.
  int currentArea() const override { return 1; }
  bool selectAlias(std::string_view alias) override { return hasAlias(alias); }
  void selectArea(int) override {}

 private:
  MemTable& t_;
};

class MemGridTable : public GridTable {
 public:
  explicit MemGridTable(MemTable& t) : t_(t) {}
  int count() override { return static_cast<int>(t_.rows.size()); }
  bool indexed() override { return false; }
  // Position 1 is row 0.
  void goTo(int pos) override { t_.current = pos - 1; }
  // count() is taken after the push, so current lands on the new last row.
  void appendBlank() override {
    t_.rows.push_back(std::string(6, ' '));
    t_.current = count() - 1;
  }
  // current is left as it was, so it now names the following row, or one past the end if the last
  // row was removed.
  void removeCurrent() override { t_.rows.erase(t_.rows.begin() + t_.current); }
  // Inserts before the 1-based position, so count() + 1 appends; current does not move.
  void insertBlank(int pos) override { t_.rows.insert(t_.rows.begin() + (pos - 1), std::string(6, ' ')); }
  void empty() override { t_.rows.clear(); }

 private:
  MemTable& t_;
};

// Records each call of the preparation function as an array of its arguments in mPrep. The fixture
// creates mPrep as an empty array before any grid runs, because the push would fail without it.
Value gridPrepare(Runtime& rt, Args& a) {
  Value* log = rt.service<Variables>().find("mPrep");
  std::vector<Value> call;
  for (int i = 0; i < a.size(); ++i) call.push_back(a[i]);
  log->asArray()->items.push_back(Value::array(std::move(call)));
  return Value();
}

class GridKeys : public EngineTest {
 protected:
  // Each grid the runtime opens gets a new MemGridTable over the same MemTable, so tests check the
  // rows through table.
  GridKeys() : fields(table) {
    rt.setFieldAccess(&fields);
    rt.service<GridTables>().setFactory([this](Runtime&) { return std::make_unique<MemGridTable>(table); });
    rt.functions().add("GRIDPREP", gridPrepare);
    pub("mPrep", Value::array(std::vector<Value>{}));
  }
  // A grid of `rows` rows at (5, 10), one field "tmov->descr" at column 2.
  void define(int rows, const char* extraKeys = "") {
    FormSpec f;
    f.name = "righe";
    f.top = 5;
    f.left = 10;
    // Four digits, "30" columns and the row count padded to two, then the header: 5 rows gives
    // "3005Righe".
    f.sizeAndTexts = "30" + std::string(rows < 10 ? "0" : "") + std::to_string(rows) + "Righe";
    // Bare codes with .T. enable the moving keys, and -9 saves. extraKeys is appended right after
    // the last entry, so it must start with its own \xA7.
    f.formKeys = std::string(
                     "5|SaveGets()\xA7"
                     "24|SaveGets()\xA7"
                     "18|.T.\xA7"
                     "3|.T.\xA7"
                     "31|.T.\xA7"
                     "30|.T.\xA7") +
                 "-4|.T.\xA7-2|.T.\xA7-12|.T.\xA7-9|SaveGets()" + extraKeys;
    // Column 2 of a form at left 10 is screen column 12, and the first record sits on screen row
    // 5, which is where the checks below read.
    f.field(0, 2, field("tmov->descr", "XXXXXX"));
    rt.service<FormCatalog>().add(f);
  }
  // Without the third argument the grid may append. With .F. it may not.
  bool tabEntry(bool append = true) {
    return evaluate(rt, append ? "TabEntry('righe', 'GridPrep')" : "TabEntry('righe', 'GridPrep', .F.)").asLogical();
  }
  // Pads "recN" to six characters: two spaces up to rec9, one from rec10.
  void fill(int n) {
    table.rows.clear();
    for (int i = 1; i <= n; ++i) table.rows.push_back("rec" + std::to_string(i) + std::string(i < 10 ? 2 : 1, ' '));
  }
  std::vector<std::vector<Value>> prepCalls() {
    std::vector<std::vector<Value>> out;
    for (const Value& c : var("mPrep").asArray()->items) out.push_back(c.asArray()->items);
    return out;
  }

  // Declared before fields, which binds a reference to it in the constructor's initialiser list.
  MemTable table;
  MemFields fields;
};

// The third Down from record 1 goes past rec3 and appends a blank fourth row. Up returns to rec3,
// and the blank row stays in the table.
TEST_F(GridKeys, DownOnTheLastRecordAppendsABlankOneAndUpKeepsIt) {
  fill(3);
  define(10);
  backend->keys({key::kDown, key::kDown, key::kDown, key::kUp, key::kEsc, key::kEsc});
  EXPECT_FALSE(tabEntry());
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows[3], "      ");
  // Cursor rows: record 1, 2, 3, the appended 4th, back on 3.
  std::vector<int> rows;
  // There is one snapshot per wait for a key, so six keys give six cursor rows, the last two both
  // on rec3.
  for (const Screen& s : backend->snapshots) rows.push_back(s.cursorRow());
  EXPECT_EQ(rows, (std::vector<int>{5, 6, 7, 8, 7, 7}));
  // Prepared once with true, never confirmed.
  const auto calls = prepCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0][0].asLogical());
  // Before any key, the second grid row already shows rec2.
  EXPECT_EQ(firstWait().textCp1252(6, 12, 6), "rec2  ");
}

// Enter on the last field that can be entered moves to the next row also
// when hidden fields follow it in the row.
TEST_F(GridKeys, EnterBeforeHiddenFieldsMovesToTheNextRow) {
  // A hidden field (picture 'h') is added after the visible one. Each Enter still moves one record
  // down, from row 5 to 6 and then 7.
  fill(3);
  define(10);
  // Takes the catalog's copy of the form, adds the hidden field and puts it back under the same
  // name.
  FormSpec f = *rt.service<FormCatalog>().find(rt, "righe");
  f.field(0, 20, field("tmov->descr", "hXXXXXX"));
  rt.service<FormCatalog>().add(f);
  backend->keys({key::kEnter, key::kEnter, key::kEsc, key::kEsc});
  EXPECT_FALSE(tabEntry());
  std::vector<int> rows;
  for (const Screen& s : backend->snapshots) rows.push_back(s.cursorRow());
  EXPECT_EQ(rows, (std::vector<int>{5, 6, 7, 7}));
}

// Two Downs over two records with append off stay on the last record and add nothing.
TEST_F(GridKeys, WithoutAppendDownStopsAtTheLastRecord) {
  fill(2);
  define(10);
  backend->keys({key::kDown, key::kDown, key::kEsc, key::kEsc});
  EXPECT_FALSE(tabEntry(false));
  EXPECT_EQ(table.rows.size(), 2u);
}

// F3 is the only scripted key. It is consumed and removes the only record.
TEST_F(GridKeys, F3OnTheOnlyRecordWithoutAppendEndsTheGrid) {
  fill(1);
  define(10);
  backend->keys({key::kF3});
  tabEntry(false);
  EXPECT_TRUE(table.rows.empty());
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// F3 on rec2 removes it, and the redraw moves rec3 up to row 6 and leaves row 7 blank. After
// return, row 6 of the live screen is blank because the grid's window is gone.
TEST_F(GridKeys, F3DeletesTheCurrentRowAndRedraws) {
  fill(3);
  define(10);
  backend->keys({key::kDown, key::kF3, key::kEsc, key::kEsc});
  tabEntry();
  EXPECT_EQ(table.rows, (std::vector<std::string>{"rec1  ", "rec3  "}));
  EXPECT_EQ(screen().textCp1252(6, 12, 6), "      ");  // window removed
  const Screen& last = backend->snapshots.back();
  EXPECT_EQ(last.textCp1252(6, 12, 6), "rec3  ");
  EXPECT_EQ(last.textCp1252(7, 12, 6), "      ");
}

// F5 on record 2 inserts a blank there, pushing rec2 down to screen row 7.
TEST_F(GridKeys, F5InsertsABlankRecordBeforeTheCurrentOne) {
  fill(5);
  define(10);
  backend->keys({key::kDown, key::kF5, key::kEsc, key::kEsc});
  tabEntry();
  EXPECT_EQ(table.rows, (std::vector<std::string>{"rec1  ", "      ", "rec2  ", "rec3  ", "rec4  ", "rec5  "}));
  EXPECT_EQ(backend->snapshots.back().textCp1252(7, 12, 6), "rec2  ");
}

// Two Esc in a row end the grid with no question shown in any snapshot.
TEST_F(GridKeys, DoubleEscEndsWithoutTheQuestion) {
  fill(2);
  define(10);
  backend->keys({key::kEsc, key::kEsc});
  EXPECT_FALSE(tabEntry());
  for (const Screen& s : backend->snapshots) EXPECT_EQ(findText(s, "Confermi").first, -1);
}

TEST_F(GridKeys, SingleEscAsksAndNoGoesOn) {
  fill(2);
  define(10);
  // Esc alone (the next key comes later): the question is asked and Enter
  // answers the preselected No; the grid goes on to the double Esc.
  backend->keys({key::kEsc});
  // The pause keeps the second key from following Esc at once, so Esc counts as single.
  backend->pause(500);
  backend->keys({key::kEnter, key::kEsc, key::kEsc});
  EXPECT_FALSE(tabEntry());
  bool asked = false;
  for (const Screen& s : backend->snapshots)
    asked = asked || findText(s, "Confermi l'abbandono senza registrazione?").first >= 0;
  EXPECT_TRUE(asked);
}

// A row left with Esc or Shift+F3 whose question is answered No keeps the
// text just typed in it, which F10 then saves.
TEST_F(GridKeys, NoToTheQuestionKeepsTheTextJustTyped) {
  // -12 is Shift+F3. Both ways of leaving are tried, with the table and the form rebuilt each
  // time.
  for (int leave : {static_cast<int>(key::kEsc), -12}) {
    fill(2);
    define(10);
    // The backend outlives each pass, so the previous pass's screens are dropped.
    backend->snapshots.clear();
    backend->key(key::kDown);
    backend->text("nuovo");
    backend->key(leave);
    backend->pause(500);
    backend->key(key::kEnter);  // No
    backend->pause(500);
    backend->key(key::kF10);
    EXPECT_TRUE(tabEntry()) << leave;
    ASSERT_EQ(table.rows.size(), 2u) << leave;
    EXPECT_EQ(table.rows[1], "nuovo ") << leave;
    EXPECT_EQ(table.rows[0], "rec1  ") << leave;
    ASSERT_FALSE(backend->snapshots.empty());
    EXPECT_EQ(backend->snapshots.back().textCp1252(6, 12, 6), "nuovo ") << leave << ": shown again after No";
  }
}

// The preparation runs with .T. when the grid starts and with .F. on saving, with the saving key
// -9 as its second argument.
TEST_F(GridKeys, F10SavesTheRowAndCallsThePreparationWithTheKey) {
  fill(2);
  define(10);
  backend->key(key::kDown);
  backend->text("nuovo");
  backend->key(key::kF10);
  EXPECT_TRUE(tabEntry());
  EXPECT_EQ(table.rows[1], "nuovo ");
  const auto calls = prepCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0][0].asLogical());
  EXPECT_FALSE(calls[1][0].asLogical());
  EXPECT_EQ(calls[1][1].asNumber(), -9);
}

// The second call of the preparation function carries the key that emptied the table, -12.
TEST_F(GridKeys, ShiftF3EmptiesAfterYesAndCallsWithMinus12) {
  fill(3);
  define(10);
  // Shift+Tab moves the box's focus from No to Yes.
  backend->keys({-12, key::kShiftTab, key::kEnter});
  tabEntry();
  EXPECT_TRUE(table.rows.empty());
  const auto calls = prepCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1][1].asNumber(), -12);
}

// With 15 records in 5 rows, PgDn puts rec6 on top, and Ctrl+PgDn shows the last page, rec11 to
// rec15, with the cursor on row 5 + 4 = 9. The six snapshots are the waits before each of the six
// keys.
TEST_F(GridKeys, PagingMovesTheFloor) {
  fill(15);
  define(5);
  backend->keys({key::kPgDn, key::kCtrlPgDn, key::kPgUp, key::kCtrlPgUp, key::kEsc, key::kEsc});
  tabEntry();
  const auto& shots = backend->snapshots;
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_EQ(shots[0].textCp1252(5, 12, 6), "rec1  ");
  EXPECT_EQ(shots[1].textCp1252(5, 12, 6), "rec6  ");  // PgDn
  EXPECT_EQ(shots[2].textCp1252(5, 12, 6), "rec11 ");  // Ctrl+PgDn: last page
  EXPECT_EQ(shots[2].cursorRow(), 9);                  // on record 15
  EXPECT_EQ(shots[3].textCp1252(5, 12, 6), "rec6  ");  // PgUp
  EXPECT_EQ(shots[4].textCp1252(5, 12, 6), "rec1  ");  // Ctrl+PgUp
  EXPECT_EQ(shots[4].cursorRow(), 5);
}

// In a grid of two rows, the second Down from row 6 scrolls, so rec2 and rec3 fill the rows and
// the cursor stays on row 6.
TEST_F(GridKeys, DownScrollsWhenOnTheLastScreenRow) {
  fill(4);
  define(2);
  backend->keys({key::kDown, key::kDown, key::kEsc, key::kEsc});
  tabEntry();
  const Screen& last = backend->snapshots.back();
  EXPECT_EQ(last.textCp1252(5, 12, 6), "rec2  ");
  EXPECT_EQ(last.textCp1252(6, 12, 6), "rec3  ");
  EXPECT_EQ(last.cursorRow(), 6);
}

// The form has one field, so Enter from it on record 1 acts as Down and the cursor ends on row 6.
TEST_F(GridKeys, EnterPastTheLastFieldQueuesDown) {
  fill(2);
  define(10);
  backend->keys({key::kEnter, key::kEsc, key::kEsc});
  tabEntry();
  EXPECT_EQ(backend->snapshots.back().cursorRow(), 6);
}

}  // namespace
}  // namespace kob::forms::test
