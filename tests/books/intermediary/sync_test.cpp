// FTELSYNCREG against the fake intermediary: the issued invoices sent
// through the service that lack a delivery receipt (or, to a public
// administration, an outcome) get their receipts and signed copy; a failed
// call leaves its record as it was; a second run finds nothing new.
#include <gtest/gtest.h>

#include "books/exchange/exchange_module.h"
#include "books/intermediary/register_sync.h"
#include "tests/books/intermediary/service_fixture.h"

namespace kob::intermediary::test {
namespace {

std::string invoiceOf(const std::string& format) {
  return "<?xml version=\"1.0\"?><p:FatturaElettronica versione=\"" + format +
         "\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
         "<DatiTrasmissione><FormatoTrasmissione>" + format +
         "</FormatoTrasmissione></DatiTrasmissione></FatturaElettronicaHeader></p:FatturaElettronica>";
}

std::string receipt(const char* root, const std::string& name) {
  return std::string("<ns3:") + root + " xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0\">"
         "<IdentificativoSdI>111</IdentificativoSdI><NomeFile>" + name + "</NomeFile></ns3:" + root + ">";
}

class Sync : public ServiceTest {
 protected:
  struct Record {
    std::string protinv, id, tipinv, tipesi, format;
  };
  void add(const Record& r) {
    dbf::WorkArea& fel = *areas().find("fel");
    ASSERT_TRUE(fel.append(false));
    auto put = [&](const char* name, const std::string& value) { fel.put(fel.fieldPos(name) - 1, txt(value)); };
    put("TIPO", "V");
    put("PROTINV", r.protinv);
    put("IDFT", r.id);
    put("TIPINV", r.tipinv);
    put("TIPESI", r.tipesi);
    put("CAUS", "V ");
    put("NDOC", "0000" + r.protinv.substr(3));
    put("NOMEFILE", "IT01234567890_" + r.protinv + ".XML");
    put("FILEXML", einvoice::StoredMemo::compress(invoiceOf(r.format)));
    fel.commit();
    ASSERT_TRUE(fel.unlock(0));
  }
  std::string field(uint32_t rec, const char* name) {
    dbf::WorkArea& fel = *areas().find("fel");
    fel.goTo(rec);
    const Value v = fel.get(fel.fieldPos(name) - 1);
    if (v.isDate()) return v.asDate().dtos();
    return v.isText() ? v.textCopy() : std::string();
  }
  void receiptsAndSignedCopiesComeIntoTheRegister();
  std::string memo(uint32_t rec, const char* name) {
    return einvoice::StoredMemo::expand(field(rec, name)).value_or("<unreadable>");
  }
};

// The receipts are stored by the register's own fields or, with the
// exchange module, through its receipt store: the register ends the same.
void Sync::receiptsAndSignedCopiesComeIntoTheRegister() {
  add({"00001", "4711", "I ", "", "FPR12"});  // 1: waits for its delivery receipt
  add({"00002", "4712", "RC", "", "FPA12"});  // 2: public administration without outcome
  add({"00003", "", "I ", "", "FPR12"});      // 3: not sent through the service
  add({"00004", "4713", "RC", "", "FPR12"});  // 4: delivered, nothing more to wait for
  add({"00005", "4714", "I ", "", "FPR12"});  // 5: the service fails
  const std::string delivery = receipt("RicevutaConsegna", "IT01234567890_00001.xml.p7m");
  const std::string outcome = receipt("NotificaEsito", "IT01234567890_00002.xml");
  const std::string signedCopy = "\x30\x82signed bytes";
  reply("TX-FATELMSG", 1,
        okReply({{{"tipologia", "RC"}, {"base64", b64(delivery)}, {"identificativoSDI", "111"},
                  {"dataora", "15/03/2026 10:20:00"}},
                 {{"tipologia", "XX"}, {"base64", b64("<other/>")}}}));
  reply("TX-FATATT", 1, okReply({{{"nomeFile", "IT01234567890_00001.xml.p7m"}, {"base64p7m", b64(signedCopy)}}}));
  reply("TX-FATELMSG", 2,
        okReply({{{"tipologia", "NE"}, {"base64", b64(outcome)}, {"identificativoSDI", "222"},
                  {"dataora", "16/03/2026 08:00:00"}}}));
  reply("TX-FATATT", 2, okReply({{{"nomeFile", "IT01234567890_00002.xml"}, {"base64", b64("plain")}}}));
  reply("TX-FATELMSG", 3, "<HSREQ><ESITO>ERRORE</ESITO><DESCRIZIONE>Fattura sconosciuta</DESCRIZIONE></HSREQ>");
  reply("TX-FATELMSG", 4, "<HSREQ><ESITO>NOMESSAGE</ESITO></HSREQ>");

  answer();
  EXPECT_EQ(RegisterSync::run(rt), 2);
  EXPECT_TRUE(sawText("Fattura sconosciuta"));
  EXPECT_TRUE(sawText("Sono state importate dal canale SDI"));
  EXPECT_TRUE(sawText("2 nuove ricevute di invio/esito"));

  EXPECT_EQ(field(1, "TIPINV"), "RC");
  EXPECT_EQ(memo(1, "RICINV"), delivery);
  EXPECT_EQ(field(1, "PROTSDI"), "111         ");
  EXPECT_EQ(field(1, "DTRASM"), "20260315");
  EXPECT_EQ(trimmed(field(1, "NOMEFILE")), "IT01234567890_00001.xml.p7m");
  EXPECT_EQ(memo(1, "FILEXML"), signedCopy);
  EXPECT_EQ(field(1, "TIPESI"), "  ");

  EXPECT_EQ(field(2, "TIPINV"), "RC");
  EXPECT_EQ(field(2, "TIPESI"), "NE");
  EXPECT_EQ(memo(2, "RICESITO"), outcome);
  EXPECT_EQ(trimmed(field(2, "PROTSDI")), "222");
  EXPECT_EQ(memo(2, "FILEXML"), invoiceOf("FPA12"));  // no signed copy offered

  for (uint32_t rec : {3u, 5u}) {
    EXPECT_EQ(field(rec, "TIPINV"), "I ") << rec;
    EXPECT_EQ(trimmed(field(rec, "PROTSDI")), "") << rec;
    EXPECT_EQ(field(rec, "RICINV"), "") << rec;
  }
  // Asked: 1, 2 and 5 for receipts, 1 and 2 for the issued invoice.
  std::vector<std::string> asked;
  for (const std::string& b : bodies()) asked.push_back(b.substr(b.find("<RICHIESTA>") + 11, 11));
  EXPECT_EQ(asked, (std::vector<std::string>{"TX-FATELMSG", "TX-FATATT</", "TX-FATELMSG", "TX-FATATT</",
                                             "TX-FATELMSG"}));
  EXPECT_NE(decrypted(bodies()[0]).find("<quali>1</quali><idfattura>4711</idfattura>"), std::string::npos);

  // Only record 5 is still waiting; the service has nothing for it.
  answer();
  EXPECT_EQ(RegisterSync::run(rt), 0);
  EXPECT_TRUE(sawText("Nessuna nuova ricevuta di invio/esito"));
  EXPECT_EQ(bodies().size(), 6u);
  expectNoSecrets();
}

TEST_F(Sync, ReceiptsAndSignedCopiesComeIntoTheRegister) { receiptsAndSignedCopiesComeIntoTheRegister(); }

TEST_F(Sync, ThroughTheReceiptStoreOfTheExchange) {
  exchange::registerExchange(rt);
  ASSERT_NE(rt.functions().find("FTELSTORERICEVUTA"), nullptr);
  receiptsAndSignedCopiesComeIntoTheRegister();
}

TEST_F(Sync, NothingToAskEndsSilently) {
  add({"00001", "", "I ", "", "FPR12"});
  add({"00002", "4713", "MC", "", "FPR12"});
  answer();
  EXPECT_TRUE(ok("FTELSYNCREG"));
  EXPECT_EQ(waits(), 0);
  EXPECT_FALSE(std::filesystem::exists(server().dir() / "requests.log"));
}

}  // namespace
}  // namespace kob::intermediary::test
