// Storing SdI receipts into the register records.
#include "books/exchange/receipt_store.h"

#include "books/common/outcome_box.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "books/exchange/receipt_name.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/forms/msgbox.h"

namespace kob::exchange {

namespace {

struct SlotFields {
  const char* memo;
  const char* kind;
};

SlotFields fieldsOf(ReceiptSlot slot) {
  return slot == ReceiptSlot::kOutcome ? SlotFields{"RICESITO", "TIPESI"} : SlotFields{"RICINV", "TIPINV"};
}

void putField(dbf::WorkArea& fel, const char* field, const Value& v) { fel.put(fel.fieldPos(field) - 1, v); }

// "2026-01-15T10:20:30.000+01:00" -> the date; empty when it is not one.
Date receptionDate(std::string_view stamp) {
  if (stamp.size() < 10 || stamp[4] != '-' || stamp[7] != '-') return Date();
  const std::string d = std::string(stamp.substr(0, 4)) + std::string(stamp.substr(5, 2)) +
                        std::string(stamp.substr(8, 2));
  return Date::fromDtos(d);
}

common::Outcome lockRecord(dbf::WorkArea& fel) {
  if (!fel.table().shared() || fel.lockRecord(fel.recno(), false)) return common::Outcome::done();
  return common::Outcome::refused("Registro delle fatture elettroniche: record n. " + std::to_string(fel.recno()) +
                                  " bloccato da un altro utente.");
}

// The current record written and its lock released; `failure` when it cannot be.
common::Outcome commitRecord(dbf::WorkArea& fel, const char* failure) {
  bool written = fel.commit();
  if (fel.table().shared()) written &= fel.unlock(fel.recno());
  return written ? common::Outcome::done() : common::Outcome::refused(failure);
}

// The receipt's kind known, a current record, the bytes read into `doc`.
common::Outcome checked(dbf::WorkArea& fel, std::string_view kind, std::string_view bytes, einvoice::XmlDocument& doc) {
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
  einvoice::XmlDocument doc;
  return checked(fel, kind, bytes, doc);
}

common::Outcome ReceiptStore::store(dbf::WorkArea& fel, std::string_view kind, std::string_view bytes, bool fillSdi) {
  einvoice::XmlDocument doc;
  if (common::Outcome refused = checked(fel, kind, bytes, doc); !refused.ok()) return refused;
  if (common::Outcome locked = lockRecord(fel); !locked.ok()) return locked;
  const SlotFields f = fieldsOf(ReceiptName::slot(kind));
  putField(fel, f.memo, Value::text(einvoice::StoredMemo::compress(bytes)));
  putField(fel, f.kind, Value::text(padRight(upperAscii(kind), 2)));
  if (fillSdi) {
    if (trimmed(fel.text("PROTSDI")).empty())
      if (auto id = einvoice::textAt(doc, "IdentificativoSdI")) putField(fel, "PROTSDI", Value::text(trimmed(*id)));
    const Value sent = fel.get(fel.fieldPos("DTRASM") - 1);
    if (!sent.isDate() || sent.asDate().empty())
      if (auto stamp = einvoice::textAt(doc, "DataOraRicezione")) {
        const Date d = receptionDate(trimmed(*stamp));
        if (!d.empty()) putField(fel, "DTRASM", Value::date(d));
      }
  }
  return commitRecord(fel, "Impossibile scrivere la ricevuta nel registro delle fatture elettroniche");
}

common::Outcome ReceiptStore::storeSigned(dbf::WorkArea& fel, const std::string& name, std::string_view bytes) {
  if (common::Outcome locked = lockRecord(fel); !locked.ok()) return locked;
  putField(fel, "FILEXML", Value::text(einvoice::StoredMemo::compress(bytes)));
  putField(fel, "NOMEFILE", Value::text(name));
  return commitRecord(fel, "Impossibile scrivere la fattura firmata nel registro");
}

void registerReceiptStore(Runtime& rt) {
  rt.functions().add("FTELSTORERICEVUTA", [](Runtime& rt, Args& a) {
    auto arg = [&](size_t i) { return static_cast<size_t>(a.size()) > i && a[i].isText() ? a[i].textCopy() : std::string(); };
    const bool overwrite = a.size() > 4 && a[4].isLogical() && a[4].asLogical();
    dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
    std::string problem = "Registro delle fatture elettroniche non aperto";
    if (fel) {
      const int order = fel->order();
      fel->setOrder(1);
      const bool found = fel->seek(Value::text(padRight(arg(0), 1) + padRight(arg(1), 5)), false, false);
      fel->setOrder(order);
      problem = "Protocollo di invio non presente in archivio";
      if (found) {
        common::Outcome out = ReceiptStore::check(*fel, arg(2), arg(3));
        if (out.ok() && ReceiptStore::holds(*fel, arg(2)) && !overwrite) return Value::logical(false);
        if (out.ok()) out = ReceiptStore::store(*fel, arg(2), arg(3), upperAscii(arg(0)) == "V");
        return Value::logical(common::tell(rt, out));
      }
    }
    forms::msgStop(rt, problem, "ERRORE");
    return Value::logical(false);
  });
}

}  // namespace kob::exchange
