// Storing SdI receipts into the register records.
#include "books/exchange/receipt_store.h"

#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "books/exchange/exchange_names.h"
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

// "2026-01-15T10:20:30.000+01:00" -> the date; empty when it is not one.
Date receptionDate(std::string_view stamp) {
  if (stamp.size() < 10 || stamp[4] != '-' || stamp[7] != '-') return Date();
  const std::string d = std::string(stamp.substr(0, 4)) + std::string(stamp.substr(5, 2)) +
                        std::string(stamp.substr(8, 2));
  return Date::fromDtos(d);
}

bool lockRecord(dbf::WorkArea& fel, std::string& problem) {
  if (!fel.table().shared() || fel.lockRecord(fel.recno(), false)) return true;
  problem = "Registro delle fatture elettroniche: record n. " + std::to_string(fel.recno()) +
            " bloccato da un altro utente.";
  return false;
}

}  // namespace

bool ReceiptStore::holds(dbf::WorkArea& fel, std::string_view kind) {
  const ReceiptSlot slot = ReceiptName::slot(kind);
  if (slot == ReceiptSlot::kNone) return false;
  return !fel.text(fieldsOf(slot).memo).empty();
}

ReceiptStore::Result ReceiptStore::store(Runtime& rt, dbf::WorkArea& fel, std::string_view kind,
                                         std::string_view bytes, bool fillSdi, bool overwrite, std::string& problem) {
  (void)rt;
  const ReceiptSlot slot = ReceiptName::slot(kind);
  if (slot == ReceiptSlot::kNone) {
    problem = "Tipo ricevuta non previsto";
    return Result::kFailed;
  }
  if (fel.eof()) {
    problem = "Fattura elettronica non presente in archivio";
    return Result::kFailed;
  }
  einvoice::XmlDocument doc;
  std::string why;
  if (!doc.parse(bytes, why)) {
    problem = "Il file della ricevuta non \xE8 leggibile:\n" + why;
    return Result::kFailed;
  }
  if (holds(fel, kind) && !overwrite) return Result::kKept;
  if (!lockRecord(fel, problem)) return Result::kFailed;
  const SlotFields f = fieldsOf(slot);
  fel.put(f.memo, Value::text(einvoice::StoredMemo::compress(bytes)));
  fel.put(f.kind, Value::text(padRight(upperAscii(kind), 2)));
  if (fillSdi) {
    if (trimmed(fel.text("PROTSDI")).empty())
      if (auto id = einvoice::textAt(doc, "IdentificativoSdI")) fel.put("PROTSDI", Value::text(trimmed(*id)));
    const Value sent = fel.get(fel.fieldPos("DTRASM") - 1);
    if (!sent.isDate() || sent.asDate().empty())
      if (auto stamp = einvoice::textAt(doc, "DataOraRicezione")) {
        const Date d = receptionDate(trimmed(*stamp));
        if (!d.empty()) fel.put("DTRASM", Value::date(d));
      }
  }
  bool written = fel.commit();
  if (fel.table().shared()) written &= fel.unlock(fel.recno());
  if (!written) {
    problem = "Impossibile scrivere la ricevuta nel registro delle fatture elettroniche";
    return Result::kFailed;
  }
  return Result::kStored;
}

void registerReceiptStore(Runtime& rt) {
  rt.functions().add(names::kFtelStoreRicevuta, [](Runtime& rt, Args& a) {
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
        const ReceiptStore::Result r = ReceiptStore::store(rt, *fel, arg(2), arg(3), upperAscii(arg(0)) == "V", overwrite, problem);
        if (r != ReceiptStore::Result::kFailed) return Value::logical(r == ReceiptStore::Result::kStored);
      }
    }
    forms::msgStop(rt, problem, "ERRORE");
    return Value::logical(false);
  });
}

}  // namespace kob::exchange
