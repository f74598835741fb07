// The register of received e-invoices and the purchases folder.
#include "books/invoices/received_register.h"

#include <algorithm>
#include <optional>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/invoices/invoice_lent.h"
#include "books/invoices/received_invoice.h"
#include "books/journal/journal_gateway.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {
namespace {

// Shown when an "A" entry with the same type and number already exists, both in prepare and again
// in stillFree.
constexpr const char* kAlreadyInRegister =
    "La fattura elettronica di acquisto\n\xE8 gi\xE0 presente in archivio.\nImpossibile procedere con la "
    "memorizzazione nel registro\ndelle fatture elettroniche";

// Lower-cases byte by byte so file extensions compare without regard to case.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The metadata file of a received file, when the exchange functions find one.
std::string metadataOf(Runtime& rt, const std::string& path) {
  // The exchange function is called by name; no result, or a result that is not text, means no
  // metadata file.
  std::optional<Value> meta = callLent(rt, rt.service<InvoiceLent>().metadataFile, {Value::text(path)});
  return meta && meta->isText() ? trimmed(meta->textCopy()) : std::string();
}

// The fields of a register entry that come from the files themselves.
common::Outcome fileFields(Runtime& rt, const ReceivedFile& file, const std::string& metaPath,
                           data::FieldValues& fields) {
  std::string problem;
  // An unreadable file is refused with the reader's problem before anything is added to fields.
  std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, file.path, problem);
  if (!bytes) return common::Outcome::refused(problem);
  // The whole file as read is stored compressed in FILEXML.
  fields.push_back({"FILEXML", Value::text(einvoice::StoredMemo::compress(*bytes))});
  // A signature taken after the question stays marked as not verified.
  const einvoice::Signature sig = einvoice::SignedEnvelope::verify(*bytes, einvoice::SignedEnvelope::trustFile(rt));
  // Only an Untrusted signature adds the marker to DESCR; any other state adds nothing.
  if (sig.state == einvoice::Signature::State::Untrusted)
    fields.push_back({"DESCR", Value::text(einvoice::kUnverifiedSignature)});
  if (!metaPath.empty())
    if (std::optional<std::string> m = einvoice::XmlDocument::readFile(rt, metaPath, problem)) {
      fields.push_back({"TIPINV", Value::text("MT")});
      fields.push_back({"RICINV", Value::text(einvoice::StoredMemo::compress(*m))});
    }
  return common::Outcome::done();
}

// A failed write is returned with the text of the error it raised, never
// passed to the error handler.
common::Outcome write(Runtime& rt, const data::Document& doc) {
  std::string failure;
  data::DocumentWriter writer(rt);
  // The trapped write's own error text is preferred, the outcome's message is the fallback, and
  // the fixed register sentence always closes the message.
  const data::WriteOutcome out = journal::JournalGateway::trappedWrite(rt, writer, doc, failure);
  if (out.ok()) return common::Outcome::done();
  if (failure.empty()) failure = out.message;
  return common::Outcome::refused((failure.empty() ? std::string() : failure + "\n\n") +
                                  "Registro delle fatture elettroniche non aggiornato.");
}

// The file and its metadata file into "acquisti/acquisite/"; every file
// that cannot be moved is named.
common::Outcome moveRegistered(Runtime& rt, const std::string& path, const std::string& metaPath) {
  std::string problem;
  const std::string done = einvoice::WorkFolders(rt).ensure("acquisti/acquisite/", problem);
  // Fails before any move when the folder cannot be made.
  if (done.empty()) return common::Outcome::refused(problem);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  common::Outcome out = common::Outcome::done();
  // An empty metadata path is skipped; each failed move adds its reason to one outcome, so both
  // files can be named, and a move that works still happens.
  for (const std::string& from : {path, metaPath}) {
    if (from.empty()) continue;
    std::error_code ec;
    if (fs.rename(from, done + einvoice::FileNames::baseName(from), ec)) continue;
    const std::string why =
        "Impossibile spostare il file " + from + " nella cartella delle fatture acquisite: " + files::italianMessage(ec);
    out = out.ok() ? common::Outcome::refused(why) : out.endWith(why);
  }
  return out;
}

// The record of the "A" entry named `name` (0 when none) and whether its
// stored file is still empty.
std::pair<uint32_t, bool> entryNamed(Runtime& rt, const std::string& name) {
  // A quick search comes first, and the table is scanned only when it finds the name.
  if (!einvoice::FelRegister::searchForName(rt, name, "A", false)) return {0, false};
  data::TableVisit fel(rt, "fel");
  if (!fel) return {0, false};
  fel->setOrder(einvoice::FelRegister::kByName);
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  // Tries the name, then the stem with .xml and with .XML, then the stem less one more extension
  // plus .xml: "x_y.xml.p7m" tries itself, "x_y.xml.xml", "x_y.xml.XML" and "x_y.xml". The first
  // "A" entry found wins.
  for (const std::string& candidate : {name, stem + ".xml", stem + ".XML", stem.substr(0, stem.rfind('.')) + ".xml"}) {
    for (fel->seek(Value::text(candidate), true, false); !fel->eof(); fel->skip(1)) {
      // Names are in index order, so the scan stops at the first different one.
      if (trimmed(fel->text("NOMEFILE")) != candidate) break;
      if (fel->text("TIPO") == "A")
        return {fel->recno(), trimmed(fel->text("FILEXML")).empty()};
    }
  }
  return {0, false};
}

// The bodies of the invoice file at `path` (1 when it cannot be read).
size_t bodiesOf(Runtime& rt, const std::string& path) {
  std::string problem;
  std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, path, problem);
  std::optional<std::string> xml = bytes ? einvoice::SignedEnvelope::invoiceXml(*bytes) : std::nullopt;
  einvoice::XmlDocument doc;
  // A file that cannot be read or parsed counts as a single invoice, so it is moved after its
  // first entry.
  if (!xml || !doc.parse(*xml, problem)) return 1;
  return std::max<size_t>(1, ReceivedInvoice::bodies(doc).size());
}

// The "A" entries of the register named `name`.
size_t entriesNamed(Runtime& rt, const std::string& name) {
  data::TableVisit fel(rt, "fel");
  if (!fel) return 0;
  fel->setOrder(einvoice::FelRegister::kByName);
  size_t n = 0;
  for (fel->seek(Value::text(name), true, false); !fel->eof(); fel->skip(1)) {
    if (trimmed(fel->text("NOMEFILE")) != name) break;
    if (fel->text("TIPO") == "A") ++n;
  }
  return n;
}

}  // namespace

common::Outcome ReceivedRegister::open(Runtime& rt) {
  // When the register is not yet open, netAprFile opens it and the selected work area is then put
  // back as it was.
  if (data::openArea(rt, "fel")) return common::Outcome::done();
  auto& areas = rt.service<dbf::WorkAreas>();
  const int keep = areas.currentNumber();
  const bool ok = data::netAprFile(rt, "fel");
  areas.select(keep);
  if (ok && data::openArea(rt, "fel")) return common::Outcome::done();
  return common::Outcome::refused("Registro delle fatture elettroniche non aperto: la fattura non vi \xE8 stata iscritta.");
}

std::string ReceivedRegister::registeredName(const std::string& fileName) {
  const std::string name = einvoice::FileNames::baseName(fileName);
  // A name with two or more underscores loses everything up to the first one, so "a_b_c.xml"
  // becomes "b_c.xml"; a name with one or none is kept whole.
  if (std::count(name.begin(), name.end(), '_') > 1) return name.substr(name.find('_') + 1);
  return name;
}

common::Outcome ReceivedRegister::prepare(Runtime& rt, const std::string& type, const std::string& number,
                                          const ReceivedFile& file, Entry& e) {
  if (einvoice::FelRegister::recordOf(rt, "A", type, number))
    return common::Outcome::refused(kAlreadyInRegister, common::kWarningTitle);
  const std::string protocol = einvoice::FelRegister::nextReceivedNumber(rt);
  // "00000" means no protocol number was given; the refusal carries no text of its own.
  if (protocol == "00000") return common::Outcome::refused("");  // the register has told the user
  e.path = file.path;
  e.metaPath = metadataOf(rt, file.path);
  // Cut to the first 50 characters; filed later counts entries under this same name.
  e.name = einvoice::FileNames::baseName(file.path).substr(0, 50);
  e.fields = {{"TIPO", Value::text("A")},
              {"DTRASM", Value::date(file.sentDate)},
              {"PROTINV", Value::text(protocol)},
              {"CAUS", Value::text(type)},
              {"NDOC", Value::text(number)},
              {"NOMEFILE", Value::text(e.name)},
              {"PROTSDI", Value::text(file.sdiNumber.substr(0, std::min<size_t>(12, file.sdiNumber.size())))}};
  if (common::Outcome read = fileFields(rt, file, e.metaPath, e.fields); !read.ok()) return read;
  // Counted now so that filed can tell whether other invoices in the same file are still to be
  // entered.
  e.bodies = bodiesOf(rt, file.path);
  e.type = type;
  e.number = number;
  e.protocol = protocol;
  return common::Outcome::done();
}

std::string ReceivedRegister::stillFree(Runtime& rt, const Entry& entry) {
  // Checked again just before writing, since another user may have entered the same document or
  // taken the protocol since prepare.
  if (einvoice::FelRegister::recordOf(rt, "A", entry.type, entry.number)) return kAlreadyInRegister;
  data::TableVisit fel(rt, "fel");
  if (!fel) return {};
  fel->setOrder(einvoice::FelRegister::kByNumber);
  if (fel->seek(Value::text("A" + entry.protocol), false, false) && fel->found())
    return "Il numero " + entry.protocol + " del registro delle fatture elettroniche \xE8 stato appena usato da un "
           "altro utente.";
  return {};
}

common::Outcome ReceivedRegister::filed(Runtime& rt, const Entry& entry) {
  // A file holding several invoices stays until each of them has its entry.
  if (entry.bodies > 1 && entriesNamed(rt, entry.name) < entry.bodies) return common::Outcome::done();
  return moveRegistered(rt, entry.path, entry.metaPath);
}

common::Outcome ReceivedRegister::enter(Runtime& rt, const std::string& type, const std::string& number,
                                        const ReceivedFile& file) {
  Entry entry;
  if (common::Outcome prepared = prepare(rt, type, number, file, entry); !prepared.ok()) return prepared;
  data::Document doc;
  doc.append("fel", entry.fields);
  if (common::Outcome written = write(rt, doc); !written.ok()) return written;
  // The entry is written first and the file moved afterwards; a failed move leaves the written
  // entry in place.
  return filed(rt, entry);
}

std::optional<std::string> ReceivedRegister::storedFileName(Runtime& rt, uint32_t record) {
  data::TableVisit fel(rt, "fel");
  // A record that cannot be reached, or whose FILEXML is empty, gives no name, so complete may
  // fill it.
  if (!fel || !fel->goTo(record) || trimmed(fel->text("FILEXML")).empty()) return std::nullopt;
  return trimmed(fel->text("NOMEFILE"));
}

common::Outcome ReceivedRegister::complete(Runtime& rt, uint32_t record, const ReceivedFile& file) {
  // An entry that already stores a file is never overwritten.
  if (std::optional<std::string> stored = storedFileName(rt, record))
    return common::Outcome::refused("Il documento registrato ha gi\xE0 il file " + *stored + ":\nil file " +
                                        einvoice::FileNames::baseName(file.path) + " non lo sostituisce.",
                                    common::kWarningTitle);
  const std::string metaPath = metadataOf(rt, file.path);
  // The name comes from registeredName, cut to 50 characters; the SDI number and the date are set
  // only when given.
  data::FieldValues fields = {{"NOMEFILE", Value::text(registeredName(file.path).substr(0, 50))}};
  if (!file.sdiNumber.empty()) fields.push_back({"PROTSDI", Value::text(file.sdiNumber.substr(0, 12))});
  if (!file.sentDate.empty()) fields.push_back({"DTRASM", Value::date(file.sentDate)});
  if (common::Outcome read = fileFields(rt, file, metaPath, fields); !read.ok()) return read;
  data::Document doc;
  doc.replace("fel", record, fields);
  if (common::Outcome written = write(rt, doc); !written.ok()) return written;
  return moveRegistered(rt, file.path, metaPath);
}

std::vector<common::Outcome> ReceivedRegister::sweep(Runtime& rt) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string folder = einvoice::WorkFolders(rt).purchases();
  std::vector<common::Outcome> out;
  for (const files::DirEntry& e : fs.list(folder)) {
    // Only .xml and .p7m files, with the extension compared in lower case, are looked at; folders
    // are skipped.
    const std::string ext = lower(e.name.size() > 4 ? e.name.substr(e.name.size() - 4) : std::string());
    if (e.isDir || (ext != ".xml" && ext != ".p7m")) continue;
    const std::string path = folder + einvoice::FileNames::baseName(e.name);
    std::string problem;
    std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, path, problem);
    std::optional<std::string> xml = bytes ? einvoice::SignedEnvelope::invoiceXml(*bytes) : std::nullopt;
    // Files whose XML cannot be got, or that lack FatturaElettronicaHeader, are passed over with
    // no outcome.
    if (!xml || xml->find("FatturaElettronicaHeader") == std::string::npos) continue;
    const auto [record, empty] = entryNamed(rt, registeredName(e.name));
    if (!record) continue;
    ReceivedFile file;
    file.path = path;
    // An entry with no stored file is completed from this file; one that already has it only gets
    // the file moved out of the folder.
    out.push_back(empty ? complete(rt, record, file) : moveRegistered(rt, path, metadataOf(rt, path)));
  }
  return out;
}

}  // namespace kob::invoices
