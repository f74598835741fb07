// The requests of the intermediary's service.
#include "books/intermediary/service_operations.h"

#include <openssl/crypto.h>

#include "books/einvoice/base64.h"
#include "books/einvoice/file_names.h"
#include "books/fatturapa/sdi_checks.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/intermediary/plain_request.h"
#include "books/intermediary/received_file.h"
#include "books/intermediary/request_cipher.h"
#include "books/intermediary/service_channel.h"
#include "platform/core/text.h"
#include "platform/files/bounded_read.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::intermediary {

namespace {

// Returns the trimmed text of the first node the XPath selects from the root, or "" when nothing
// matches.
std::string textAt(const einvoice::XmlDocument& doc, const char* path) {
  const xml::XPathNode n = doc.root().select_node(path);
  return n ? trimmed(n.node().text().get()) : std::string();
}

// Splits the text from dtos() after the fourth and sixth characters: "20240315" becomes
// "2024-03-15".
std::string ymd(const Date& d) {
  const std::string s = d.dtos();
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

// Fills empty dates of a period: the start becomes 1 January 2018 and the end becomes today.
Date fromOr(const Date& d) { return d.empty() ? Date::fromYmd(2018, 1, 1) : d; }
Date toOr(const Date& d) { return d.empty() ? Date::today() : d; }

// The selection's fields: `idfattura`, or the period as time stamps or as
// dates.
void addSelection(PlainRequest& r, const Selection& s, bool asDates) {
  // Without a selection no field is added, and the callers send "quali" as "0".
  if (!s.select) return;
  // A non-blank identifier takes the place of any period, whatever the dates say.
  if (!trimmed(s.id).empty()) {
    r.add("idfattura", trimmed(s.id));
  } else if (asDates) {
    r.add("datainiziale", ymd(fromOr(s.from))).add("datafinale", ymd(toOr(s.to)));
  } else {
    r.add("timestamp", std::to_string(PlainRequest::timestamp(fromOr(s.from))))
        .add("timestampfine", std::to_string(PlainRequest::timestamp(toOr(s.to))));
  }
}

// Pads with zeros on the left to six digits: "42" becomes "000042". Longer numbers are kept whole.
std::string sixDigits(const std::string& number) {
  return number.size() >= 6 ? number : std::string(6 - number.size(), '0') + number;
}

}  // namespace

// Reads at most XmlDocument::kMaxFileBytes. On failure the reader's reason is shown and `bytes` is
// left untouched.
bool ServiceOperations::readFile(const std::string& file, std::string& bytes) {
  files::BoundedRead read =
      files::readBounded(rt_.service<files::FileSystem>(), file, einvoice::XmlDocument::kMaxFileBytes);
  if (!read.ok()) {
    forms::msgStop(rt_, read.reason, ServiceChannel::kErrorTitle);
    return false;
  }
  bytes = std::move(*read.bytes);
  return true;
}

bool ServiceOperations::sendRequest(const std::string& fileName, const std::string& bytes, std::string& plain,
                                    std::string& problem) const {
  // The invoice XML is taken out of a signed envelope or read from a plain file. When parsing
  // fails without setting a problem, the default no-XML text is used.
  std::optional<std::string> xml = einvoice::SignedEnvelope::invoiceXml(bytes);
  einvoice::XmlDocument doc;
  if (!xml || !doc.parse(*xml, problem)) {
    if (problem.empty()) problem = einvoice::kNoXmlInEnvelope;
    return false;
  }
  const ServiceAccount a = ServiceAccount::read(rt_);
  const std::string number = textAt(doc, "//DatiGeneraliDocumento/Numero");
  // The invoice number is split at its first slash: "A/123" gives series "A" and serial "123",
  // while "123" gives series "123" and an empty serial.
  const size_t slash = number.find('/');
  const std::string series = slash == std::string::npos ? number : number.substr(0, slash);
  const std::string serial = slash == std::string::npos ? "" : number.substr(slash + 1);
  const std::string date = textAt(doc, "//DatiGeneraliDocumento/Data");
  std::string buyer = textAt(doc, "//CessionarioCommittente/DatiAnagrafici/Anagrafica/Denominazione");
  if (buyer.empty())
    buyer = trimmed(textAt(doc, "//CessionarioCommittente/DatiAnagrafici/Anagrafica/Nome") + " " +
                    textAt(doc, "//CessionarioCommittente/DatiAnagrafici/Anagrafica/Cognome"));
  const std::string vat = textAt(doc, "//CessionarioCommittente/DatiAnagrafici/IdFiscaleIVA/IdCodice");
  const std::string fiscal = textAt(doc, "//CessionarioCommittente/DatiAnagrafici/CodiceFiscale");

  PlainRequest r;
  // "key" is the series padded to two characters followed by the serial in six digits, so "A" and
  // "42" give "A 000042". "anno" is the first four characters of the date. "mese" is characters 6
  // and 7 of a "YYYY-MM-DD" date, and only when the date has at least 7 characters.
  r.add("password", a.password)
      .add("formatoTrasmissione", textAt(doc, "//DatiTrasmissione/FormatoTrasmissione"))
      .add("serie", series)
      .add("numero", serial)
      .add("nomeFile", einvoice::FileNames::baseName(fileName))
      .add("key", padRight(series, 2) + sixDigits(serial))
      .add("tipoFirma", "0")
      .add("azienda", a.company)
      .add("conservazione", "1")
      .add("anno", date.substr(0, std::min<size_t>(4, date.size())))
      .add("mese", date.size() >= 7 ? date.substr(5, 2) : "")
      .add("dataDoc", date)
      .add("nominativo", buyer);
  // The VAT code goes first. Without it the fiscal code is sent, and when both are missing a fixed
  // error text takes its place, so the field is never empty.
  if (!vat.empty())
    r.add("partitaIva", vat);
  else
    r.add("codiceFiscale", fiscal.empty() ? std::string("ERRORE - MANCA CODICE FISCALE") : fiscal);
  // The base64 is of the file's original bytes, so a signed file travels signed, not as the
  // extracted XML.
  r.add("sottotipoDoc", textAt(doc, "//DatiGeneraliDocumento/TipoDocumento"))
      .add("base64", einvoice::Base64::encode(bytes));
  plain = r.text();
  return true;
}

bool ServiceOperations::send(const std::string& file, std::vector<ReplyItem>& items) {
  items.clear();
  std::string bytes, plain, problem;
  if (!readFile(file, bytes)) return false;
  std::string refused;
  // Every problem from the exchange system's checks is joined with a blank line, and any single
  // problem refuses the sending.
  for (const std::string& p : fatturapa::SdiChecks::beforeSending(bytes, einvoice::FileNames::baseName(file)))
    refused += (refused.empty() ? "" : "\n\n") + p;
  if (!refused.empty()) {
    forms::msgStop(rt_, refused, ServiceChannel::kErrorTitle);
    return false;
  }
  if (!sendRequest(file, bytes, plain, problem)) {
    forms::msgStop(rt_, problem, ServiceChannel::kErrorTitle);
    return false;
  }
  const bool answered = rt_.service<ServiceChannel>().call("TX-FATEL", plain, items);
  // The plain request holds the password, so it is wiped after the call whatever the outcome.
  if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
  if (!answered) return false;
  // A reply with no items, or whose first item lacks "idfattura", counts as failure even though
  // the channel answered true. This covers "NOMESSAGE" too.
  if (items.empty() || trimmed(items.front().get("idfattura")).empty()) {
    forms::msgStop(rt_,
                   "Il servizio fatture non ha restituito l'identificativo della fattura\n"
                   "l'invio del file " + einvoice::FileNames::baseName(file) + " non risulta eseguito",
                   ServiceChannel::kErrorTitle);
    return false;
  }
  return true;
}

bool ServiceOperations::validate(const std::string& file) {
  std::string bytes;
  if (!readFile(file, bytes)) return false;
  PlainRequest r;
  // The reply's items are discarded, so validation succeeds exactly when the whole call succeeds.
  r.add("password", ServiceAccount::read(rt_).password).add("base64", einvoice::Base64::encode(bytes));
  std::vector<ReplyItem> items;
  return rt_.service<ServiceChannel>().call("RX-VERFAT", r.text(), items);
}

bool ServiceOperations::receipts(const Selection& s, std::vector<ReplyItem>& items) {
  const ServiceAccount a = ServiceAccount::read(rt_);
  PlainRequest r;
  r.add("password", a.password).add("azienda", a.company).add("quali", s.select ? "1" : "0");
  addSelection(r, s, false);
  if (!rt_.service<ServiceChannel>().call("TX-FATELMSG", r.text(), items)) return false;
  // Each "base64" field is replaced by its decoded bytes, or by "" when it does not decode.
  for (ReplyItem& item : items)
    for (auto& [name, text] : item.fields)
      if (name == "base64") text = einvoice::Base64::decode(text).value_or("");
  // The count is told only when no identifier was given, whether or not a period was selected.
  if (trimmed(s.id).empty()) {
    if (items.empty())
      forms::msgInfo(rt_, "Non trovate ricevute da processare");
    else
      forms::msgInfo(rt_, "Prelievo riuscito:\n\nSono stati importati " + std::to_string(items.size()) +
                              " file di ricevute");
  }
  return true;
}

bool ServiceOperations::received(const Selection& s, const std::string& folder) {
  const ServiceAccount a = ServiceAccount::read(rt_);
  PlainRequest r;
  // Here "opzioni" is added before the selection fields, while issued() adds it after them.
  r.add("password", a.password).add("azienda", a.company).add("quali", s.select ? "1" : "0").add("opzioni", "3");
  addSelection(r, s, false);
  std::vector<ReplyItem> items;
  if (!rt_.service<ServiceChannel>().call("TX-FATELPASS", r.text(), items)) return false;
  std::string dir = folder;
  // A slash is added at the end so that the joined paths fall inside `folder`. An empty folder is
  // left as it is.
  if (!dir.empty() && dir.back() != '/') dir += "/";
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  size_t written = 0;
  bool allWritten = true;
  for (const ReplyItem& item : items) {
    // The signed content "base64p7m" is preferred over plain "base64" when both are present.
    const std::string encoded = item.has("base64p7m") ? item.get("base64p7m") : item.get("base64");
    std::optional<std::string> bytes = einvoice::Base64::decode(encoded);
    // freePath gives an unused path for the item's name, or "" when none can be formed. An empty
    // path counts as a failure to save.
    const std::string path = ReceivedFile::freePath(rt_, dir, item.get("nomeFile"));
    std::error_code ec;
    // `ec` is set only when writing fails, so an empty or undecodable content or a bad name shows
    // the generic reason instead of a system error.
    if (!bytes || bytes->empty() || path.empty() || !fs.writeAll(path, *bytes, ec)) {
      forms::msgStop(rt_, "Impossibile salvare la fattura ricevuta \"" + item.get("nomeFile") + "\"" +
                              (ec ? ": " + ec.message() : std::string(": contenuto o nome non valido")),
                     ServiceChannel::kErrorTitle);
      allWritten = false;
      // One failed invoice does not stop the rest, but the function's result becomes false.
      continue;
    }
    ++written;
    if (!item.has("base64mt")) continue;
    std::optional<std::string> meta = einvoice::Base64::decode(item.get("base64mt"));
    // The suffix is added to the whole invoice path: "IT01_x.xml" gets "IT01_x.xml_metadato.xml".
    const std::string metaPath = path + "_metadato.xml";
    if (!meta || !fs.writeAll(metaPath, *meta, ec)) {
      forms::msgStop(rt_, "Impossibile salvare il file dei metadati " + metaPath, ServiceChannel::kErrorTitle);
      allWritten = false;
    }
  }
  if (trimmed(s.id).empty()) {
    if (items.empty())
      forms::msgInfo(rt_, "Non trovate fatture da processare");
    else
      forms::msgInfo(rt_, "Prelievo riuscito:\n\nSono state importate " + std::to_string(written) +
                              " fatture passive");
  }
  // The result is false when any invoice or metadata file failed, even if others were written. An
  // empty reply gives true.
  return allWritten;
}

bool ServiceOperations::issued(const Selection& s, std::vector<ReplyItem>& items) {
  const ServiceAccount a = ServiceAccount::read(rt_);
  PlainRequest r;
  r.add("password", a.password).add("azienda", a.company).add("quali", s.select ? "1" : "0");
  // Unlike the other queries, this one sends the period as dates, not as time stamps.
  addSelection(r, s, true);
  r.add("opzioni", "3");
  if (!rt_.service<ServiceChannel>().call("TX-FATATT", r.text(), items)) return false;
  if (trimmed(s.id).empty()) {
    if (items.empty())
      forms::msgInfo(rt_, "Non trovate fatture da processare");
    else
      forms::msgInfo(rt_, "Prelievo riuscito:\n\nSono state importate " + std::to_string(items.size()) +
                              " fatture attive");
  }
  return true;
}

}  // namespace kob::intermediary
