// Shift+F3 in the grid of "Prima Nota" on a stored document, typed as a
// user types it: one question, the document gone, the editor closed as
// with Esc (no question about the emptied grid, nothing saved again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/deletion/deletion_module.h"
#include "tests/books/journal/prima_nota_fixture.h"

namespace kob::journal::test {
namespace {

class PrimaNotaDeletion : public PrimaNota {
 protected:
  PrimaNotaDeletion() { deletion::registerDeletion(rt); }
  // How many of the screens seen while the program waited showed `text`.
  int screensWith(const std::string& text) const {
    int n = 0;
    for (const Screen& s : backend->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find(text) != std::string::npos) {
          ++n;
          break;
        }
    return n;
  }
};

TEST_F(PrimaNotaDeletion, ShiftF3AndYesRemovesTheDocumentAndLeavesTheEditor) {
  openDocument("", "15032026");
  accountRow("100104", "D", "100", "INCASSO");
  accountRow("160201", nullptr, "", "VERSAMENTO");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  ASSERT_EQ(rowsOf("000001").size(), 2u);
  expectSoundBooks();

  backend->clearScript();
  backend->snapshots.clear();
  openDocument("1", "15032026");
  backend->key(key::kShiftF3);
  backend->text("S");
  backend->key(key::kEsc);  // the document form, after the grid was left
  run();
  EXPECT_EQ(screensWith("Confermi la cancellazione del documento"), 1);
  EXPECT_FALSE(sawText("Confermi la cancellazione?"));
  EXPECT_FALSE(sawText("Confermi l'abbandono"));
  EXPECT_FALSE(sawText("non memorizzato"));
  EXPECT_FALSE(sawText("cancellato"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(rowsOf("000001").empty());
  expectSoundBooks();
}

// Answered No, nothing is removed and the grid goes on: F10 saves the
// document as it stands.
TEST_F(PrimaNotaDeletion, ShiftF3AndNoKeepsTheDocumentAndTheGrid) {
  openDocument("", "15032026");
  accountRow("100104", "D", "100", "INCASSO");
  accountRow("160201", nullptr, "", "VERSAMENTO");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  backend->clearScript();
  openDocument("1", "15032026");
  backend->key(key::kShiftF3);
  backend->text("N");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A G 100104 100.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::journal::test
