// Sending and validating through the fake intermediary: the body is the
// envelope whose encrypted request equals the openssl command's, the plain
// request carries every field escaped, and only an answer with the
// invoice's identifier is a sent invoice.
#include <gtest/gtest.h>

#include "books/intermediary/service_operations.h"
#include "tests/books/intermediary/service_fixture.h"

namespace kob::intermediary::test {
namespace {

// One invoice in version FPR12, with a buyer's tax code and a surname holding & and quotes; NUMBER
// marks where invoice() puts the document number.
const char* const kInvoice =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<p:FatturaElettronica versione=\"FPR12\" "
    "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
    "<FatturaElettronicaHeader><DatiTrasmissione><FormatoTrasmissione>FPR12</FormatoTrasmissione></DatiTrasmissione>"
    "<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale><Anagrafica>"
    "<Nome>Mario</Nome><Cognome>Rossi &amp; &quot;Figli&quot;</Cognome></Anagrafica></DatiAnagrafici>"
    "</CessionarioCommittente></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
    "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Data>2026-03-10</Data><Numero>NUMBER</Numero>"
    "</DatiGeneraliDocumento></DatiGenerali></FatturaElettronicaBody></p:FatturaElettronica>";

std::string invoice(const std::string& number) {
  std::string x = kInvoice;
  // Only the first NUMBER is replaced; 6 is its length.
  x.replace(x.find("NUMBER"), 6, number);
  return x;
}

class Send : public ServiceTest {
 protected:
  std::string invoiceFile(const std::string& number) {
    // Every call writes to the same file name, so a later call replaces the earlier invoice.
    const std::string path = file("IT01234567890_00001.xml");
    std::ofstream(path, std::ios::binary) << invoice(number);
    return path;
  }
};

TEST_F(Send, TheBodyIsTheEnvelopeOfTheEncryptedEscapedRequest) {
  const std::string path = invoiceFile("A/12");
  reply("TX-FATEL", 0, okReply({{{"idfattura", "4711"}}}));
  std::vector<ReplyItem> items;
  answer();
  ASSERT_TRUE(ServiceOperations(rt).send(path, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].get("idfattura"), "4711");

  const std::vector<std::string> sent = bodies();
  ASSERT_EQ(sent.size(), 1u);
  // The number A/12 splits at the slash into serie and numero, and the key pads the number to six
  // digits. Year, month and dataDoc come from Data; nominativo is Nome and Cognome joined by a
  // space and escaped again; the whole file goes as base64.
  const std::string plain =
      std::string("<password>Se&lt;gr&amp;ta!</password><formatoTrasmissione>FPR12</formatoTrasmissione>") +
      "<serie>A</serie><numero>12</numero><nomeFile>IT01234567890_00001.xml</nomeFile><key>A 000012</key>"
      "<tipoFirma>0</tipoFirma><azienda>000123</azienda><conservazione>1</conservazione><anno>2026</anno>"
      "<mese>03</mese><dataDoc>2026-03-10</dataDoc><nominativo>Mario Rossi &amp; &quot;Figli&quot;</nominativo>"
      "<codiceFiscale>RSSMRA80A01F205X</codiceFiscale><sottotipoDoc>TD01</sottotipoDoc><base64>" +
      b64(invoice("A/12")) + "</base64>";
  EXPECT_EQ(decrypted(sent[0]), plain);
  // The ciphertext inside the posted envelope must equal what the openssl command gives for the
  // same plain text.
  EXPECT_EQ(encrypted(sent[0]), opensslEncrypted(plain));
  // The posted body has no line break, although ServiceEnvelope::write puts line breaks in its
  // text.
  EXPECT_EQ(sent[0].find('\n'), std::string::npos);
  // rfind from position 0 checks that the body starts with the declaration and the envelope's root
  // element.
  EXPECT_EQ(sent[0].rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><HSREQ xmlns:x=\"urn:gif:pdc:hsreq\"", 0), 0u);
  EXPECT_NE(sent[0].find("<USER>UTENTE1</USER><RICHIESTA>TX-FATEL</RICHIESTA><TX-FATEL>"), std::string::npos);
  // The fake's log shows that the body was posted as form data.
  EXPECT_NE(readAll(server().dir() / "requests.log").find("application/x-www-form-urlencoded"), std::string::npos);
  expectNoSecrets();
}

TEST_F(Send, ANumberWithoutSlashAndABuyerWithVat) {
  std::string x = invoice("7");
  // Inserting with length 0 puts the VAT identifier before the tax code and the company name
  // before Nome.
  x.replace(x.find("<CodiceFiscale>"), 0,
            "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>09876543210</IdCodice></IdFiscaleIVA>");
  x.replace(x.find("<Nome>"), 0, "<Denominazione>Bianchi &lt;S.p.A.&gt;</Denominazione>");
  std::string plain, problem;
  ASSERT_TRUE(ServiceOperations(rt).sendRequest("/x/y/IT1_9.xml", x, plain, problem)) << problem;
  // With no slash the whole number is the serie, numero stays empty and the key's number is
  // 000000; nomeFile is the base name of the path.
  EXPECT_NE(plain.find("<serie>7</serie><numero></numero><nomeFile>IT1_9.xml</nomeFile><key>7 000000</key>"),
            std::string::npos);
  // A Denominazione is used as nominativo in place of Nome and Cognome, and a VAT number goes as
  // partitaIva, with no codiceFiscale at all.
  EXPECT_NE(plain.find("<nominativo>Bianchi &lt;S.p.A.&gt;</nominativo><partitaIva>09876543210</partitaIva>"),
            std::string::npos);
  EXPECT_EQ(plain.find("codiceFiscale"), std::string::npos);
  // Text that isn't XML builds no request.
  EXPECT_FALSE(ServiceOperations(rt).sendRequest("a.xml", "not xml", plain, problem));
}

TEST_F(Send, OnlyAnAnswerWithTheIdentifierIsSent) {
  const std::string path = invoiceFile("A/12");
  struct Case {
    const char* name;
    std::string reply;
    bool sent;
    const char* shown;
  };
  const std::string noId = "non ha restituito l'identificativo";
  // An OK reply counts as sent only when an item carries a non-empty idfattura; whitespace around
  // OK and around the identifier is trimmed, as 4712 shows.
  const Case cases[] = {
      {"ok with items", okReply({{{"idfattura", "4711"}, {"stato", "inviata"}}}), true, ""},
      {"ok without items", okReply({}), false, "non ha restituito l'identificativo"},
      {"nomessage", "<HSREQ><ESITO>NOMESSAGE</ESITO></HSREQ>", false, "non ha restituito l'identificativo"},
      {"item without identifier", okReply({{{"stato", "ricevuta"}}}), false, "non ha restituito l'identificativo"},
      {"error", "<HSREQ><ESITO>ERRORE</ESITO><DESCRIZIONE>Credenziali errate</DESCRIZIONE></HSREQ>", false,
       "Credenziali errate"},
      {"no esito", "<HSREQ><MESSAGGIO><idfattura>1</idfattura></MESSAGGIO></HSREQ>", false,
       "non conforme al formato atteso"},
      {"pretty printed", "<HSREQ>\n  <ESITO>\n    OK\n  </ESITO>\n  <MESSAGGIO>\n    <idfattura>\n      4712\n"
                         "    </idfattura>\n  </MESSAGGIO>\n</HSREQ>\n",
       true, ""},
  };
  int k = 0;
  // The replies are numbered 1 to 7 in the order of the cases, each taken by the send of its own
  // case.
  for (const Case& c : cases) reply("TX-FATEL", ++k, c.reply);
  for (const Case& c : cases) {
    answer();
    std::vector<ReplyItem> items;
    EXPECT_EQ(ServiceOperations(rt).send(path, items), c.sent) << c.name;
    if (c.sent) {
      EXPECT_FALSE(items.empty() || items[0].get("idfattura").empty()) << c.name;
      // A sent invoice waits on no message box.
      EXPECT_EQ(waits(), 0) << c.name;
    } else {
      EXPECT_TRUE(sawText(c.shown)) << c.name;
    }
  }
  // Every case posted exactly one body, failed sends included.
  EXPECT_EQ(bodies().size(), std::size(cases));
  expectNoSecrets();
}

TEST_F(Send, ValidationAndTransportFailures) {
  const std::string path = invoiceFile("A/12");
  // For validation an OK without items is a success, unlike a send.
  reply("RX-VERFAT", 1, okReply({}));
  reply("RX-VERFAT", 2, "<HSREQ><ESITO>ERRORE</ESITO><DESCRIZIONE>File non valido: 00200</DESCRIZIONE></HSREQ>");
  answer();
  EXPECT_TRUE(ok("SF_VALIDATE", {txt(path)}));
  ASSERT_EQ(bodies().size(), 1u);
  // A validation request holds only the password and the file as base64.
  EXPECT_EQ(decrypted(bodies()[0]),
            "<password>Se&lt;gr&amp;ta!</password><base64>" + b64(invoice("A/12")) + "</base64>");
  answer();
  EXPECT_FALSE(ok("SF_VALIDATE", {txt(path)}));
  EXPECT_TRUE(sawText("File non valido: 00200"));

  // The fake's certificate is not trusted without the CA setting.
  rt.settings().others.erase("SFCAFILE");
  answer();
  EXPECT_FALSE(ok("SF_VALIDATE", {txt(path)}));
  EXPECT_TRUE(sawText("Errore #60 in fase di trasmissione"));
  // Plain HTTP is refused; no address is told.
  rt.settings().others["SFCAFILE"] = txt(server().cert());
  // The certificate is trusted again, so only the http scheme makes this call fail.
  rt.settings().others["SFURL"] = txt("http://127.0.0.1:1/ws_Api.php");
  answer();
  EXPECT_FALSE(ok("SF_VALIDATE", {txt(path)}));
  EXPECT_TRUE(sawText("in fase di trasmissione"));
  rt.settings().others.erase("SFURL");
  answer();
  EXPECT_FALSE(ok("SF_VALIDATE", {txt(path)}));
  // Without SFURL the message names the setting that is missing.
  EXPECT_TRUE(sawText("impostazione SFURL"));
  // A missing file is told by name.
  answer();
  EXPECT_FALSE(ok("SF_VALIDATE", {txt(file("manca.xml"))}));
  EXPECT_TRUE(sawText("manca.xml"));
  // Without the company's account nothing is sent.
  dbf::WorkArea& t = *areas().find("tabe");
  // The first record's DESCR is blanked under a record lock and committed, and the lock is
  // released before the call.
  t.goTo(1);
  ASSERT_TRUE(t.lockRecord(1, true));
  t.put(t.fieldPos("DESCR") - 1, txt(""));
  t.commit();
  ASSERT_TRUE(t.unlock(0));
  answer();
  EXPECT_FALSE(ok("SF_VALIDATE", {txt(path)}));
  EXPECT_TRUE(sawText("non \xC3\xA8 configurato per l'azienda"));
  // Only the two validation bodies reached the fake; the certificate, scheme, setting, file and
  // account failures posted nothing that it logged.
  EXPECT_EQ(bodies().size(), 2u);
  expectNoSecrets();
}

TEST_F(Send, TheStepsByNameEncryptWrapPostAndRead) {
  const std::string plainPath = file("richiesta.txt");
  std::ofstream(plainPath) << "<password>x</password>";
  const std::string encodedPath = file("encoded.txt");
  // SF_AES encrypts the first file into the second and returns the same text, base64 with line
  // breaks; with the breaks removed it equals the openssl text.
  const Value encoded = call("SF_AES", {txt(plainPath), txt(encodedPath)});
  ASSERT_TRUE(encoded.isText());
  EXPECT_EQ(encoded.textCopy(), readAll(encodedPath));
  std::string joined;
  for (char c : encoded.textCopy())
    if (c != '\n') joined.push_back(c);
  EXPECT_EQ(joined, opensslEncrypted("<password>x</password>"));
  answer();
  // A key of "00" is refused: the result is empty text and the user sees the invalid-values
  // message.
  EXPECT_EQ(call("SF_AES", {txt(plainPath), txt(""), txt("00"), txt(kIv)}).textCopy(), "");
  EXPECT_TRUE(sawText("non validi"));

  reply("RX-VERFAT", 0, okReply({{{"esito", "valido"}}}));
  // SF_ENVELOPE wraps the plain file for RX-VERFAT, SF_CURL posts it, and SF_REPLY then reads the
  // reply.
  ASSERT_TRUE(ok("SF_ENVELOPE", {txt("RX-VERFAT"), txt("UTENTE1"), txt(plainPath)}));
  ASSERT_TRUE(ok("SF_CURL"));
  Value items = Value::nil();
  Value args[] = {items};
  Value* refs[] = {&items};
  // SF_REPLY is called straight from the registry so that its argument goes by reference: refs
  // points at items, which it fills with an array of one item.
  Args a(args, refs, 1);
  const FunctionRegistry::Entry* reply = rt.functions().find("SF_REPLY");
  ASSERT_TRUE(reply && reply->fn);
  EXPECT_TRUE(reply->fn(rt, a).asLogical());
  ASSERT_TRUE(items.isArray());
  ASSERT_EQ(items.asArray()->items.size(), 1u);
  EXPECT_EQ(decrypted(bodies()[0]), "<password>x</password>");
}

// An invoice to a public administration leaves only signed: the service is
// not asked and the user is told how to sign it.
TEST_F(Send, AnUnsignedInvoiceToAnAdministrationIsNotSent) {
  std::string x = invoice("A/12");
  // Each pass finds the next FPR12 still left, so every one becomes FPA12, the administration
  // format.
  for (size_t at; (at = x.find("FPR12")) != std::string::npos;) x.replace(at, 5, "FPA12");
  const std::string path = file("IT01234567890_00002.xml");
  std::ofstream(path, std::ios::binary) << x;
  reply("TX-FATEL", 0, okReply({{{"idfattura", "4711"}}}));
  std::vector<ReplyItem> items;
  // Counting the bodies first shows that the refusal came before any request was posted.
  const size_t before = bodies().size();
  answer();
  EXPECT_FALSE(ServiceOperations(rt).send(path, items));
  EXPECT_TRUE(sawText("pubblica amministrazione (FPA12)"));
  EXPECT_EQ(bodies().size(), before);
}

}  // namespace
}  // namespace kob::intermediary::test
