// Storing SdI receipts into the register records.
#include "books/exchange/receipt_store.h"

#include "books/common/outcome_box.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "books/exchange/exchange_names.h"
#include "books/exchange/receipt_name.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::exchange {

namespace {

// The two register fields of one slot: the memo takes the compressed bytes, the kind field takes
// the two-letter kind.
struct SlotFields {
  const char* memo;
  const char* kind;
};

// Anything but kOutcome maps to the delivery fields, kNone included; holds() and checked() reject
// kNone before this result is used.
SlotFields fieldsOf(ReceiptSlot slot) {
  return slot == ReceiptSlot::kOutcome ? SlotFields{"RICESITO", "TIPESI"} : SlotFields{"RICINV", "TIPINV"};
}

// "2026-01-15T10:20:30.000+01:00" -> the date; empty when it is not one.
Date receptionDate(std::string_view stamp) {
  // Only the positions of the two dashes are checked. Example: "2026-01-15T10:20:30" becomes
  // "20260115" for fromDtos. A text shorter than ten characters, or with dashes elsewhere, gives
  // an empty Date, which store() takes as no date.
  if (stamp.size() < 10 || stamp[4] != '-' || stamp[7] != '-') return Date();
  const std::string d = std::string(stamp.substr(0, 4)) + std::string(stamp.substr(5, 2)) +
                        std::string(stamp.substr(8, 2));
  return Date::fromDtos(d);
}

// The current record of `fel` rewritten with `values` through the
// all-or-nothing writer, a record held elsewhere refused without asking;
// `failure` is the text of a write that fails (its error was raised).
common::Outcome writeRecord(Runtime& rt, dbf::WorkArea& fel, data::FieldValues values, const char* failure) {
  data::Document doc;
  doc.replace(fel.alias(), fel.recno(), std::move(values));
  data::WriterOptions options;
  // A record locked by another user is refused at once, with no question asked.
  options.askOnLock = false;
  const data::WriteOutcome out = data::DocumentWriter(rt, options).write(doc);
  // A lock refusal gets its own message naming the record number. Other failures keep the writer's
  // outcome, but their message is replaced by `failure`.
  if (out.stage == data::WriteStage::LockRefused)
    return common::Outcome::refused("Registro delle fatture elettroniche: record n. " + std::to_string(fel.recno()) +
                                    " bloccato da un altro utente.");
  common::Outcome outcome = common::Outcome::of(out);
  if (!outcome.ok()) outcome.message = failure;
  return outcome;
}

// The receipt's kind known, a current record, the bytes read into `doc`.
common::Outcome checked(dbf::WorkArea& fel, std::string_view kind, std::string_view bytes, einvoice::XmlDocument& doc) {
  // The kind is checked first, then the current record, then the XML, so an unknown kind is
  // reported even with no record. On success `doc` holds the parsed receipt, and store() reads
  // IdentificativoSdI and DataOraRicezione from it.
  if (ReceiptName::slot(kind) == ReceiptSlot::kNone) return common::Outcome::refused("Tipo ricevuta non previsto");
  if (fel.eof()) return common::Outcome::refused("Fattura elettronica non presente in archivio");
  std::string why;
  if (!doc.parse(bytes, why)) return common::Outcome::refused("Il file della ricevuta non \xE8 leggibile:\n" + why);
  return common::Outcome::done();
}

}  // namespace

bool ReceiptStore::holds(dbf::WorkArea& fel, std::string_view kind) {
  const ReceiptSlot slot = ReceiptName::slot(kind);
  if (slot == ReceiptSlot::kNone) return false;
  return !fel.text(fieldsOf(slot).memo).empty();
}

common::Outcome ReceiptStore::check(dbf::WorkArea& fel, std::string_view kind, std::string_view bytes) {
  // The document is parsed only to validate it; only the outcome is returned.
  einvoice::XmlDocument doc;
  return checked(fel, kind, bytes, doc);
}

common::Outcome ReceiptStore::store(Runtime& rt, dbf::WorkArea& fel, std::string_view kind, std::string_view bytes,
                                    bool fillSdi) {
  einvoice::XmlDocument doc;
  // store() repeats every check itself, so it does not depend on an earlier check() call.
  if (common::Outcome refused = checked(fel, kind, bytes, doc); !refused.ok()) return refused;
  const SlotFields f = fieldsOf(ReceiptName::slot(kind));
  // The slot's memo is overwritten whatever it held. The kind is upper-cased and padded to two
  // characters, so "ns" is stored as "NS".
  data::FieldValues values = {{f.memo, Value::text(einvoice::StoredMemo::compress(bytes))},
                              {f.kind, Value::text(padRight(upperAscii(kind), 2))}};
  if (fillSdi) {
    // PROTSDI is filled only when it is blank after trimming and the receipt has an
    // IdentificativoSdI; a value already there is never replaced.
    if (trimmed(fel.text("PROTSDI")).empty())
      if (auto id = einvoice::textAt(doc, "IdentificativoSdI")) values.push_back({"PROTSDI", Value::text(trimmed(*id))});
    // The index is the field position minus one. DTRASM is filled only when it is not a date or is
    // an empty date, and only with a date that receptionDate() could read.
    const Value sent = fel.get(fel.fieldPos("DTRASM") - 1);
    if (!sent.isDate() || sent.asDate().empty())
      if (auto stamp = einvoice::textAt(doc, "DataOraRicezione")) {
        const Date d = receptionDate(trimmed(*stamp));
        if (!d.empty()) values.push_back({"DTRASM", Value::date(d)});
      }
  }
  // The memo, the kind and any SdI fields go out together as one replacement of the record.
  return writeRecord(rt, fel, std::move(values), "Impossibile scrivere la ricevuta nel registro delle fatture elettroniche");
}

common::Outcome ReceiptStore::storeSigned(Runtime& rt, dbf::WorkArea& fel, const std::string& name,
                                          std::string_view bytes) {
  // No kind, record or XML check is made here: the compressed bytes go into FILEXML and the name,
  // as given, into NOMEFILE.
  return writeRecord(rt, fel,
                     {{"FILEXML", Value::text(einvoice::StoredMemo::compress(bytes))}, {"NOMEFILE", Value::text(name)}},
                     "Impossibile scrivere la fattura firmata nel registro");
}

void registerReceiptStore(Runtime& rt) {
  rt.functions().add(names::kFtelStoreRicevuta, [](Runtime& rt, Args& a) {
    // A missing or non-text argument reads as "".
    auto arg = [&](size_t i) { return static_cast<size_t>(a.size()) > i && a[i].isText() ? a[i].textCopy() : std::string(); };
    const bool overwrite = a.size() > 4 && a[4].isLogical() && a[4].asLogical();
    dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
    std::string problem = "Registro delle fatture elettroniche non aperto";
    if (fel) {
      const int order = fel->order();
      // The search runs under order 1, and the caller's order is put back whether or not the key
      // was found; the record pointer stays where the seek left it. The key is tipo padded to one
      // character followed by protinv padded to five.
      fel->setOrder(1);
      const bool found = fel->seek(Value::text(padRight(arg(0), 1) + padRight(arg(1), 5)), false, false);
      fel->setOrder(order);
      problem = "Protocollo di invio non presente in archivio";
      if (found) {
        common::Outcome out = ReceiptStore::check(*fel, arg(2), arg(3));
        // When a receipt is already there and overwrite is not .T., the function returns .F. with
        // no message. Validation still runs first, so an unreadable file is reported even then.
        if (out.ok() && ReceiptStore::holds(*fel, arg(2)) && !overwrite) return Value::logical(false);
        // The SdI protocol and date are filled only for tipo "V", in any case.
        if (out.ok()) out = ReceiptStore::store(rt, *fel, arg(2), arg(3), upperAscii(arg(0)) == "V");
        return Value::logical(common::tell(rt, out));
      }
    }
    // Reached when the register is not open or the key is not found; `problem` holds the message
    // of the last step reached.
    forms::msgStop(rt, problem, "ERRORE");
    return Value::logical(false);
  });
}

}  // namespace kob::exchange
