// A company folder for the warehouse's tests: the journal's fixture with the
// warehouse's functions registered, the warehouse tables open, and helpers
// that write rows of `mag` and lots as they stand.
#pragma once

#include <string>

#include "books/warehouse/mag_edit.h"
#include "books/warehouse/warehouse_module.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::warehouse::test {

// One row of `mag` as a test writes it.
struct MagRow {
  std::string type, number;
  Date date;
  char letter = 'I';
  std::string kind = "M", code;
  double quantity = 0;
  std::string lot;
  double debit = 0, credit = 0;
  std::string noteType, noteNumber;
  Date noteDate;
};

class WarehouseTest : public journal::test::JournalTest {
 protected:
  WarehouseTest() { registerWarehouse(rt); }

  void openWarehouse() {
    // One call opens every table these tests touch, including tmag and tmov, which the editor
    // helpers work on. Constructing the fixture opens nothing, so a test or its SetUp must call
    // this before any helper that reads `area`.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7""art\xA7""ana\xA7lot\xA7trs\xA7""cam\xA7*tmag\xA7*tmov\xA7mov\xA7mag")}));
  }

  // The class of a type as the code table gives it.
  static std::string classOf(const std::string& type) {
    // Types are two characters, padded with a space where needed ("S ", not "S"). Any type not in
    // this table counts as class "P"; for example "OF" gives "Q" and "XX" gives "P".
    static const std::pair<const char*, const char*> classes[] = {
        {"S ", "S"}, {"SD", "S"}, {"CD", "C"}, {"CI", "C"}, {"RI", "I"}, {"OC", "O"}, {"OF", "Q"}, {"V ", "V"}, {"A ", "A"}};
    for (auto [t, c] : classes)
      if (type == t) return c;
    return "P";
  }

  // Every field is written, so a row without a note gets empty CAUSB/NDOCB and an empty DATAB.
  // CDOC is derived from the type through classOf rather than given by the test. The return value
  // is whatever appendAsIs returns.
  uint32_t addMag(const MagRow& r) {
    return appendAsIs("mag", {{"CAUS", txt(r.type)},
                              {"NDOC", txt(r.number)},
                              {"DATA", Value::date(r.date)},
                              {"CDOC", txt(classOf(r.type))},
                              {"RIGA", txt(std::string(1, r.letter))},
                              {"CONTIP", txt(r.kind)},
                              {"CODICE", txt(r.code)},
                              {"QUANT", num(r.quantity)},
                              {"CODLOT", txt(r.lot)},
                              {"DARE", num(r.debit)},
                              {"AVERE", num(r.credit)},
                              {"CAUSB", txt(r.noteType)},
                              {"NDOCB", txt(r.noteNumber)},
                              {"DATAB", Value::date(r.noteDate)}});
  }
  // The quantity defaults to 0, so a lot added without one holds no stock.
  uint32_t addLot(const std::string& article, const std::string& lot, Date expiry, double quantity = 0) {
    return appendAsIs("lot", {{"CODART", txt(article)}, {"CODLOT", txt(lot)}, {"SCADENZA", Value::date(expiry)},
                              {"QUANT", num(quantity)}});
  }
  // Calls a registered function and reads its result as a number.
  double number(const char* fn, std::vector<Value> args) { return call(fn, std::move(args)).asNumber(); }

  // The editor's variables for a document of `type` (a new one unless it
  // is stored), with its party.
  void editDocument(const std::string& type, const std::string& number, Date date, const std::string& party = "000001") {
    // MCLASDOC is derived from `type` through classOf, so the class the editor sees always matches
    // the type. The remaining variables are reset to the values of a fresh, unduplicated document
    // with no transport data.
    Variables& v = rt.service<Variables>();
    v.setPublic("MTDOC", txt(type));
    v.setPublic("MNDOC", txt(number));
    v.setPublic("MDATA", Value::date(date));
    v.setPublic("MCLASDOC", txt(classOf(type)));
    v.setPublic("MSTRREC", txt(""));
    v.setPublic("ACCESSNUM", txt(" "));
    v.setPublic("EDIREC", num(0));
    v.setPublic("MDUPLICA", yes(false));
    v.setPublic("MDOCGELATO", yes(false));
    v.setPublic("LDATITRASP", yes(false));
    v.setPublic("MTOTFT", num(0));
    v.setPublic("MCODICE", txt(party));
    v.setPublic("CNUMFAT", txt(""));
    v.setPublic("MDESCR", txt(""));
  }
  // Loads a stored document as the editor does (READFATTMAG).
  void reload(const std::string& type, const std::string& number, Date date) {
    editDocument(type, number, date);
    // The document's variables are set first, and the test stops if READFATTMAG reports failure.
    ASSERT_TRUE(ok("READFATTMAG"));
  }
  void fillGoods(const std::vector<MagEditRow>& rows) {
    dbf::WorkArea& t = area("tmag");
    // The table is emptied first, so the goods given here replace any rows left by an earlier call
    // rather than adding to them.
    t.zap();
    for (const MagEditRow& r : rows) appendMagEditRow(t, r);
    t.commit();
  }
  static MagEditRow article(const std::string& code, double quantity, double amount, const std::string& vat = " 22",
                            double vatAmount = 0, const std::string& lot = "") {
    MagEditRow r;
    r.kind = "M";
    r.code = code;
    r.quantity = quantity;
    r.amount = amount;
    // A zero quantity gives price 0 instead of a division by zero; article("ART2", 2, 20) gets
    // price 10.
    r.price = quantity ? amount / quantity : 0;
    r.vatCode = vat;
    r.vat = vatAmount;
    r.lot = lot;
    return r;
  }
  // The live rows of `mag` of one document in order 1, as
  // "letter kind code quantity debit credit".
  std::vector<std::string> magRows(const std::string& type, const std::string& number, Date date) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mag");
    const int saved = m.order();
    m.setOrder(1);
    // The key is the date as dtos renders it, followed by type and number, matching the layout
    // that order 1 is searched with here.
    const std::string key = date.dtos() + type + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      // The scan stops at the first row whose rebuilt key differs, so rows of other documents that
      // follow are never returned.
      if (m.date("DATA").dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      out.push_back(m.text("RIGA") + " " + trimmed(m.text("CONTIP")) + " " + trimmed(m.text("CODICE")) + " " +
                    money(m.number("QUANT")) + " " + money(m.number("DARE")) + " " + money(m.number("AVERE")));
    }
    // The previous order is restored, so callers that rely on another order are not disturbed.
    m.setOrder(saved);
    return out;
  }
  // Same scan as magRows, but it returns record numbers instead of text.
  std::vector<uint32_t> magRecords(const std::string& type, const std::string& number, Date date) {
    std::vector<uint32_t> out;
    dbf::WorkArea& m = area("mag");
    const int saved = m.order();
    m.setOrder(1);
    const std::string key = date.dtos() + type + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      if (m.date("DATA").dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      out.push_back(m.recno());
    }
    m.setOrder(saved);
    return out;
  }
  // Counts the rows not flagged deleted, walking under order 0. The order in use before the call
  // is restored afterwards.
  uint32_t liveCount(const char* alias) {
    dbf::WorkArea& a = area(alias);
    uint32_t n = 0;
    const int saved = a.order();
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1))
      if (!a.deleted()) ++n;
    a.setOrder(saved);
    return n;
  }
};

}  // namespace kob::warehouse::test
