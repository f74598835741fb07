// A company that issues e-invoices: the settings, accounts, municipalities
// and customers of the generation tests, the desktop opener recorded, and a
// helper that saves an invoice and generates its e-invoice.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "books/fatturapa/fpa_generate.h"
#include "books/fatturapa/sdi_checks.h"
#include "platform/os/desktop.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/fatturapa/issuing_user.h"
#include "tests/books/fatturapa/xsd_check.h"
#include "tests/books/invoices/invoice_fixture.h"

namespace kob::fatturapa::test {

using invoices::InvoiceHeader;

// A generation through the screen function: what it returned (stored, or
// the action chosen for an issued invoice taken) and what it wrote.
struct Generated : IssueResult {
  bool ok = false;
};

class GenerateTest : public invoices::test::InvoiceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));
    put("com", {{"CODICE", "015146"}, {"COMUNE", "MILANO"}, {"PROVINCIA", "MI"}, {"CODNAZ", "IT"}});
    put("com", {{"CODICE", "001272"}, {"COMUNE", "TORINO"}, {"PROVINCIA", "TO"}, {"CODNAZ", "IT"}});
    put("com", {{"CODICE", "999209"}, {"COMUNE", "BERLIN"}, {"PROVINCIA", "EE"}, {"CODNAZ", "DE"}});
    setting("000", "ROSSI IMPIANTI", "S.R.L.");
    setting("001", "VIA ROMA 1", "01514620121");
    setting("002", "01234567890", "01234567890");
    setting("003", "     10000 MI12345", "SRKRRH6B9A");
    setting("902", "info@rossi.it", "");
    put("pdc", {{"CODICE", "800101"}, {"DENOMI", "RICAVI DA VENDITE"}});
    put("pdc", {{"CODICE", "600101"}, {"DENOMI", "ACQUISTI SERVIZI"}});
    put("pdc", {{"CODICE", "120101"}, {"DENOMI", "CLIENTI"}});  // the parties' link accounts
    put("pdc", {{"CODICE", "320101"}, {"DENOMI", "FORNITORI"}});
    customer("C", "000001", "BIANCHI", "S.P.A.", "G", "IT", "09876543210", "001272", "ABC1234");
    customer("F", "000002", "MUELLER", "GMBH", "G", "DE", "123456789", "999209", "");
    rt.service<os::Desktop>().setOpener([this](const std::string& target, std::string&) {
      shown.push_back(target);
      return true;
    });
    logInUser(rt, "001");
  }

  void put(const std::string& alias, const std::vector<std::pair<std::string, std::string>>& fields) {
    dbf::WorkArea& a = *areas().find(alias);
    ASSERT_TRUE(a.append(false));
    for (const auto& [name, value] : fields) a.put(a.fieldPos(name) - 1, txt(value));
    a.commit();
    ASSERT_TRUE(a.unlock(0));
  }
  // A company setting, over the record the code table already has.
  void setting(const std::string& code, const std::string& descr, const std::string& filler) {
    tableCode("A", code, descr, filler);
  }
  // A record of the code table, over the one it already has.
  void tableCode(const std::string& kind, const std::string& code, const std::string& descr,
                 const std::string& filler) {
    dbf::WorkArea& t = *areas().find("tabe");
    t.setOrder(1);
    if (!t.seek(txt(kind + code), false, false)) {
      put("tabe", {{"TIPO", kind}, {"CODICE", code}, {"DESCR", descr}, {"FILLER", filler}});
      return;
    }
    ASSERT_TRUE(t.lockRecord(t.recno(), true));
    t.put(t.fieldPos("DESCR") - 1, txt(descr));
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    t.commit();
    ASSERT_TRUE(t.unlock(0));
  }
  void customer(const std::string& kind, const std::string& code, const std::string& name, const std::string& more,
                const std::string& person, const std::string& nation, const std::string& vat,
                const std::string& town, const std::string& sdi) {
    put("ana", {{"TIPO", kind},     {"CODICE", code},     {"RAGSOC", name}, {"ULTRAG", more},
                {"PERSON", person}, {"NAZION", nation},   {"PARIVA", vat},  {"INDIRI", "VIA GARIBALDI 3"},
                {"CAP", "10121"},   {"CODCOM", town},     {"CODFTEL", sdi},
                {"AGGANC", kind == "F" ? "320101" : "120101"}});
  }

  // The e-invoice of a saved document through the screen function; with
  // `ask` as the user's command does it.
  Generated generate(const std::string& type, const std::string& number, const Date& date, bool self = false,
                     bool ask = false) {
    select("mov");
    Generated g;
    g.ok = FpaGenerate::run(rt, {type, number, date, self}, ask, &g);
    return g;
  }
  // Saves an invoice and generates its e-invoice; a stored file passes the
  // schema and the exchange system's checks.
  Generated sale(InvoiceHeader h, const std::vector<invoices::VatLine>& lines) {
    EXPECT_TRUE(saveNew(h, lines).ok());
    Generated g = generate(h.key.type, lastNumber, h.key.date, h.key.cls == 'A');
    if (g.stored) expectAccepted(file(g.path));
    return g;
  }
  static void expectAccepted(const std::string& xml) {
    EXPECT_EQ(SdiChecks::content(xml), std::vector<std::string>{}) << xml;
    if (!einvoice::test::XsdCheck::missing()) {
      EXPECT_EQ(einvoice::test::XsdCheck::errors(xml), "") << xml;
    }
  }

  std::string file(const std::string& path) { return einvoice::test::readFile(path); }

  std::vector<std::string> shown;
};

}  // namespace kob::fatturapa::test
