// The year-end's tests: a data root with the company "az.001" in 2025 and
// 2026, the pilot code table and chart in both, the trial balance and the
// journal's functions registered; helpers that write journal rows as they
// stand, freeze every month, read documents and account totals back, and
// run the checker of the books over either year.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "books/balance/balance_module.h"
#include "books/common/book_check.h"
#include "books/common/book_data.h"
#include "books/company/pilot/pilot_source.h"
#include "books/yearend/adjusting.h"
#include "books/yearend/closing.h"
#include "books/yearend/opening.h"
#include "books/yearend/yearend_module.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::yearend::test {

class YearEndTest : public journal::test::JournalTest {
 protected:
  YearEndTest() {
    balance::registerBalance(rt);
    registerYearEnd(rt);
    root = dir + "/dati";
    for (int y : {2025, 2026}) {
      std::filesystem::create_directories(folder(y));
      enter(y);
      writeCodes();
      writeChart();
    }
    enter(2025);
  }

  std::string folder(int year) const { return root + "/" + std::to_string(year) + "/az.001"; }
  // Works in `year`: its folder current, CODAN set, every table closed.
  void enter(int year) {
    areas().closeAll();
    rt.settings().defaultPath = folder(year);
    rt.service<Variables>().setPublic("CODAN", txt(std::to_string(year)));
    current = year;
  }
  void openAll() { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7prg")})); }

  void writeChart() {
    std::string problem;
    company::PilotRows rows = company::PilotSource::parse(company::shippedPilotChart(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    dbf::WorkArea* p = areas().current();
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      p->append(false);
      for (const char* f : {"CODICE", "DENOMI", "TIPO"}) p->put(p->fieldPos(f) - 1, txt(rows.value(r, f)));
    }
    p->commit();
    areas().closeAll();
  }

  Date at(int month, int d) const { return Date::fromYmd(current, month, d); }

  // One journal row as it stands.
  void row(Date d, const char* type, const char* cls, const char* number, const char* letter, const char* kind,
           const char* code, double debit, double credit, const char* vat = "", Date refDate = Date(),
           const char* refType = "", const char* refNumber = "") {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt(type)},
                                 {"CDOC", txt(cls)},
                                 {"NDOC", txt(number)},
                                 {"RIGA", txt(letter)},
                                 {"CONTIP", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"DARE", num(debit)},
                                 {"AVERE", num(credit)},
                                 {"ALIQUO", txt(vat)},
                                 {"DDOCUM", Value::date(refDate)},
                                 {"CDOCUM", txt(refType)},
                                 {"NDOCUM", txt(refNumber)}}),
              0u);
  }
  // A VAT row "I" of a purchase: its account, taxable amount, VAT code and VAT.
  void vatRow(Date d, const char* number, const char* code, double taxable, const char* vatCode, double vat) {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt("A ")},
                                 {"CDOC", txt("A")},
                                 {"NDOC", txt(number)},
                                 {"RIGA", txt("I")},
                                 {"CONTIP", txt("G")},
                                 {"CODICE", txt(code)},
                                 {"DARE", num(taxable)},
                                 {"ALIQUO", txt(vatCode)},
                                 {"IVA", num(vat)}}),
              0u);
  }
  void party(const char* kind, const char* code, const char* control) {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt(kind)}, {"CODICE", txt(code)}, {"RAGSOC", txt(std::string("PARTE ") + code)},
                                 {"AGGANC", txt(control)}}),
              0u);
  }
  void setCode(const char* tipo, const char* code, const std::string& descr) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    if (!t.seek(txt(std::string(tipo) + code), false, false) || !t.found()) {
      ASSERT_TRUE(t.append(false));
      t.put(t.fieldPos("TIPO") - 1, txt(tipo));
      t.put(t.fieldPos("CODICE") - 1, txt(code));
    } else {
      ASSERT_TRUE(t.lockRecord(t.recno(), false));
    }
    t.put(t.fieldPos("DESCR") - 1, txt(descr));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }
  // Every month frozen through the freeze itself.
  void freezeAll() {
    openAll();
    setCode("G", "000", "NNNNNNNNNNNN");
    for (int m = 1; m <= 12; ++m) {
      select("prg");
      ASSERT_TRUE(ok("CONGELA", {txt(zeroPadded(m, 2)), yes(false)})) << m;
    }
    setCode("G", "000", "SSSSSSSSSSSS");
    areas().closeAll();
  }

  // The fixture year 2025: capital paid in cash, a sale of 1,220.00 paid
  // 500.00, a second sale wholly paid, a purchase of 610.00, a large cost
  // paid from the cash so that the assets end in credit (a net-credit asset
  // group), the customer's advance beyond its invoice (credit excess).
  void fixtureYear() {
    openAll();
    party("C", "000001", "120101");
    party("C", "000003", "120101");
    party("F", "000002", "320101");
    row(at(1, 2), "P ", "P", "000001", "A", "G", "160201", 10000, 0);
    row(at(1, 2), "P ", "P", "000001", "R", "G", "200101", 0, 10000);
    row(at(3, 10), "V ", "V", "000001", "A", "C", "000001", 1220, 0);
    row(at(3, 10), "V ", "V", "000001", "J", "G", "500101", 0, 1000, "22 ");
    row(at(3, 10), "V ", "V", "000001", "J", "G", "360101", 0, 220);
    row(at(3, 12), "V ", "V", "000002", "A", "C", "000003", 122, 0);
    row(at(3, 12), "V ", "V", "000002", "J", "G", "500101", 0, 100, "22 ");
    row(at(3, 12), "V ", "V", "000002", "J", "G", "360101", 0, 22);
    row(at(4, 10), "P ", "P", "000002", "A", "G", "160201", 500, 0);
    row(at(4, 10), "P ", "P", "000002", "R", "C", "000001", 0, 500, "", at(3, 10), "V ", "000001");
    row(at(4, 11), "P ", "P", "000003", "A", "G", "160201", 200, 0);
    row(at(4, 11), "P ", "P", "000003", "R", "C", "000003", 0, 122, "", at(3, 12), "V ", "000002");
    row(at(4, 11), "P ", "P", "000003", "R", "C", "000003", 0, 78);  // an advance beyond the invoice
    row(at(5, 5), "A ", "A", "000001", "A", "F", "000002", 0, 610);
    row(at(5, 5), "A ", "A", "000001", "I", "G", "600101", 500, 0);
    row(at(5, 5), "A ", "A", "000001", "I", "G", "140101", 110, 0);
    row(at(6, 1), "P ", "P", "000004", "A", "G", "600101", 20000, 0);
    row(at(6, 1), "P ", "P", "000004", "R", "G", "160201", 0, 20000);
    areas().closeAll();
  }

  // The live rows of a document as "letter kind code debit credit".
  std::vector<std::string> document(const char* type, const char* number, Date date) {
    openAll();
    std::vector<std::string> out = stored(type, number, date);
    areas().closeAll();
    return out;
  }
  books::BookData data(int year) {
    books::BookData d;
    std::string problem;
    files::FileSystem fs;
    EXPECT_TRUE(d.read(fs, folder(year), "001", problem)) << problem;
    return d;
  }
  // Per document (date type number) the counted debit less credit, in cents.
  std::map<std::string, int64_t> documentSums(const books::BookData& d) {
    std::map<std::string, int64_t> out;
    for (const books::BookRow& r : d.rows)
      if (!common::outsideTotals(r.letter)) out[r.date.dtos() + r.type + r.number] += r.debit.count() - r.credit.count();
    return out;
  }
  // Per account (kind + code) the counted debit less credit over the rows
  // of types in `types` (all when empty), in cents.
  std::map<std::string, int64_t> accountSums(const books::BookData& d, const std::vector<std::string>& types = {}) {
    std::map<std::string, int64_t> out;
    for (const books::BookRow& r : d.rows) {
      if (common::outsideTotals(r.letter)) continue;
      if (!types.empty() && std::find(types.begin(), types.end(), r.type) == types.end()) continue;
      out[common::fieldText(r.kind) + r.code] += r.debit.count() - r.credit.count();
    }
    return out;
  }
  void expectClean(int year) {
    files::FileSystem fs;
    books::BookReport r = books::BookCheck::run(fs, folder(year), "001", year);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    for (const std::string& v : r.violations) ADD_FAILURE() << year << ": " << v;
  }
  std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static common::Confirm answer(bool yes) {
    return [yes](const std::string&) { return yes; };
  }
  common::Outcome adjustResult() { return Adjusting(rt, at(12, 31), answer(true)).result(); }
  common::Outcome close() {
    return Closing(rt, false).run([this](const std::string& box, bool) {
      shownBox = box;
      return goOnAtTotals;
    });
  }

  // The fixture year with its result, frozen and closed; then 2026 entered.
  void closedYear() {
    fixtureYear();
    ASSERT_TRUE(adjustResult().ok());
    freezeAll();
    ASSERT_TRUE(close().ok());
    enter(2026);
  }

  std::string root;
  int current = 2025;
  std::string shownBox;
  bool goOnAtTotals = true;  // the answer at the closing's totals box
};

}  // namespace kob::yearend::test
