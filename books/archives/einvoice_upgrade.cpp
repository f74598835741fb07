// The conversions of `fel` of the upgrade: compressed memos, signed files
// moved, receipts read into the register's fields.
#include "books/archives/einvoice_upgrade.h"

#include <optional>
#include <string>
#include <string_view>

#include "books/archives/table_restructure.h"
#include "books/archives/upgrade_data.h"
#include "books/archives/upgrade_log.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "platform/core/text.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::archives {

namespace {

using einvoice::StoredMemo;

// These are the memo fields that compressEinvoiceMemos checks and compresses, record by record.
constexpr const char* kMemos[] = {"FILEXML", "FILEP7M", "RICINV", "RICESITO"};

// A field missing from the table's older structure reads as empty, which every caller treats as
// nothing to convert.
std::string felText(dbf::WorkArea& a, const char* name) { return a.fieldPos(name) > 0 ? a.text(name) : std::string(); }

void putFel(dbf::WorkArea& a, const char* name, const std::string& value) {
  // Nothing is written when the field is missing or already holds the value, so unchanged records
  // get no put.
  if (a.fieldPos(name) > 0 && a.text(name) != value) a.put(name, Value::text(value));
}

// A memo holding text not yet stored compressed.
bool plainMemo(dbf::WorkArea& a, const char* memo) {
  const std::string m = felText(a, memo);
  // An empty memo, or one already compressed, is false, so compressMemo never compresses a memo
  // twice.
  return !m.empty() && !StoredMemo::compressed(m);
}

void compressMemo(dbf::WorkArea& a, const char* memo) {
  if (plainMemo(a, memo)) putFel(a, memo, StoredMemo::compress(felText(a, memo)));
}

std::optional<std::string> expandedMemo(const std::string& stored) {
  // Plain text is returned as it is; a compressed memo that does not expand gives nothing, and
  // parseStored then fails.
  if (StoredMemo::compressed(stored)) return StoredMemo::expand(stored);
  return stored;
}

// Whether a live record of the stored `fel` answers `test`; nothing when
// the table cannot be opened.
template <class F>
std::optional<bool> anyStored(Runtime& rt, F&& test) {
  // `fel` is closed so it can be opened as the stored table, which is then closed under the alias
  // "__OLD" once the scan ends.
  closeTable(rt, "fel");
  dbf::WorkArea* a = storedTable(rt, "fel");
  if (!a) return std::nullopt;
  bool found = false;
  // Deleted records are skipped, and the scan stops at the first record that passes the test.
  for (a->goTop(); !found && !a->eof(); a->skip(1)) found = !a->deleted() && test(*a);
  closeTable(rt, "__OLD");
  return found;
}

// A refused rewrite leaves its message in the upgrade log. The caller gets only the yes or no.
bool rewriteFel(Runtime& rt, UpgradeLog& log, bool toDictionary, const RecordConvert& convert) {
  closeTable(rt, "fel");
  const common::Outcome o = rewriteTable(rt, "fel", toDictionary, convert);
  if (!o.ok()) log.line(o.message);
  return o.ok();
}

bool localNameIs(const xml::Node& n, std::string_view name) {
  const std::string_view full = n.name();
  const size_t colon = full.rfind(':');
  // Only the part after the last colon is compared, so "p:FatturaElettronicaHeader" and an
  // unprefixed "FatturaElettronicaHeader" both match.
  return (colon == std::string_view::npos ? full : full.substr(colon + 1)) == name;
}

bool parseStored(const std::string& stored, einvoice::XmlDocument& doc) {
  std::optional<std::string> file = expandedMemo(stored);
  // A signed envelope is unwrapped to its inner XML before parsing. The parser's problem text is
  // discarded.
  if (file && einvoice::SignedEnvelope::isSigned(*file)) file = einvoice::SignedEnvelope::invoiceXml(*file);
  std::string problem;
  return file && doc.parse(*file, problem);
}

// Whether a stored document (compressed or not, signed or not) is an e-invoice.
bool isInvoice(const std::string& stored) {
  einvoice::XmlDocument doc;
  return parseStored(stored, doc) &&
         doc.node().find_node([](xml::Node n) { return localNameIs(n, "FatturaElettronicaHeader"); });
}

std::string documentName(dbf::WorkArea& a) { return felText(a, "CAUS") + felText(a, "NDOC"); }

// The signed file into FILEXML; the document checked, then compressed.
bool moveSignedFile(dbf::WorkArea& a, UpgradeLog& log) {
  const std::string signedFile = felText(a, "FILEP7M");
  // FILEP7M wins: its content replaces FILEXML, compressed unless it already is. Without it,
  // FILEXML is compressed only if it holds plain XML.
  if (!signedFile.empty())
    putFel(a, "FILEXML", StoredMemo::compressed(signedFile) ? signedFile : StoredMemo::compress(signedFile));
  else if (felText(a, "FILEXML").find("<?xml") != std::string::npos)
    compressMemo(a, "FILEXML");
  // Whatever is not an e-invoice is only logged and is still kept. Because this always returns
  // true, one bad document never stops the rewrite.
  if (isInvoice(felText(a, "FILEXML")))
    compressMemo(a, "FILEXML");
  else
    log.line("Formato file fattura elettronica non riconosciuto per il documento " + documentName(a));
  return true;
}

bool moveSignedFiles(Runtime& rt, UpgradeLog& log) {
  // The test only asks whether the field FILEP7M exists. A table with no live record answers false
  // and is not rewritten.
  std::optional<bool> old = anyStored(rt, [](dbf::WorkArea& r) { return r.fieldPos("FILEP7M") > 0; });
  if (!old) return false;
  // An unopenable table fails the step. A table without FILEP7M counts as done without a rewrite.
  return !*old || rewriteFel(rt, log, false, [&log](dbf::WorkArea& r) { return moveSignedFile(r, log); });
}

// The text of the element after the "nome" child holding `name`, among the
// "metadato" elements of "metadatiFattura".
std::optional<std::string> metadataValue(const einvoice::XmlDocument& doc, std::string_view name) {
  // When there is no "metadatiFattura", the found node is empty and has no children, so the result
  // is nothing.
  xml::Node list = doc.node().find_node([](xml::Node n) { return localNameIs(n, "metadatiFattura"); });
  for (xml::Node m : list.children()) {
    if (!localNameIs(m, "metadato")) continue;
    for (xml::Node c : m.children())
      if (localNameIs(c, "nome") && lowerAscii(trimmed(c.text().get())) == name)
        if (xml::Node v = c.next_sibling(); v) return einvoice::decodeText(trimmed(v.text().get()));
  }
  return std::nullopt;
}

// The SdI number and file name of the record's receipt.
void readReceipt(dbf::WorkArea& a, UpgradeLog& log) {
  // An empty outcome receipt clears TIPESI. An empty delivery receipt clears TIPINV, and there is
  // nothing more to read.
  if (felText(a, "RICESITO").empty()) putFel(a, "TIPESI", "");
  if (felText(a, "RICINV").empty()) {
    putFel(a, "TIPINV", "");
    return;
  }
  einvoice::XmlDocument doc;
  std::optional<std::string> id, name;
  // TIPINV "MT" marks a metadata file, which is read through its "idfile"/"nomefile" entries; any
  // other receipt is read through its IdentificativoSdI and NomeFile elements.
  const bool metadata = trimmed(felText(a, "TIPINV")) == "MT";
  if (parseStored(felText(a, "RICINV"), doc)) {
    id = metadata ? metadataValue(doc, "idfile") : einvoice::textAt(doc, "IdentificativoSdI");
    name = metadata ? metadataValue(doc, "nomefile") : einvoice::textAt(doc, "NomeFile");
  }
  if (id) putFel(a, "PROTSDI", trimmed(*id));
  if (name) putFel(a, "NOMEFILE", trimmed(*name));
  // If one value is missing, the other is still written; a single log line names the document.
  if (!id || !name) log.line("Formato file metadati non riconosciuto per il documento " + documentName(a));
}

}  // namespace

bool compressEinvoiceMemos(Runtime& rt, UpgradeLog& log) {
  // A folder already at 1.2.000 or later, or one without `fel`, has nothing to do and succeeds.
  if (!olderThan(rt, "1.2.000") || !hasTable(rt, "fel")) return true;
  std::optional<bool> any = anyStored(rt, [](dbf::WorkArea& r) {
    for (const char* memo : kMemos)
      if (plainMemo(r, memo)) return true;
    return false;
  });
  if (!any) return false;
  return !*any || rewriteFel(rt, log, false, [](dbf::WorkArea& r) {
    for (const char* memo : kMemos) compressMemo(r, memo);
    return true;
  });
}

bool einvoiceReceiptFields(Runtime& rt, UpgradeLog& log) {
  if (!hasTable(rt, "fel")) return true;
  // The signed files are moved whatever the folder's version; only the receipt reading depends on
  // 1.3.000.
  if (!moveSignedFiles(rt, log)) return false;
  if (!olderThan(rt, "1.3.000")) return true;
  // With toDictionary true, the rewritten table takes the dictionary's structure while each
  // record's receipt is read.
  return rewriteFel(rt, log, true, [&log](dbf::WorkArea& r) {
    readReceipt(r, log);
    return true;
  });
}

common::Outcome restructureEinvoices(Runtime& rt, UpgradeLog& log) {
  // The move runs first, while the old structure still has FILEP7M; a failed move stops the
  // restructure.
  if (hasTable(rt, "fel") && !moveSignedFiles(rt, log)) return common::Outcome::refused("   ERRORE IN ALLINEAMENTO ARCHIVIO fel");
  return restructureTable(rt, "fel");
}

}  // namespace kob::archives
