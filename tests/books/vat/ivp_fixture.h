// The fixture of the settlement communication's tests: a company folder
// with the pilot company's codes, the company's identifiers (a company, not
// a natural person, VAT number 01234567897, its representative) and the
// accounting office's fiscal code; a final settlement run through
// IVPGENERA with the figures of a settlement in hand; the stored records of
// `liq` read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/vat/vat_accumulator.h"
#include "books/vat/vat_module.h"
#include "tests/books/vat/vat_rows.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::vat::test {

inline constexpr const char* kVat = "01234567897";

class IvpTest : public journal::test::JournalTest {
 protected:
  IvpTest() {
    registerVat(rt);
    setCode("A100", "", "N");
    setCode("A002", kVat, "01234567897");
    setCode("A055", "RSSMRA70A01H501S", "");
    setOffice("BNCLGU60B02F205D");
  }

  // A company setting or code (TIPO + CODICE), written or replaced.
  void setCode(const std::string& key, const std::string& descr, const std::string& filler) {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea* t = areas().current();
    t->setOrder(1);
    if (!(t->seek(txt(key), false, false) && t->found())) {
      ASSERT_TRUE(t->append(false));
      t->put(t->fieldPos("TIPO") - 1, txt(key.substr(0, 1)));
      t->put(t->fieldPos("CODICE") - 1, txt(key.substr(1)));
    } else {
      ASSERT_TRUE(t->lockRecord(t->recno(), true));
    }
    t->put(t->fieldPos("DESCR") - 1, txt(descr));
    t->put(t->fieldPos("FILLER") - 1, txt(filler));
    ASSERT_TRUE(t->commit());
    areas().closeAll();
  }
  // The accounting office's one record.
  void setOffice(const std::string& fiscalCode) {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("studio")}));
    dbf::WorkArea& s = area("studio");
    if (s.goTop() && !s.eof()) {
      ASSERT_TRUE(s.lockRecord(s.recno(), true));
      s.put(s.fieldPos("CODFIS") - 1, txt(fiscalCode));
      ASSERT_TRUE(s.commit());
    } else {
      ASSERT_NE(appendAsIs("studio", {{"CODFIS", txt(fiscalCode)}}), 0u);
    }
    areas().closeAll();
  }

  struct Settled {
    int month = 3;  // the period's last month
    double sales = 0, purchases = 0;  // tax; taxable at 22%
    double carried = 0, previousYear = 0, credits = 0;
    bool quarter = false;
    int year = kYear;
  };
  // IVPGENERA after a final settlement; its answer.
  bool generate(const Settled& s) {
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7studio")}));
    VatAccumulator acc;
    auto cents = [](double v) { return Cents::of(v).count(); };
    acc.add(vatRow('J', 'V', " 22", cents(s.sales * 100 / 22), cents(s.sales)), ' ');
    acc.add(vatRow('I', 'A', " 22", cents(s.purchases * 100 / 22), cents(s.purchases)), ' ');
    PrivateScope scope(rt);
    scope.declare("AIVA", acc.toArray());
    scope.declare("MNIVAP", Value::number(s.carried, 12, 2));
    scope.declare("MNIVAAP", Value::number(s.previousYear, 12, 2));
    scope.declare("MNCREDIMP", Value::number(s.credits, 12, 2));
    scope.declare("MDATFIN", Value::date(Date::fromYmd(s.year, s.month, Date::daysInMonth(s.year, s.month))));
    scope.declare("LTRIM", yes(s.quarter));
    const bool answer = ok("IVPGENERA");
    areas().closeAll();
    return answer;
  }

  struct Stored {
    std::string key, name, xml, receipt;
  };
  std::vector<Stored> stored() {
    areas().closeAll();
    std::vector<Stored> out;
    EXPECT_TRUE(ok("NETAPRFILE", {txt("liq")}));
    dbf::WorkArea& l = area("liq");
    l.setOrder(1);
    for (l.goTop(); !l.eof(); l.skip(1))
      out.push_back({l.text("PROTINV"), trimmedName(l.text("NOMEFILE")), l.text("FILEXML"), l.text("RICINV")});
    areas().closeAll();
    return out;
  }
  static std::string trimmedName(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

}  // namespace kob::vat::test
