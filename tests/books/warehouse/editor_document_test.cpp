// The warehouse editor's document as a whole: Shift+F3 on a stored note
// asks, removes it and leaves the editor as with Esc (nothing of it shown
// again, nothing saved back); the transport form offers F3 only over
// transport data that exist; the frames of the header and transport forms
// stay whole on every line; the lot's heading only with lots managed; the
// payment code of the header gives the first due date, and follows the
// customer typed.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace kob::warehouse::test {
namespace {

using EditorDocument = EditorFixture;

// Yes: the note goes and the editor closes; No: the note stays and the
// grid goes on until it is left.
TEST_F(EditorDocument, DeletedNoteClosesTheEditor) {
  for (bool yesToDelete : {false, true}) {
    SCOPED_TRACE(yesToDelete);
    if (magRows("S ", "000001", day(4, 8)).empty()) twoArticleNote();
    ASSERT_EQ(magRows("S ", "000001", day(4, 8)).size(), 4u);
    ASSERT_EQ(liveCount("trs"), 1u);
    backend->snapshots.clear();
    reopen("S ", "000001", day(4, 8));
    backend->key(key::kShiftF3);
    if (yesToDelete)
      backend->keys({key::kLeft, key::kEnter});
    else
      backend->keys({key::kEnter, key::kEsc, key::kEsc});
    call("GSTMOVMAG");
    EXPECT_TRUE(sawText("Confermi la cancellazione del documento"));
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_FALSE(sawText("Data trasporto"));
    EXPECT_EQ(magRows("S ", "000001", day(4, 8)).empty(), yesToDelete);
    EXPECT_EQ(liveCount("trs"), yesToDelete ? 0u : 1u);
  }
  expectSoundBooks();
}

// F7 of the grid opens the transport form: F3 "Cancella dati trasporto"
// only for a note that has them; every line of the form keeps its right
// frame, the plate's too.
TEST_F(EditorDocument, TransportFormOffersDeletionOnlyOverStoredData) {
  twoArticleNote();
  for (const auto& [number, stored] : {std::pair{"000002", false}, std::pair{"000001", true}}) {
    SCOPED_TRACE(number);
    backend->snapshots.clear();
    if (stored)
      reopen("S ", number, day(4, 8));
    else
      header("S ", number, day(4, 8));
    backend->keys({key::kF7, key::kEsc, key::kEsc, key::kEsc});
    call("GSTMOVMAG");
    bool shown = false;
    for (const Screen& s : backend->snapshots) {
      const int date = lineOf(s, "Data trasporto");
      const int plate = lineOf(s, "Targa veicolo");
      if (date < 0 || plate < 0) continue;
      shown = true;
      // The frame's sides: the first box glyph left of the labels, then
      // the next one to their right.
      int left = columnOf(s, date, "Data trasporto");
      while (left > 0 && s.glyphAt(date, left) < 0x2500) --left;
      int right = left + 1;
      while (right < s.cols() && s.glyphAt(date, right) < 0x2500) ++right;
      ASSERT_LT(right, s.cols());
      for (int r = date; r <= plate; ++r) EXPECT_EQ(s.glyphAt(r, right), s.glyphAt(date, right)) << s.dumpText();
      // The key bar on the frame's bottom line.
      int bottom = plate + 1;
      while (bottom < s.rows() && s.glyphAt(bottom, left) == s.glyphAt(date, left)) ++bottom;
      const int f3 = columnOf(s, bottom, "F3", left);
      EXPECT_EQ(f3 >= 0 && f3 < right, stored) << s.dumpText();
    }
    EXPECT_TRUE(shown);
  }
}

// The header of a note: the destination's line keeps the right frame; the
// grid's heading names the lot only when lots are managed.
TEST_F(EditorDocument, HeaderFrameAndLotHeading) {
  for (bool lots : {false, true}) {
    SCOPED_TRACE(lots);
    backend->snapshots.clear();
    editDocument("S ", "000001", day(4, 8));
    declareJournalForm();
    rt.service<Variables>().setPublic("LLOTTI", yes(lots));
    backend->text("000001");
    backend->keys({key::kEnter, key::kF10, key::kEsc, key::kEsc});
    call("GSTMOVMAG");
    bool header = false, grid = false;
    for (const Screen& s : backend->snapshots) {
      const int customer = lineOf(s, "Cliente :");
      const int destination = lineOf(s, "S/Conto :");
      if (customer >= 0 && destination >= 0) {
        header = true;
        int frame = s.cols() - 1;
        while (frame > 0 && (s.glyphAt(customer, frame) == U' ' || s.glyphAt(customer, frame) < 0x2500)) --frame;
        EXPECT_EQ(s.glyphAt(destination, frame), s.glyphAt(customer, frame)) << s.dumpText();
      }
      const int heading = lineOf(s, "Prezzo un.");
      if (heading >= 0) {
        grid = true;
        EXPECT_EQ(columnOf(s, heading, "Lotto") >= 0, lots);
      }
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(grid);
  }
}

// The payment code typed in the header gives the first due date of its
// terms (code 005: one instalment at 30 days).
TEST_F(EditorDocument, PaymentCodeGivesTheFirstDueDate) {
  editDocument("S ", "000001", day(4, 8));
  declareJournalForm();
  backend->text("000001");
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // to the payment code
  backend->text("005");
  backend->keys({key::kEnter, key::kF10, key::kEsc, key::kEsc});
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Scadenza: 08/05/2026"));
  EXPECT_FALSE(sawText("non ancora disponibile"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// The customer typed, then changed: the payment code and its due date
// follow the customer now typed (000003 pays with code 005: 30 days); a
// stored note opened again keeps its code when the customer is passed over.
TEST_F(EditorDocument, PaymentCodeFollowsTheCustomerTyped) {
  appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000003")}, {"RAGSOC", txt("ROSSI SNC")},
                     {"AGGANC", txt("120101")}, {"TIPPAG", txt("005")}});
  editDocument("S ", "000001", day(4, 8), "");
  declareJournalForm();
  backend->text("000001");  // the field full: on to the next
  backend->key(key::kUp);
  backend->text("000003");
  backend->key(key::kF10);
  typeArticle("ART1", "1");
  backend->keys({key::kF10, key::kF10});
  call("GSTMOVMAG");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Cod.Pag.: 001")) << "the first customer's";
  EXPECT_TRUE(sawText("Scadenza: 08/05/2026"));
  dbf::WorkArea& m = area("mag");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(4, 8).dtos() + "S 000001"), true, false));
  EXPECT_EQ(m.text("CODICE"), "000003");
  EXPECT_EQ(m.text("CODPAG"), "005");
  EXPECT_EQ(m.date("DSCADE"), day(5, 8));

  // Opened again, 000003 given a new code: the note keeps its own.
  ASSERT_TRUE(m.lockRecord(m.recno(), false));
  m.put("CODPAG", txt("001"));
  ASSERT_TRUE(m.commit());
  m.unlock(0);
  backend->snapshots.clear();
  editDocument("S ", "000001", day(4, 8), "000003");
  declareJournalForm();
  backend->key(key::kEnter);
  backend->keys({key::kF10, key::kEsc, key::kEsc});
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Cod.Pag.: 001"));
  EXPECT_FALSE(sawText("Cod.Pag.: 005"));
}

}  // namespace
}  // namespace kob::warehouse::test
