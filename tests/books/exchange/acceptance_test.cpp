// What leaves for the exchange system and what is opened: an unsigned
// invoice to a public administration is not sent (channel or e-mail) and the
// user is told how to sign it; the export range is checked against the kind
// typed in its form; an invoice's attachment is described and opened with
// the desktop's program.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/einvoice/base64.h"
#include "books/einvoice/xml_document.h"
#include "books/exchange/exchange_lent.h"
#include "books/exchange/mass_send.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::exchange::test {
namespace {

// Builds a minimal invoice whose `versione` attribute and FormatoTrasmissione both carry the given
// format, with the same recipient code UFABCD each time, so the format alone tells the two
// invoices of the first test apart.
std::string invoice(const char* format) {
  return std::string("<?xml version=\"1.0\"?><p:FatturaElettronica xmlns:p=\"x\" versione=\"") + format +
         "\"><FatturaElettronicaHeader><DatiTrasmissione><FormatoTrasmissione>" + format +
         "</FormatoTrasmissione><CodiceDestinatario>UFABCD</CodiceDestinatario></DatiTrasmissione>"
         "</FatturaElettronicaHeader></p:FatturaElettronica>";
}

class Acceptance : public ExchangeTest {};

// One channel send of two records: the FPA12 record is refused unsigned while the FPR12 record
// goes out; then the same FPA12 record is tried by mail and refused the same way.
TEST_F(Acceptance, AnUnsignedInvoiceToAnAdministrationIsNotSent) {
  const uint32_t pa = add({"V", "00001", "FT", "000001", "IT01234567890_00001.xml", invoice("FPA12")});
  const uint32_t firm = add({"V", "00002", "FT", "000002", "IT01234567890_00002.xml", invoice("FPR12")});
  // The channel function SF_SEND_FT is replaced by a stub that writes into argument 1 a nested
  // array of name/value pairs, here only idfattura 4711, and answers true; the firm's IDFT
  // expected as 4711 shows that this pair is what gets stored on the sent record.
  rt.service<ExchangeLent>().channelSend = {"SF_SEND_FT", [](Runtime&, Args& a) {
    a.assign(1, Value::array({Value::array({Value::array({Value::text("idfattura"), Value::text("4711")})})}));
    return Value::logical(true);
  }};
  backend->key(key::kEnter);  // the refusal
  // The tally counts records, not calls: one of the two is sent and one fails, so the refusal of
  // one record does not stop the other.
  const MassSend::Tally o = MassSend(rt, fel()).send({pa, firm}, MassSend::Destination::kChannel);
  EXPECT_EQ(o.sent, 1);
  EXPECT_EQ(o.failed, 1);
  EXPECT_TRUE(sawText("pubblica amministrazione (FPA12)"));
  EXPECT_TRUE(sawText("Acquisizione fatture firmate"));
  // Both IDFT and TIPINV stay blank on the refused record, so nothing is written to it when it is
  // refused.
  EXPECT_EQ(trimmed(field(pa, "IDFT")), "");
  EXPECT_EQ(trimmed(field(pa, "TIPINV")), "");
  EXPECT_EQ(trimmed(field(firm, "IDFT")), "4711");

  // Both the key script and the screen snapshots are emptied so that the next sawText checks see
  // only what the mail pass shows.
  backend->clearScript();
  backend->snapshots.clear();
  backend->key(key::kEnter);
  const MassSend::Tally mail = MassSend(rt, fel()).send({pa}, MassSend::Destination::kMail);
  EXPECT_EQ(mail.sent, 0);
  EXPECT_EQ(mail.failed, 1);
  EXPECT_TRUE(sawText("pubblica amministrazione (FPA12)"));
  EXPECT_EQ(trimmed(field(pa, "TIPINV")), "");
}

// Five purchase records and one sales record share protocol 00001, so a range read against the
// wrong kind would name other records; the form is typed with kind A and protocols 00004 to 00005.
TEST_F(Acceptance, TheExportRangeFollowsTheKindTyped) {
  forms::registerFormEngine(rt);
  rt.settings().confirm = true;  // a full field waits for Enter
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("expftel"));
  // Opens mov beside the fixture's tables before the form is run.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  for (const char* n : {"00001", "00002", "00003", "00004", "00005"})
    add({"A", n, "FA", std::string("0") + n, std::string("IT05979361218_") + n + ".xml", "<a/>"});
  add({"V", "00001", "FT", "000001", "IT01234567890_00001.xml", "<v/>"});
  // Because confirm is set, each full field waits for a key: kind and start protocol are closed
  // with Enter, and the end protocol with F10, which ends the form.
  backend->text("A");
  backend->key(key::kEnter);
  backend->text("00004");
  backend->key(key::kEnter);
  backend->text("00005");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // "Esportazione terminata con successo"
  backend->key(key::kEsc);
  EXPECT_TRUE(ok("EXPORTFEL"));
  EXPECT_TRUE(sawText("Esportazione terminata con successo"));
  EXPECT_FALSE(sawText("Protocollo non presente"));
  // The archive name begins with the company VAT number that the fixture put in tabe.
  EXPECT_TRUE(std::filesystem::exists(folder() + "IT01234567890_26A.zip"));
}

TEST_F(Acceptance, AnAttachmentIsDescribedThenOpened) {
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  // The attachment's body is the base64 of "%PDF-1.4 prova", 14 bytes, which is the size the
  // description must give; the blank in its name becomes an underscore, and FormatoAttachment PDF
  // supplies the ".pdf".
  ASSERT_TRUE(doc->parse("<?xml version=\"1.0\"?><p:FatturaElettronica xmlns:p=\"x\"><FatturaElettronicaBody>"
                         "<Allegati><NomeAttachment>contratto firmato</NomeAttachment>"
                         "<FormatoAttachment>PDF</FormatoAttachment><Attachment>" +
                             einvoice::Base64::encode("%PDF-1.4 prova") +
                             "</Attachment></Allegati></FatturaElettronicaBody></p:FatturaElettronica>",
                         problem))
      << problem;
  backend->key('N');  // first time: not opened
  // Answering N to the question makes the function return false after describing the attachment,
  // and the opener records nothing.
  EXPECT_FALSE(ok("XMLESTRAIALLEGATO", {Value::object(doc)}));
  EXPECT_TRUE(sawText("Nome: contratto_firmato.pdf"));
  EXPECT_TRUE(sawText("Tipo: PDF"));
  EXPECT_TRUE(sawText("Dimensione: 14 byte"));
  EXPECT_TRUE(opened.empty());
  // With S the same call returns true, and the opener gets exactly one path under allegati/ whose
  // file holds the decoded bytes.
  backend->key('S');
  EXPECT_TRUE(ok("XMLESTRAIALLEGATO", {Value::object(doc)}));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder("allegati/") + "contratto_firmato.pdf");
  EXPECT_EQ(slurp(opened[0]), "%PDF-1.4 prova");
}

}  // namespace
}  // namespace kob::exchange::test
