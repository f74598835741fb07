// Every key that ends or may end the journal grid, pressed from every state
// of the current row: a row typed and not yet left, a stored row changed, a
// row untouched, the blank row; in the first column or further on. What is
// stored and what is shown are checked, and the checker of the books after
// each scenario.
#include <gtest/gtest.h>

#include "prima_nota_fixture.h"

namespace kob::journal::test {
namespace {

using Rows = std::vector<std::string>;

constexpr int kAltF10 = -39;  // saves in the VAT grid; the journal grid does not bind it

const Rows kTyped{"A G 100104 100.00 0.00", "R G 160201 0.00 100.00"};
const Rows kChanged{"A G 100104 100.00 0.00", "R G 400101 0.00 100.00"};

enum class State { NewTyped, Changed, Untouched, Empty };

struct KeyCase {
  int key;
  const char* name;
  const char* shown;  // the message the key gives, nullptr: none
  bool stores;        // the grid's rows are stored
  bool then;          // the grid stays open: F10 follows
  bool answerNo = false;  // the question answered "No": back to the row as typed
};

struct StateCase {
  State state;
  bool firstColumn;
  const char* name;
};

const KeyCase kKeys[] = {
    {key::kF10, "F10", nullptr, true, false},
    {key::kF9, "F9", "Funzione non ancora disponibile.", true, true},
    {kAltF10, "AltF10", nullptr, true, true},
    {key::kEsc, "Esc", "Confermi l'abbandono senza registrazione?", false, false},
    {key::kEsc, "EscNo", "Confermi l'abbandono senza registrazione?", true, true, true},
    {key::kShiftF3, "ShiftF3", "Funzione non ancora disponibile.", false, false},
};

// The row in the first column can only be untouched or blank: a kind of one
// letter ends its column as soon as it is typed, and Shift+Tab stops at the
// account.
const StateCase kStates[] = {
    {State::NewTyped, false, "NewTypedRow"},    {State::Changed, false, "ChangedRow"},
    {State::Untouched, true, "UntouchedFirstColumn"}, {State::Untouched, false, "UntouchedRow"},
    {State::Empty, true, "BlankRowFirstColumn"},      {State::Empty, false, "BlankRow"},
};

class GridConfirmKeys : public PrimaNota, public ::testing::WithParamInterface<std::tuple<StateCase, KeyCase>> {
 protected:
  bool reopens(State s) const { return s == State::Changed || s == State::Untouched; }

  void storeFirst() {
    openJournal();
    saveNew("P ", day(3, 15), {{"G", "100104", "D", 100, "INCASSO"}, {"G", "160201", "A", 100, "VERSAMENTO"}});
    areas().closeAll();
  }

  // Types up to the state asked for, the cursor where the case says.
  void reach(const StateCase& s) {
    switch (s.state) {
      case State::NewTyped:
        openDocument("", "15032026");
        accountRow("100104", "D", "100", "INCASSO");
        backend->text("G");
        backend->text("160201");
        backend->key(key::kEnter);  // on the side, the balancing side and amount proposed
        break;
      case State::Changed:
        openDocument("1", "15032026");
        backend->keys({key::kDown, key::kEnter});
        backend->text("400101");
        backend->key(key::kEnter);  // on the side of the changed row
        break;
      case State::Untouched:
        openDocument("1", "15032026");
        if (!s.firstColumn) backend->key(key::kEnter);
        break;
      case State::Empty:
        openDocument("", "15032026");
        accountRow("100104", "D", "100", "INCASSO");
        accountRow("160201", nullptr, "", "VERSAMENTO");
        if (!s.firstColumn) backend->key(key::kEnter);  // an empty kind becomes "G"
        break;
    }
  }

  void press(const KeyCase& k) {
    backend->key(k.key);
    if (k.key == key::kEsc) {
      backend->pause(500);  // alone: the question is asked
      backend->text(k.answerNo ? "N" : "S");
    } else if (k.shown) {
      backend->key(key::kEnter);  // the box closed
    }
    if (k.key == key::kShiftF3) {
      backend->key(key::kEsc);
      backend->pause(500);
      backend->text("S");
    }
    if (k.then) backend->key(key::kF10);
    backend->key(key::kEsc);  // the document form left
  }

  // The screen the grid showed after the question was answered "No": the
  // row as typed and the totals line with its figures.
  void expectRowAsTyped(State s) {
    auto rowOf = [](const Screen& sc, const std::string& text) {
      for (int r = 0; r < sc.rows(); ++r)
        if (sc.rowText(r).find(text) != std::string::npos) return r;
      return -1;
    };
    size_t asked = 0;
    for (size_t i = 0; i < backend->snapshots.size(); ++i)
      if (rowOf(backend->snapshots[i], "Confermi l'abbandono") >= 0) asked = i;
    ASSERT_LT(asked + 1, backend->snapshots.size());
    const Screen& after = backend->snapshots[asked + 1];
    if (s == State::NewTyped || s == State::Changed) {
      const std::string account = s == State::NewTyped ? "160201" : "400101";
      const int row = rowOf(after, account);
      ASSERT_GE(row, 0) << account;
      EXPECT_NE(after.rowText(row).find("A"), std::string::npos);
      EXPECT_NE(after.rowText(row).find("100,00"), std::string::npos) << after.rowText(row);
    }
    bool totals = false;
    for (int r = 0; r < after.rows(); ++r) {
      const std::string line = after.rowText(r);
      if (line.find("Bilanc.:") == std::string::npos) continue;
      totals = true;
      if (s == State::NewTyped || s == State::Changed) {
        EXPECT_NE(line.find("Avere  :        100,00"), std::string::npos) << line;
        EXPECT_NE(line.find("Bilanc.:          0,00"), std::string::npos) << line;
      }
    }
    EXPECT_TRUE(totals);
  }

  Rows expected(State s, bool stores) const {
    if (!stores) return reopens(s) ? kTyped : Rows{};
    return s == State::Changed ? kChanged : kTyped;
  }
};

TEST_P(GridConfirmKeys, StoreAndShowWhatTheKeyMeans) {
  const auto& [s, k] = GetParam();
  if (reopens(s.state)) storeFirst();
  reach(s);
  press(k);
  run();
  EXPECT_EQ(rowsOf("000001"), expected(s.state, k.stores));
  // On the blank row's account the confirm keys pass the account's check,
  // as F10 does: the row leaves the grid anyway.
  const char* shown = k.shown;
  if (shown) {
    EXPECT_TRUE(sawText(shown)) << shown;
  }
  for (const char* never : {"Errore nel documento", "non ancora disponibile", "Valore errato"}) {
    if (!shown || std::string(shown).find(never) == std::string::npos) {
      EXPECT_FALSE(sawText(never)) << never;
    }
  }
  if (k.answerNo) expectRowAsTyped(s.state);
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(Journal, GridConfirmKeys, ::testing::Combine(::testing::ValuesIn(kStates), ::testing::ValuesIn(kKeys)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

}  // namespace
}  // namespace kob::journal::test
