// The metadata files of received invoices and the helpers named after them.
#include "books/felimport/metadata_file.h"

#include <cstdio>

#include "books/common/code_record.h"
#include "books/deletion/deletion_lent.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "books/felimport/done_folder.h"
#include "books/felimport/felimport_names.h"
#include "books/invoices/invoice_lent.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::felimport {
namespace {

// Takes the first element with that name anywhere in the document, decoded and trimmed; a missing
// element gives "".
std::string metaText(const einvoice::XmlDocument& doc, const char* name) {
  xml::Node n = doc.first(name);
  return n ? trimmed(einvoice::decodeText(einvoice::elementText(n))) : std::string();
}

// "yyyy-mm-dd..." as a date; empty when it is not one.
Date isoDate(std::string_view s) {
  // The date is read as "yyyy-mm-dd" and anything after it is ignored. The fields are checked to
  // be digits before being joined into "yyyymmdd" for `Date::fromDtos`.
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return Date();
  const std::string ymd = std::string(s.substr(0, 4)) + std::string(s.substr(5, 2)) + std::string(s.substr(8, 2));
  return digitsOnly(ymd) ? Date::fromDtos(ymd) : Date();
}

void intermediaryPairs(const einvoice::XmlDocument& doc, xml::Node holder, Metadata& m) {
  // Walks every node inside the holder in document order. Each "nome" element is paired with its
  // next element sibling, skipping text between them. Keys are compared in lower case, and a later
  // pair with the same key overrides an earlier one.
  for (xml::Node n = einvoice::nextInside(holder, holder); n; n = einvoice::nextInside(n, holder)) {
    if (std::string_view(n.name()) != "nome") continue;
    xml::Node value = n.next_sibling();
    while (value && value.type() != xml::kElement) value = value.next_sibling();
    if (!value) continue;
    const std::string key = lowerAscii(trimmed(einvoice::elementText(n)));
    const std::string text = trimmed(einvoice::decodeText(einvoice::elementText(value)));
    if (key == "idfile") m.sdiId = text;
    if (key == "dataaccoglienza") m.accepted = isoDate(text);
    if (key == "nomefile") m.fileName = text;
  }
  (void)doc;
}

// Only a text holding one of these can be a metadata file: it is parsed
// only then.
bool mayBeMetadata(std::string_view text) {
  // A cheap text search done before any parse, so that only candidate files pay for parsing.
  return text.find("NomeFile") != std::string_view::npos || text.find("metadatiFattura") != std::string_view::npos;
}

// The metadata of a file of a folder; nothing when it cannot be read or is
// no metadata file.
std::optional<Metadata> metadataOf(Runtime& rt, const std::string& path) {
  std::string problem;
  std::optional<std::string> text = einvoice::XmlDocument::readFile(rt, path, problem);
  // A read problem is dropped without a message, since the file is then simply not metadata.
  if (!text || !mayBeMetadata(*text)) return std::nullopt;
  std::optional<Metadata> m = MetadataFile::parse(*text);
  // A form of None covers both a text that is neither layout and an intermediary file that names
  // no invoice.
  if (!m || m->form == Metadata::Form::None) return std::nullopt;
  return m;
}

std::string metaArg(const Args& a, int i) { return a[i].isText() ? trimmed(a[i].textCopy()) : std::string(); }

Value fnCercaFileMetadato(Runtime& rt, Args& a) { return Value::text(MetadataFile::find(rt, metaArg(a, 0))); }

// Unlike `metadataOf`, this skips the text search, so any parsable file passes. Only a read or
// parse failure is warned about, and it returns "".
Value fnGetMetadati(Runtime& rt, Args& a) {
  const std::string path = metaArg(a, 0);
  std::string problem;
  std::optional<std::string> text = einvoice::XmlDocument::readFile(rt, path, problem);
  std::optional<Metadata> m = text ? MetadataFile::parse(*text) : std::nullopt;
  if (!m) {
    forms::msgExclamation(rt, "Errore in lettura file dei metadati " + nameOf(path) + "\nData accoglienza non controllata.",
                          "ATTENZIONE");
    return Value::text("");
  }
  if (a.size() > 1) {
    if (m->form == Metadata::Form::Intermediary) {
      const Date registration = rt.service<Variables>().value("MDATA").asDate();
      const Date limit = MetadataFile::settlementLimit(m->accepted, quarterlySettlement(rt));
      // Warns when the registration date MDATA falls after the settlement limit or before the
      // acceptance day. Nothing is checked when either date is empty.
      if (!m->accepted.empty() && !registration.empty() && (registration > limit || registration < m->accepted))
        forms::msgExclamation(rt, "Data di accoglienza SDI della fattura: " + dmyText(m->accepted) +
                                      "\nincompatibile con data protocollo.", "ATTENZIONE");
      a.assign(1, Value::date(m->accepted));
    } else {
      // The SDI layout carries no acceptance day, so MDACCO's current value is handed back
      // unchanged.
      a.assign(1, rt.service<Variables>().value("MDACCO"));
    }
    a.assign(2, Value::text(m->fileName));
  }
  // A file that parsed but matches neither layout returns its empty identifier.
  return Value::text(m->sdiId);
}

Value fnTravasaFtel(Runtime& rt, Args& a) {
  const std::string why = MetadataFile::moveToDone(rt, metaArg(a, 0), metaArg(a, 1), metaArg(a, 2));
  if (!why.empty()) forms::msgStop(rt, why, "ERRORE");
  return Value::logical(why.empty());
}

}  // namespace

// The settlement counts as quarterly when the first character of FILLER in record A102 is 'T'.
bool quarterlySettlement(Runtime& rt) { return common::codeRecordChar(rt, "A102", "FILLER", 1) == 'T'; }

std::string dmyText(Date d) {
  int y = 0, m = 0, day = 0;
  d.ymd(y, m, day);
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%02d/%02d/%04d", day, m, y);
  return buf;
}

// The trailing slash is kept, so folder + name rebuilds the path. A memory path without a slash
// keeps its four-character "mem:" prefix, and a bare name has no folder.
std::string folderOf(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  if (cut != std::string::npos) return path.substr(0, cut + 1);
  if (files::FileSystem::isMemoryPath(path)) return path.substr(0, 4);
  return "";
}

std::string nameOf(const std::string& path) { return path.substr(folderOf(path).size()); }

std::optional<Metadata> MetadataFile::parse(std::string_view text) {
  einvoice::XmlDocument doc;
  std::string problem;
  // Only a parse failure gives nothing. Any other text comes back with its form set according to
  // the layout found.
  if (!doc.parse(text, problem)) return std::nullopt;
  Metadata m;
  if (xml::Node holder = doc.first("metadatiFattura")) {
    m.form = Metadata::Form::Intermediary;
    intermediaryPairs(doc, holder, m);
    if (m.fileName.empty()) m.form = Metadata::Form::None;
    return m;
  }
  // A file holding FatturaElettronicaHeader is an invoice and never SDI metadata, even if it
  // contains a NomeFile.
  if (doc.first("NomeFile") && !doc.first("FatturaElettronicaHeader")) {
    m.form = Metadata::Form::Sdi;
    m.sdiId = metaText(doc, "IdentificativoSdI");
    m.fileName = metaText(doc, "NomeFile");
    // The hash is lower-cased so it can be compared with a lower-case file hash.
    m.hash = lowerAscii(metaText(doc, "Hash"));
  }
  return m;
}

std::string MetadataFile::comparisonName(std::string_view fileName) {
  // With two or more underscores, everything up to the first one is dropped: "A_B_C.xml" becomes
  // "B_C.xml". With one underscore or none, the name is used as it is.
  const size_t first = fileName.find('_');
  if (first == std::string_view::npos || fileName.find('_', first + 1) == std::string_view::npos)
    return std::string(fileName);
  return std::string(fileName.substr(first + 1));
}

std::string MetadataFile::hashMismatch(const Metadata& m, const std::string& metaName, const std::string& fileName,
                                       const std::string& fileHash) {
  // A metadata file without a hash never counts as a mismatch. The stated hash is shown cut to 80
  // characters, on one line.
  if (m.hash.empty() || fileHash == m.hash) return "";
  return "Il file dei metadati " + einvoice::FileNames::shown(metaName) + " indica per la fattura " +
         einvoice::FileNames::shown(fileName) + "\nl'impronta SHA-256 " + einvoice::FileNames::oneLine(m.hash.substr(0, 80)) +
         "\nma il file ha l'impronta " + fileHash +
         ":\nnon \xE8 il file consegnato dal Sistema di Interscambio.";
}

std::string MetadataFile::find(Runtime& rt, const std::string& invoicePath) {
  const std::string folder = folderOf(invoicePath);
  // The invoice's name goes through `comparisonName`, but each metadata file's NomeFile is
  // compared exactly as written.
  const std::string wanted = comparisonName(nameOf(invoicePath));
  if (wanted.empty()) return "";
  files::FileSystem& fs = rt.service<files::FileSystem>();
  for (const files::DirEntry& e : fs.list(folder, "*.xml")) {
    // The invoice itself is skipped. Each other ".xml" is read and possibly parsed, so this costs
    // one pass over the folder per call, and the first match in listing order wins.
    if (e.isDir || e.name == nameOf(invoicePath)) continue;
    std::optional<Metadata> m = metadataOf(rt, folder + e.name);
    if (m && m->fileName == wanted) return folder + e.name;
  }
  return "";
}

MetadataIndex::MetadataIndex(Runtime& rt, const std::string& folder) : rt_(rt), folder_(folder) {
  for (const files::DirEntry& e : rt.service<files::FileSystem>().list(folder, "*.xml")) {
    if (e.isDir) continue;
    // Each file is parsed once, when the index is built. Several metadata files that name the same
    // invoice are all kept, in listing order.
    if (std::optional<Metadata> m = metadataOf(rt, folder + e.name)) byInvoice_[m->fileName].push_back(e.name);
  }
}

std::string MetadataIndex::find(const std::string& name) const {
  const std::string wanted = MetadataFile::comparisonName(name);
  auto it = wanted.empty() ? byInvoice_.end() : byInvoice_.find(wanted);
  if (it == byInvoice_.end()) return "";
  for (const std::string& file : it->second)
    if (file != name && rt_.service<files::FileSystem>().exists(folder_ + file)) return folder_ + file;
  return "";
}

Date MetadataFile::settlementLimit(Date accepted, bool quarterly) {
  if (accepted.empty()) return Date();
  const int y = accepted.year(), m = accepted.month();
  // December, and under quarterly settlement any month of the last quarter, are capped at 31
  // December of the same year. This keeps the month from going past 12.
  if (m == 12 || (quarterly && m > 9)) return Date::fromYmd(y, 12, 31);
  if (!quarterly) return Date::fromYmd(y, m + 1, 15);
  const int quarterEnd = ((m - 1) / 3 + 1) * 3;
  // Example: acceptance in May gives quarterEnd 6, so the limit is 15 August. Under monthly
  // settlement, May gives 15 June.
  return Date::fromYmd(y, quarterEnd + 2, 15);
}

std::string MetadataFile::moveToDone(Runtime& rt, const std::string& invoicePath, std::string metaPath,
                                     const std::string& doneFolder) {
  if (metaPath.empty()) metaPath = find(rt, invoicePath);
  DoneFolder done(rt, doneFolder);
  for (const std::string& from : {invoicePath, metaPath})
    if (std::string why = from.empty() ? "" : done.moveIn(from); !why.empty()) return why;
  return "";
}

void registerMetadataFunctions(Runtime& rt) {
  rt.functions().add(names::kCercaFileMetadato, fnCercaFileMetadato);
  // The same function is lent under the same name to the invoice and deletion services, so they
  // find metadata files the same way.
  rt.service<invoices::InvoiceLent>().metadataFile = {names::kCercaFileMetadato, fnCercaFileMetadato};
  rt.service<deletion::DeletionLent>().metadataFile = {names::kCercaFileMetadato, fnCercaFileMetadato};
  rt.functions().add("GETMETADATI", fnGetMetadati);
  rt.functions().add("TRAVASAFTEL", fnTravasaFtel);
}

}  // namespace kob::felimport
