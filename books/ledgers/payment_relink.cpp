// Re-linking customer payments to the documents they settle.
#include "books/ledgers/payment_relink.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::ledgers {

using common::PartyKind;
using common::RowLetter;

namespace {

constexpr int kByReference = 5;
constexpr const char* kNotDone = "Collegamento dei pagamenti non eseguito.";

struct Payment {
  uint32_t recno;
  std::string key;  // party + referenced date + referenced number
};

std::string referenceKey(dbf::WorkArea& mov) {
  const Value d = mov.value("DDOCUM");
  return mov.text("CONTIP") + mov.text("CODICE") + (d.isDate() ? d.asDate().dtos() : std::string(8, ' ')) +
         mov.text("NDOCUM");
}

// The customer payments whose reference type is blank (order 5 keeps them first).
std::vector<Payment> blankPayments(dbf::WorkArea& mov) {
  std::vector<Payment> out;
  mov.setOrder(kByReference);
  for (mov.goTop(); !mov.eof() && trimmed(mov.text("CDOCUM")).empty(); mov.skip(1))
    if (common::partyKindAt(mov) == PartyKind::Customer && common::rowLetterAt(mov) != RowLetter::OpenItem)
      out.push_back({mov.recno(), referenceKey(mov)});
  return out;
}

// For every reference key, the type of the earliest-recorded row holding it.
std::unordered_map<std::string, std::string> earliestTypes(dbf::WorkArea& mov) {
  std::unordered_map<std::string, std::string> out;
  mov.setOrder(0);
  for (mov.goTop(); !mov.eof(); mov.skip(1)) out.try_emplace(referenceKey(mov), mov.text("CDOCUM"));
  return out;
}

}  // namespace

RelinkOutcome relinkPayments(Runtime& rt) {
  RelinkOutcome out;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::AreasCloser closeAll{areas};
  if (!data::netAprFile(rt, "semnet\xA7*mov")) {
    static_cast<common::Outcome&>(out) =
        common::Outcome::refused(std::string(kNotDone) + "\n\nL'archivio dei movimenti non \xE8 disponibile in uso esclusivo.");
    return out;
  }
  dbf::WorkArea& mov = *areas.find("mov");
  const std::vector<Payment> payments = blankPayments(mov);
  if (payments.empty()) return out;
  const std::unordered_map<std::string, std::string> types = earliestTypes(mov);
  data::Document doc;
  for (const Payment& p : payments) {
    const auto t = types.find(p.key);
    if (t == types.end() || trimmed(t->second).empty()) continue;
    doc.replace("mov", p.recno, {{"CDOCUM", Value::text(t->second)}});
    ++out.relinked;
  }
  if (doc.empty()) return out;
  const data::WriteOutcome written = data::DocumentWriter(rt).write(doc);
  if (!written.ok()) {
    static_cast<common::Outcome&>(out) = common::Outcome::of(written).endWith(kNotDone);
    out.relinked = 0;
  }
  return out;
}

void relinkPaymentsScreen(Runtime& rt) {
  if (!forms::msgNoYes(rt,
                       "Confermi il controllo e l'eventuale\nriallineamento dei pagamenti con i documenti da cui "
                       "derivano?\n\nQuesta funzione \xE8 utile in seguito\nad una nuova generazione dei movimenti di "
                       "apertura"))
    return;
  const RelinkOutcome out = relinkPayments(rt);
  if (common::tell(rt, out)) forms::msgInfo(rt, "Elaborazione terminata con successo", "AVVISO");
}

}  // namespace kob::ledgers
