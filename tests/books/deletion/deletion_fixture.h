// A company folder for the deletion's tests: the payments' fixture with the
// deletion registered, the editor's variables of a stored document, sales
// saved through the invoice save, entries of the e-invoice register and
// the folder their files go back to.
#pragma once

#include <optional>
#include <string>

#include "books/deletion/deletion_module.h"
#include "books/einvoice/stored_memo.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "tests/books/payments/payments_fixture.h"

namespace kob::deletion::test {

class DeletionTest : public payments::test::PaymentsTest {
 protected:
  DeletionTest() { registerDeletion(rt); }

  // The editor's variables of a stored document, as the editor opens it.
  void editing(const std::string& type, const std::string& number, Date date, const char* cls) {
    newDocument(padRight(type, 2), number, date);
    rt.service<Variables>().setPublic("MCLASDOC", txt(cls));
    rt.service<Variables>().setPublic("MDOCGELATO", yes(false));
  }
  // Whether the deletion leaves the grid: DELMVPN answers false to the grid
  // and leaves it with two queued Esc, taken off here.
  bool remove() {
    select("mov");
    EXPECT_FALSE(call("DELMVPN").asLogical()) << "the grid must neither empty its rows nor ask about them";
    KeyQueue& queue = rt.service<Console>().queue();
    int escapes = 0;
    while (const std::optional<KeyEvent> ev = queue.poll()) escapes += ev->code == key::kEsc ? 1 : 100;
    EXPECT_TRUE(escapes == 0 || escapes == 2) << "queued keys: " << escapes;
    return escapes == 2;
  }
  std::string sale(double taxable, Date date) {
    EXPECT_TRUE(saveNew(header('V', "V", "", date), {line("800101", taxable, " 22", taxable * 0.22)}).ok());
    return lastNumber;
  }
  // A register entry of an issued invoice (kind "V") or a received one ("A").
  void issued(const std::string& number, const std::string& file, const std::string& receipt,
              const std::string& kind = "V") {
    data::Document doc;
    doc.append("fel", {{"TIPO", txt(kind)}, {"PROTINV", txt("00001")}, {"CAUS", txt(kind + " ")}, {"NDOC", txt(number)},
                       {"NOMEFILE", txt(file)}, {"FILEXML", txt(einvoice::StoredMemo::compress("<fattura/>"))},
                       {"RICINV", txt(receipt)}});
    ASSERT_TRUE(data::DocumentWriter(rt).write(doc).ok());
  }
  size_t registerEntries() {
    dbf::WorkArea& f = area("fel");
    size_t n = 0;
    for (f.goTop(); !f.eof(); f.skip(1)) ++n;
    return n;
  }
  std::string salesFolder() { return dir + "/ftel/001/vendite/"; }
};

}  // namespace kob::deletion::test
