// The exchange system's checks made before storing and sending.
#include "books/fatturapa/sdi_checks.h"

#include "books/einvoice/signed_envelope.h"
#include "platform/core/text.h"
#include "platform/xml/xml_tree.h"

namespace kob::fatturapa {

namespace {

// Trimmed so that whitespace around a value in the file never makes it differ from the code it is
// compared with.
std::string textAt(const xml::Document& doc, const char* path) {
  return trimmed(doc.select_node(path).node().text().get());
}

// Starts on a new line; each message adds the check's code and the closing ")." after it, so the
// rule's number ends the message.
constexpr const char* kRefused = "\nil Sistema di Interscambio scarterebbe il file (controllo ";

}  // namespace

std::vector<std::string> SdiChecks::content(const std::string& xml) {
  std::vector<std::string> out;
  xml::Document doc;
  // A file that does not parse gets this one message and none of the content rules, which would
  // have nothing to read.
  if (!xml::parse(doc, xml)) {
    out.push_back("La fattura elettronica non \xE8 un documento XML leggibile.");
    return out;
  }
  const std::string code = textAt(doc, "//DatiTrasmissione/CodiceDestinatario");
  // Rule 00426: any non-empty PEC address is refused unless the recipient code is exactly
  // "0000000".
  if (!textAt(doc, "//DatiTrasmissione/PECDestinatario").empty() && code != "0000000")
    out.push_back("Indirizzo PEC del destinatario indicato con il codice destinatario " + code + kRefused + "00426).");
  // One union query covers both places Ritenuta can be "SI"; a matched node makes it true.
  const bool withheld = doc.select_node("//DettaglioLinee[Ritenuta='SI'] | //DatiCassaPrevidenziale[Ritenuta='SI']");
  if (withheld && !doc.select_node("//DatiGeneraliDocumento/DatiRitenuta"))
    out.push_back(std::string("Ritenuta \"SI\" indicata senza i dati della ritenuta (DatiRitenuta)") + kRefused +
                  "00415).");
  return out;
}

bool SdiChecks::unsignedPublicAdmin(const std::string& stored) {
  // Any signed envelope passes. Only a plain file is parsed, and a file that does not parse counts
  // as not unsigned here, since content reports it.
  if (einvoice::SignedEnvelope::isSigned(stored)) return false;
  xml::Document doc;
  return xml::parse(doc, stored) &&
         textAt(doc, "//DatiTrasmissione/FormatoTrasmissione") == "FPA12";
}

std::string SdiChecks::unsignedMessage(const std::string& name) {
  return "La fattura " + name +
         " \xE8 destinata a una pubblica amministrazione (FPA12)\ne non \xE8 firmata: il Sistema di Interscambio la "
         "scarterebbe.\n\nPer firmarla: impostare la modalit\xE0 di firma \"P\" o \"T\" dell'utente e rigenerare la "
         "fattura,\noppure firmarla a parte e acquisirla con \"Acquisizione fatture firmate\".";
}

std::vector<std::string> SdiChecks::beforeSending(const std::string& stored, const std::string& name) {
  // The envelope is unwrapped, or the plain XML is taken, before the content rules run. When no
  // XML comes out, the rules see an empty text.
  const std::optional<std::string> xml = einvoice::SignedEnvelope::invoiceXml(stored);
  std::vector<std::string> out = content(xml.value_or(""));
  if (unsignedPublicAdmin(stored)) out.push_back(unsignedMessage(name));
  return out;
}

}  // namespace kob::fatturapa
