// The lot check of the "Controlli" menu driven as a person does: the form
// "ctrllot" filled, the device chosen, the print read back from its PDF
// (qpdf, pdftotext): rows per article and lot with the running stock, the
// totals per lot and per article, rows of deposit types left out, the
// article and warehouse limits, and the message when nothing qualifies.
#include <gtest/gtest.h>

#include <regex>

#include "books/warehouse/warehouse_documents.h"
#include "platform/console/keys.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::warehouse::test {
namespace {

class LotCheckPrint : public TransformTest {
 protected:
  LotCheckPrint() {
    registerWarehouseDocuments(rt);
    preparePrints();
    companySetting("000", "AZIENDA DIMOSTRATIVA", "");
    companySetting("998", "02", "S");
    // ART001: lot L1 loaded 10, out 4 by a note and 1 by an invoice, in
    // warehouse 01; lot L2 loaded 6 in warehouse 02. ART002: lot L9 on a
    // deposit (not in stock), lot L5 loaded 3.
    row("CI", "000001", day(1, 10), "C", "I", "ART001", 10, "L1", "01");
    row("S ", "000001", day(1, 11), "S", "J", "ART001", 4, "L1", "01", true);
    row("V ", "000005", day(1, 20), "V", "J", "ART001", 1, "L1", "01");
    row("CI", "000002", day(1, 12), "C", "I", "ART001", 6, "L2", "02");
    row("CD", "000001", day(1, 12), "C", "I", "ART002", 6, "L9", "01");
    row("CI", "000003", day(1, 13), "C", "I", "ART002", 3, "L5", "01");
    lot("ART001", "L1", day(12, 31));
    lot("ART001", "L2", day(6, 30));
    lot("ART002", "L5", day(9, 30));
    areas().closeAll();
  }
  void row(const std::string& type, const std::string& number, Date date, const std::string& cls,
           const std::string& letter, const std::string& article, double quantity, const std::string& lotCode,
           const std::string& warehouse, bool note = false) {
    appendAsIs("mag", {{"DATA", Value::date(date)}, {"CAUS", txt(type)}, {"NDOC", txt(number)}, {"CDOC", txt(cls)},
                       {"RIGA", txt(letter)}, {"CONTIP", txt("M")}, {"CODICE", txt(article)}, {"QUANT", num(quantity)},
                       {"CODLOT", txt(lotCode)}, {"NMAGAZ", txt(warehouse)},
                       {"CAUSB", txt(note ? type : "")}, {"NDOCB", txt(note ? number : "")},
                       {"DATAB", Value::date(note ? date : Date())}});
  }
  void lot(const std::string& article, const std::string& code, Date expiry) {
    appendAsIs("lot", {{"CODART", txt(article)}, {"CODLOT", txt(code)}, {"SCADENZA", Value::date(expiry)}});
  }
  // One pass of the form: the recompute flag and the article (a full field
  // moves on), the warehouse, F10; the device list answered with "Crea
  // PDF" when a print follows.
  void pass(const std::string& recompute, const std::string& article, const std::string& warehouse, bool prints) {
    backend->text(recompute);
    if (article.empty()) backend->key(key::kEnter);
    else backend->text(article);  // six characters: the field is full
    if (!warehouse.empty()) backend->text(warehouse);
    backend->key(key::kF10);
    if (prints) {
      backend->keys({key::kDown, key::kEnter});
      backend->pause(1000);  // the print's polls of the keyboard find no key
    } else {
      backend->key(key::kEnter);  // the message
    }
  }
  // The text of every PDF the passes wrote, in the order they were written,
  // each checked by qpdf.
  std::vector<std::string> printed() {
    std::vector<std::string> files = filesLike("_tmp_ctrllot", ".pdf");
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    std::vector<std::string> out;
    for (const std::string& f : files) {
      int status = -1;
      const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", f}, status);
      EXPECT_EQ(status, 0) << check;
      out.push_back(kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", f, "-"}, status));
      EXPECT_EQ(status, 0);
    }
    return out;
  }
  static bool has(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
  }
};

TEST_F(LotCheckPrint, RowsPerLotWithRunningStockAndTotalsThroughTheMenu) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  pass("S", "", "", true);        // every article, recomputed first
  pass("N", "", "02", true);      // warehouse 02 only
  pass("N", "ART002", "02", false);  // nothing there
  backend->key(key::kEsc);
  call("M_PRG136");
  EXPECT_TRUE(sawText("Non trovati movimenti per le selezioni effettuate"));
  const std::vector<std::string> texts = printed();
  ASSERT_EQ(texts.size(), 2u);
  const std::string& all = texts[0];
  SCOPED_TRACE(all);
  EXPECT_TRUE(has(all, "QUADRATURA LOTTI"));
  EXPECT_TRUE(has(all, "Articolo: ART001 VITI"));
  EXPECT_TRUE(has(all, "Lotto: L1 +Scadenza: 31/12/2026"));
  // Date, document (the note's own), in, out, running stock of the lot.
  EXPECT_TRUE(has(all, "10/01/2026 +CI 000001 +10,00 +10,00"));
  EXPECT_TRUE(has(all, "11/01/2026 +S +000001 +4,00 +6,00"));
  EXPECT_TRUE(has(all, "20/01/2026 +V +000005 +1,00 +5,00"));
  EXPECT_TRUE(has(all, "Totale lotto L1 +10,00 +5,00 +5,00"));
  EXPECT_TRUE(has(all, "Lotto: L2 +Scadenza: 30/06/2026"));
  EXPECT_TRUE(has(all, "Totale lotto L2 +6,00 +6,00"));
  EXPECT_TRUE(has(all, "Totale articolo ART001 +16,00 +5,00 +11,00"));
  EXPECT_TRUE(has(all, "Totale lotto L5 +3,00 +3,00"));
  EXPECT_TRUE(has(all, "Totale articolo ART002 +3,00 +3,00"));
  EXPECT_FALSE(has(all, "L9"));
  const std::string& second = texts[1];
  EXPECT_TRUE(has(second, "Totale lotto L2 +6,00 +6,00")) << second;
  EXPECT_FALSE(has(second, "L1|ART002")) << second;
  // The recompute left the lots' stock as the print totals it.
  openAll();
  dbf::WorkArea& l = area("lot");
  l.setOrder(1);
  std::vector<std::string> lots;
  for (l.goTop(); !l.eof(); l.skip(1)) lots.push_back(trimmed(l.text("CODLOT")) + " " + money(l.number("QUANT")));
  EXPECT_EQ(lots, (std::vector<std::string>{"L1 5.00", "L2 6.00", "L5 3.00"}));
}

TEST_F(LotCheckPrint, CompanyWithoutLotsIsTold) {
  openAll();
  companySetting("998", "02", "N");
  areas().closeAll();
  backend->key(key::kEsc);
  call("M_PRG136");
  EXPECT_TRUE(sawText("Non è prevista la gestione dei lotti per"));
  EXPECT_TRUE(filesLike("_tmp_ctrllot", ".pdf").empty());
}

}  // namespace
}  // namespace kob::warehouse::test
