// The fixture of the VAT registers' tests: a company folder with the
// pilot company's codes, the invoices' save routines, the program's
// layouts of the registers and the settlement, and helpers that run one
// pass of the registers into files (text unless told), write parties and
// collections, and ask PAGATANELPERIODO about a sale.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "books/balance/balance_module.h"
#include "books/balance/trial_table.h"
#include "books/vat/vat_module.h"
#include "books/vat/payment_check.h"
#include "books/vat/vat_register.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "platform/os/desktop.h"
#include "vorlan/report/report_functions.h"

namespace kob::vat::test {

using invoices::test::InvoiceTest;
namespace fs = std::filesystem;

inline std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MonthTest : public InvoiceTest {
 protected:
  MonthTest() {
    report::registerReportFunctions(rt);
    registerVat(rt);
    balance::registerBalance(rt);
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rt.settings().confirm = true;  // as the program runs: a full field is left with Enter
    useLayouts();
  }
  // The table definitions and the program's layouts of the registers.
  void useLayouts() {
    container = data::test::tablesContainer({"regiva", "regica", "liquiva"});
    ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  // One pass of the registers and the settlement of March into files of
  // `device`.
  // `boxes`: the messages to answer (the empty registers' and the
  // question on the final page count, answered No).
  void registers(Date first = day(3, 1), Date last = day(3, 31), int boxes = 1, int cash = 0, const char* reg = "") {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7studio\xA7" "ana\xA7pdc\xA7" "fel\xA7mov")}));
    PrivateScope scope(rt);
    scope.declare("MDATINI", Value::date(first));
    scope.declare("MDATFIN", Value::date(last));
    for (const char* n : {"MNIVAP", "MNIVAAP", "MNCREDIMP"}) scope.declare(n, num(0));
    scope.declare("MLLIQUI", txt("N"));
    scope.declare("MNUMREG", txt(reg));
    scope.declare("NUMERA", txt("S"));
    scope.declare("PAGIVA", num(0));
    scope.declare("MLIVP", txt("N"));
    for (const char* n : {"TIPOREG", "CLASSE", "BFOR", "BWHILE"}) scope.declare(n, txt(""));
    scope.declare("SEMPLI", txt("N"));
    for (const char* n : {"MTOTIMP", "MTOTIVA", "MTOTIMPIND", "MTOTIVAIND", "MTOTIMPSOSP", "MTOTIVASOSP"})
      scope.declare(n, num(0));
    scope.declare("LTRIM", yes(false));
    scope.declare("LMESE", yes(false));
    scope.declare("OLDCODANIVACASSA", yes(previousCash));
    scope.declare("LINCLUDI", yes(cash >= 0));
    scope.declare("AIVA", Value::array(std::vector<Value>{}));
    VatRegister reg32(rt);
    reg32.setOutput(device, (fs::path(dir) / "registro").string(), (fs::path(dir) / "liquidazione").string());
    // Answered after the prints, which look for a key as they go.
    for (int i = 0; i < boxes; ++i) {
      backend->pause(60000);
      backend->key(key::kEnter);
    }
    ASSERT_TRUE(cash == 0 ? reg32.pass() : reg32.cashPass(cash > 0));
    areas().closeAll();
  }
  // A party and, the first time the company folder names it, its link
  // account in the chart.
  void party(const char* kind, const char* code, const char* control) {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"RAGSOC", txt(std::string("PARTE ") + code)},
                                 {"AGGANC", txt(control)}}),
              0u);
    if (charted.insert(rt.settings().defaultPath + "|" + control).second) {
      ASSERT_NE(appendAsIs("pdc", {{"CODICE", txt(control)}, {"DENOMI", txt("CONTO DI AGGANCIO")}}), 0u);
    }
  }
  std::set<std::string> charted;  // folder|account of the link accounts written
  // A collection of the invoice (type, number, date) of the customer,
  // written as the payments write it.
  void payment(Date d, const std::string& number, const std::string& invoice, Date invoiceDate, double amount) {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt("P ")},
                                 {"CDOC", txt("P")},
                                 {"NDOC", txt(number)},
                                 {"RIGA", txt("A")},
                                 {"CONTIP", txt("C")},
                                 {"CODICE", txt(invoices::test::kCustomer)},
                                 {"AVERE", num(amount)},
                                 {"CDOCUM", txt("V ")},
                                 {"NDOCUM", txt(invoice)},
                                 {"DDOCUM", Value::date(invoiceDate)}}),
              0u);
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt("P ")},
                                 {"CDOC", txt("P")},
                                 {"NDOC", txt(number)},
                                 {"RIGA", txt("R")},
                                 {"CONTIP", txt("G")},
                                 {"CODICE", txt("160201")},
                                 {"DARE", num(amount)}}),
              0u);
  }
  // PAGATANELPERIODO on the head row of sale `number` of `d`, with its descriptor.
  std::pair<bool, std::string> paidIn(const std::string& number, Date d, Date first, Date last) {
    PrivateScope scope(rt);
    scope.declare("MDATINI", Value::date(first));
    scope.declare("MDATFIN", Value::date(last));
    scope.declare("CDESCR", txt(""));
    select("mov");
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    EXPECT_TRUE(m.seek(txt(d.dtos() + "V " + number + "A"), false, false) && m.found());
    const Value answer = evaluate(rt, "PagataNelPeriodo(@cDescr)");
    const Value* descr = rt.service<Variables>().find("CDESCR");
    return {answer.isLogical() && answer.asLogical(), descr && descr->isText() ? descr->textCopy() : std::string()};
  }
  std::string file(const char* name) { return readText(fs::path(dir) / name); }
  // Puts the documents of `type` into VAT register `reg` (FILLER position 2).
  void registerOfType(const std::string& type, char reg) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("C" + type), false, false) && t.found()) << type;
    ASSERT_TRUE(t.lockRecord(t.recno(), true));
    std::string filler = t.text("FILLER");
    filler.resize(std::max<size_t>(filler.size(), 2), ' ');
    filler[1] = reg;
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    ASSERT_TRUE(t.commit());
    areas().closeAll();
    open();
  }

  std::string container;
  bool previousCash = false;  // OLDCODANIVACASSA of the passes
  std::string device = "txt";  // of the passes' prints
};

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace kob::vat::test
