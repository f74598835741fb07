// The warehouse editor as a person drives it: the header forms, the grid
// and the transport form of the resource file, a customer and a supplier,
// two articles with their VAT codes, and helpers that type a row of the
// grid and read what a snapshot of the screen showed.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {

class EditorFixture : public WarehouseTest {
 protected:
  EditorFixture() {
    for (const char* form : {"ricmmve", "ricmmaq", "rigmmag", "dtraspo"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "A"}, {"220101", "FORNITORI", "P"}});
    openWarehouse();
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("BIANCHI SPA")}, {"AGGANC", txt("120101")}});
    appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000002")}, {"RAGSOC", txt("VERDI SRL")}, {"AGGANC", txt("220101")}});
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI")}, {"CPARTV", txt("800101")}, {"LISTINO", num(2.5)},
                       {"ALIQUO", txt(" 22")}});
    appendAsIs("art", {{"CODICE", txt("ART2")}, {"DENOMI", txt("BULLONI")}, {"CPARTV", txt("800101")}, {"LISTINO", num(4)},
                       {"ALIQUO", txt(" 10")}});
  }
  // The values the "Prima Nota" form keeps for the editors it calls.
  void declareJournalForm() {
    Variables& v = rt.service<Variables>();
    for (const char* name : {"MEXCLIFOR", "MCAUSPN", "MAGENTE", "LASTSCONTO", "MPDF"}) v.setPublic(name, txt("      "));
    v.setPublic("MCPARTE", txt("       "));
    v.setPublic("MTIPCAUSPN", txt(" "));
    v.setPublic("MPAGATO", yes(false));
    v.setPublic("LLOTTI", yes(false));
    v.setPublic("DOCMAG", txt("S"));
    v.setPublic("LESISTEMAG", yes(false));
    v.setPublic("MMAGANUM", txt("01"));
    v.setPublic("MAGA", yes(true));
  }
  // One article row of the grid: kind, code, Enter over the VAT code the
  // article proposes, quantity; then Enter over the price, the amount and
  // the VAT.
  void typeArticle(const std::string& code, const std::string& quantity) {
    typeArticleUpToPrice(code, quantity);
    backend->keys({key::kEnter, key::kEnter, key::kEnter});
  }
  // Kind, code, the proposed VAT code and the quantity: the cursor on the
  // price.
  void typeArticleUpToPrice(const std::string& code, const std::string& quantity) {
    backend->text("M" + code);
    backend->keys({key::kEnter, key::kEnter});
    backend->text(quantity);
    backend->key(key::kEnter);
  }
  // The header of a note or order of the customer, or of a receipt of the
  // supplier, confirmed with F10: the grid follows.
  void header(const std::string& type, const std::string& number, Date date, const std::string& cls = "") {
    editDocument(type, number, date);
    if (!cls.empty()) rt.service<Variables>().setPublic("MCLASDOC", txt(cls));
    declareJournalForm();
    backend->text((cls.empty() ? classOf(type) : cls) == "C" ? "000002" : "000001");
    backend->keys({key::kEnter, key::kF10});
  }
  // The delivery note of two articles saved through the screens.
  void twoArticleNote() {
    header("S ", "000001", day(4, 8));
    typeArticle("ART1", "10");
    typeArticle("ART2", "5");
    backend->key(key::kF10);
    backend->key(key::kF10);  // the transport data as proposed
    call("GSTMOVMAG");
  }
  // The stored document opened again: its header as stored, then the grid.
  void reopen(const std::string& type, const std::string& number, Date date) {
    editDocument(type, number, date);
    declareJournalForm();
    backend->key(key::kF10);
  }

  // The goods rows of a stored document as "code quantity amount VAT-code VAT".
  std::vector<std::string> goodsWithVat(const std::string& type, const std::string& number, Date date) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mag");
    const int saved = m.order();
    m.setOrder(1);
    const std::string key = date.dtos() + type + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      if (m.date("DATA").dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      if (m.text("RIGA") != "I" && m.text("RIGA") != "J") continue;
      out.push_back(trimmed(m.text("CODICE")) + " " + money(m.number("QUANT")) + " " +
                    money(m.number("DARE") + m.number("AVERE")) + " " + trimmed(m.text("ALIQUO")) + " " +
                    money(m.number("IVA")));
    }
    m.setOrder(saved);
    return out;
  }

  // The column of ASCII `text` on line `row` from column `from`; -1 when
  // it is not there.
  static int columnOf(const Screen& s, int row, const std::string& text, int from = 0) {
    for (int c = std::max(from, 0); c + static_cast<int>(text.size()) <= s.cols(); ++c) {
      bool same = true;
      for (size_t i = 0; i < text.size() && same; ++i)
        same = s.glyphAt(row, c + static_cast<int>(i)) == static_cast<char32_t>(static_cast<unsigned char>(text[i]));
      if (same) return c;
    }
    return -1;
  }
  // The line of the snapshot that holds `text`; -1 when none.
  static int lineOf(const Screen& s, const std::string& text) {
    for (int r = 0; r < s.rows(); ++r)
      if (columnOf(s, r, text) >= 0) return r;
    return -1;
  }
  // The attribute of the first character of `text` on the first line of
  // the snapshot that holds `rowMark` and `text` after it; -1 when none.
  static int attrOf(const Screen& s, const std::string& rowMark, const std::string& text) {
    for (int r = 0; r < s.rows(); ++r) {
      const int mark = columnOf(s, r, rowMark);
      if (mark < 0) continue;
      const int at = columnOf(s, r, text, mark + static_cast<int>(rowMark.size()));
      if (at >= 0) return s.attrAt(r, at);
    }
    return -1;
  }
};

}  // namespace kob::warehouse::test
