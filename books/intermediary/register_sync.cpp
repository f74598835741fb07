// The synchronisation of the issued invoices' receipts with the service.
#include "books/intermediary/register_sync.h"

#include <vector>

#include "books/einvoice/base64.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/work_folders.h"
#include "books/exchange/exchange_names.h"
#include "books/intermediary/request_cipher.h"
#include "books/intermediary/service_operations.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::intermediary {

namespace {

// The progress note shown while one record is fetched; the record's document type and number are
// appended to it.
constexpr const char* kProgress = "Importazione in corso....\xA7\xA7" "Acquisizione ricevuta del documento:\xA7";

// One register record to fetch: its record number, used to write it back, and the texts copied
// from its fields.
struct Pending {
  uint32_t recno = 0;
  std::string number, id, docType, docNumber;  // PROTINV, IDFT, CAUS, NDOC
};

// Delivery kinds belong in RICINV/TIPINV and outcome kinds in RICESITO/TIPESI; a reply item of any
// other kind is dropped.
bool delivered(const std::string& kind) { return kind == "RC" || kind == "NS" || kind == "MC"; }
bool outcomeKind(const std::string& kind) { return kind == "NE" || kind == "DT" || kind == "AT"; }

// Takes the invoice XML out of the record's stored signed file. Failure at any step (nothing
// stored, no XML, a parse error, a missing node) counts as not FPA12, so such a record is pending
// only for its delivery receipt.
bool publicAdministration(dbf::WorkArea& fel) {
  std::optional<std::string> stored = einvoice::FelRegister::storedFile(fel);
  if (!stored) return false;
  std::optional<std::string> xml = einvoice::SignedEnvelope::invoiceXml(*stored);
  einvoice::XmlDocument doc;
  std::string problem;
  if (!xml || !doc.parse(*xml, problem)) return false;
  const xml::XPathNode n = doc.root().select_node("//DatiTrasmissione/FormatoTrasmissione");
  return n && trimmed(n.node().text().get()) == "FPA12";
}

// Visits every record by number, which moves the work area's position; run puts the position back
// afterwards. Because of the &&, the costly FPA12 check runs only when TIPESI is blank.
std::vector<Pending> pending(dbf::WorkArea& fel) {
  std::vector<Pending> out;
  const uint32_t count = fel.table().recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (!fel.goTo(r) || fel.deleted()) continue;
    if (fel.text("TIPO") != "V" || trimmed(fel.text("IDFT")).empty()) continue;
    const bool missing = !delivered(trimmed(fel.text("TIPINV"))) ||
                         (trimmed(fel.text("TIPESI")).empty() && publicAdministration(fel));
    if (missing)
      out.push_back({r, fel.text("PROTINV"), trimmed(fel.text("IDFT")), fel.text("CAUS"), fel.text("NDOC")});
  }
  return out;
}

// The NomeFile a receipt names; "" when it is not readable.
std::string receiptFileName(const std::string& receipt) {
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(receipt, problem)) return "";
  return einvoice::FileNames::baseName(einvoice::elementText(doc.first("NomeFile")));
}

// dd/mm/yyyy at the start of `dataora`; an empty date when it is not one.
Date receptionDate(const std::string& when) {
  // Texts shorter than ten characters give an empty date. Longer ones are cut to their first ten,
  // so a time after the date is ignored.
  if (when.size() < 10) return Date();
  return Date::parse(when.substr(0, 10), "dd/mm/yyyy", 1900);
}

// What the service gave for one record: its receipts (kind and bytes) and
// the changes of the record's own fields.
struct Fetched {
  std::vector<std::pair<std::string, std::string>> receipts;
  data::FieldValues fields;
};

// The receipts the register keeps and the fields the first one gives;
// false when none of them is one the register keeps.
bool readReceipts(const std::vector<ReplyItem>& items, Fetched& f) {
  // Every item of a kept kind is collected with its base64 text, in reply order. The fields are
  // then taken from the reply's first item, whatever its kind.
  for (const ReplyItem& item : items) {
    const std::string kind = trimmed(item.get("tipologia"));
    if (delivered(kind) || outcomeKind(kind)) f.receipts.emplace_back(kind, item.get("base64"));
  }
  if (f.receipts.empty()) return false;
  const ReplyItem& first = items.front();
  // PROTSDI is set only for a non-blank identifier, DTRASM only when dataora parses, and NOMEFILE
  // only when the first item's base64 field parses and names a file.
  if (!trimmed(first.get("identificativoSDI")).empty())
    f.fields.push_back({"PROTSDI", Value::text(trimmed(first.get("identificativoSDI")))});
  if (const Date d = receptionDate(trimmed(first.get("dataora"))); !d.empty())
    f.fields.push_back({"DTRASM", Value::date(d)});
  if (const std::string name = receiptFileName(first.get("base64")); !name.empty())
    f.fields.push_back({"NOMEFILE", Value::text(name)});
  return true;
}

// One record's receipts and signed copy from the service; false when no
// receipt came.
bool fetch(ServiceOperations& service, const std::string& id, Fetched& f) {
  std::vector<ReplyItem> receipts;
  // Both calls select by the record's intermediary id with no date range. A failed receipts call,
  // or a reply with no kept kind, abandons the record before the issued invoice is asked for.
  if (!service.receipts({true, id, {}, {}}, receipts) || !readReceipts(receipts, f)) return false;
  std::vector<ReplyItem> issued;
  // The signed copy is optional. A failed call, an empty reply, a missing base64p7m, a failed
  // decode or empty bytes leave FILEXML out, and the record still counts as fetched.
  if (service.issued({true, id, {}, {}}, issued) && !issued.empty() && issued.front().has("base64p7m")) {
    std::optional<std::string> signedFile = einvoice::Base64::decode(issued.front().get("base64p7m"));
    if (signedFile && !signedFile->empty())
      f.fields.push_back({"FILEXML", Value::text(einvoice::StoredMemo::compress(*signedFile))});
  }
  return true;
}

// The receipts go through the register's receipt store when the exchange
// module provides it (FTELSTORERICEVUTA), else into the record's memos
// with the other fields. False when none was stored.
bool storeReceipts(Runtime& rt, const Pending& p, Fetched& f) {
  // With no store registered, each receipt becomes a compressed memo plus its kind, in the
  // delivery or outcome pair of fields, and this branch always reports success.
  if (!rt.functions().find(exchange::names::kFtelStoreRicevuta)) {
    for (const auto& [kind, bytes] : f.receipts) {
      const std::string stored = einvoice::StoredMemo::compress(bytes);
      f.fields.push_back({delivered(kind) ? "RICINV" : "RICESITO", Value::text(stored)});
      f.fields.push_back({delivered(kind) ? "TIPINV" : "TIPESI", Value::text(kind)});
    }
    return true;
  }
  // With the store, each receipt is passed by name with "V", the record's PROTINV, its kind and
  // its raw bytes. Only a logical true reply counts, and at least one must count.
  int stored = 0;
  for (const auto& [kind, bytes] : f.receipts) {
    const std::optional<Value> done = callIfRegistered(
        rt, exchange::names::kFtelStoreRicevuta,
        {Value::text("V"), Value::text(p.number), Value::text(kind), Value::text(bytes), Value::logical(true)});
    if (done && done->isLogical() && done->asLogical()) ++stored;
  }
  return stored > 0;
}

// No fields counts as written. The record is replaced by number through a Document, so the writer
// applies all fields or none; its message, when there is one, is shown to the user.
bool writeFields(Runtime& rt, const Pending& p, const data::FieldValues& fields) {
  if (fields.empty()) return true;
  data::Document doc;
  doc.replace("fel", p.recno, fields);
  data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
  if (!out.ok() && !out.message.empty()) forms::msgStop(rt, out.message, "ERRORE");
  return out.ok();
}

// The summary shown to the user for no new receipt, one, or several.
std::string outcomeText(int count) {
  if (count == 0) return "Nessuna nuova ricevuta di invio/esito\n\n\xE8 attualmente disponibile nel canale SDI";
  if (count == 1) return "E' stata importata dal canale SDI\n\nuna nuova ricevuta di invio/esito ";
  return "Sono state importate dal canale SDI\n\n" + std::to_string(count) + " nuove ricevute di invio/esito ";
}

}  // namespace

int RegisterSync::run(Runtime& rt) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  // The selected work area is remembered and selected again because opening fel may change the
  // selection. fel is then looked up again; if it is still missing, the failure is shown and -1
  // returned.
  const int selected = areas.currentNumber();
  if (!areas.find("fel")) (void)data::getArea(rt, "fel", false, false);
  areas.select(selected);
  dbf::WorkArea* fel = areas.find("fel");
  if (!fel) {
    forms::msgStop(rt, "Impossibile accedere al registro di fatturazione elettronica", "ERRORE");
    return -1;
  }
  // The position is remembered unless at end of file, because pending moves through every record.
  // It is restored after the scan and again at the end.
  const uint32_t back = fel->eof() ? 0 : fel->recno();
  const std::vector<Pending> todo = pending(*fel);
  if (back > 0) fel->goTo(back);
  // No pending record returns 0 with no service call and no message.
  if (todo.empty()) return 0;

  ServiceOperations service(rt);
  int count = 0;
  for (const Pending& p : todo) {
    Fetched fetched;
    bool got = false;
    {
      forms::WaitWindow note(rt, std::string(kProgress) + trimmed(p.docType) + " " + trimmed(p.docNumber));
      got = fetch(service, p.id, fetched);
    }
    if (!got) continue;
    const bool stored = storeReceipts(rt, p, fetched);
    // A record counts only when its receipts were stored and its fields written. Its fields are
    // written even when storing failed.
    if (writeFields(rt, p, fetched.fields) && stored) ++count;
  }
  if (back > 0) fel->goTo(back);
  forms::msgInfo(rt, outcomeText(count));
  return count;
}

}  // namespace kob::intermediary
