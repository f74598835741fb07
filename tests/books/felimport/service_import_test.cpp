// F7 of the purchase form with the intermediary's service: the fake
// intermediary on 127.0.0.1 is asked for the months typed (the period goes
// with the request as a selection) and its items' SdI identifiers and
// reception dates land in the register with the purchase saved.
#include <gtest/gtest.h>

#include <fstream>

#include "books/einvoice/base64.h"
#include "books/intermediary/intermediary_module.h"
#include "books/intermediary/plain_request.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/intermediary/fake_service.h"
#include "tests/books/invoices/screen_fixture.h"
#include "tests/support/outside_tools.h"

namespace kob::felimport::test {
namespace {

class ServiceImport : public intermediary::test::FakeServiceOver<FelImportOver<invoices::test::InvoiceScreens>> {
 protected:
  void SetUp() override {
    FelImportOver<invoices::test::InvoiceScreens>::SetUp();
    KOB_REQUIRE_OUTSIDE(serverStarted(), "the fake intermediary did not start (openssl and python3 are needed)");
    intermediary::registerIntermediary(rt);
    rt.functions().add("TGSTARCCONTO", [](Runtime&, Args&) { return Value::logical(true); });
    setCompany("80213330584", "03533590174");
    useFake(rt, "segreta", [this](const std::string& code, const std::string& descr, const std::string& filler) {
      setting(code, descr, filler);
    });
  }
  void setting(const std::string& code, const std::string& descr, const std::string& filler) {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = *areas().current();
    t.setOrder(1);
    if (t.seek(txt("A" + code), false, false) && t.found()) {
      ASSERT_TRUE(t.lockRecord(t.recno(), true));
    } else {
      ASSERT_TRUE(t.append(false));
      t.put(t.fieldPos("TIPO") - 1, txt("A"));
      t.put(t.fieldPos("CODICE") - 1, txt(code));
    }
    t.put(t.fieldPos("DESCR") - 1, txt(descr));
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    t.commit();
    ASSERT_TRUE(t.unlock(0));
    areas().closeAll();
    open();
  }
  // The plain request of the last body the fake received.
  std::string lastRequest() {
    std::ifstream log(server().dir() / "requests.log", std::ios::binary);
    std::string line, last;
    while (std::getline(log, line)) last = line;
    const std::string name = "TX-FATELPASS";
    const size_t from = last.find("<" + name + ">") + name.size() + 2;
    int code = -1;
    return opensslDecrypted(last.substr(from, last.find("</" + name + ">") - from), dir + "/cipher.txt", code);
  }
};

TEST_F(ServiceImport, ThePeriodAskedIsSentAndTheItemsLandInTheRegister) {
  KOB_NEEDS_SHARED_DATA();
  const std::string reply =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HSREQ><ESITO>OK</ESITO><MESSAGGIO>"
      "<nomeFile>IT05979361218_004.xml</nomeFile><base64>" +
      einvoice::Base64::encode(einvoice::test::received("IT05979361218_004.xml")) +
      "</base64><identificativoSDI>987654321</identificativoSDI><dataora>09/03/2026 10:15:00</dataora>"
      "</MESSAGGIO></HSREQ>";
  std::ofstream(server().dir() / "reply_TX-FATELPASS.xml", std::ios::binary) << reply;

  openDocument("A", "", "12032026");
  backend->key(key::kF7);
  backend->key(key::kF10);     // "Numero mesi da acquisire": 4

  backend->key(key::kEnter);   // "Prelievo riuscito"
  backend->key(key::kEnter);   // the list: the invoice fetched
  backend->key(key::kEnter);   // "File dei metadati non trovato."
  backend->key(key::kF10);     // the header accepted: the rows from the file
  backend->key(key::kF10);     // the VAT grid saved
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Sono state importate 1 fatture passive"));

  const Date registration = Date::fromYmd(2026, 3, 12);
  const std::string asked = lastRequest();
  EXPECT_NE(asked.find("<quali>1</quali><opzioni>3</opzioni><timestamp>" +
                       std::to_string(intermediary::PlainRequest::timestamp(registration.plusDays(-124))) +
                       "</timestamp><timestampfine>" +
                       std::to_string(intermediary::PlainRequest::timestamp(Date::today())) + "</timestampfine>"),
            std::string::npos)
      << asked;

  ASSERT_FALSE(saved("A", "000001").empty());
  if (!areas().find("fel")) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  }
  dbf::WorkArea& fel = *areas().find("fel");
  ASSERT_GE(fel.table().recCount(), 1u);
  fel.goTo(1);
  EXPECT_EQ(trimmed(fel.text("PROTSDI")), "987654321");
  const Value received = fel.get(fel.fieldPos("DTRASM") - 1);
  EXPECT_EQ(received.isDate() ? received.asDate() : Date(), Date::fromYmd(2026, 3, 9));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
