// Re-linking customer payments to the documents they settle.
#include "books/ledgers/payment_relink.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/journal/numbering.h"
#include "books/journal/stored_document.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::ledgers {

using common::MovField;
using common::PartyKind;
using common::RowLetter;

namespace {

// Order 5 of `mov` keeps rows with a blank reference type first, which blankPayments relies on to
// stop early.
constexpr int kByReference = 5;
constexpr const char* kNotDone = "Collegamento dei pagamenti non eseguito.";

struct Payment {
  uint32_t recno;
  std::string key;  // party + referenced date + referenced number
};

// Example: kind, code, the reference date as yyyymmdd (or 8 spaces when it is not a date) and the
// reference number, joined with no separator.
std::string referenceKey(dbf::WorkArea& mov) {
  const Value d = mov.value(MovField::kRefDate);
  return mov.text(MovField::kKind) + mov.text(MovField::kCode) +
         (d.isDate() ? d.asDate().dtos() : std::string(8, ' ')) + mov.text(MovField::kRefNumber);
}

// The customer payments whose reference type is blank (order 5 keeps them first).
std::vector<Payment> blankPayments(dbf::WorkArea& mov) {
  std::vector<Payment> out;
  mov.setOrder(kByReference);
  // The walk ends at the first row with a reference type; only customer rows that are not open
  // items are collected.
  for (mov.goTop(); !mov.eof() && trimmed(mov.text(MovField::kRefType)).empty(); mov.skip(1))
    if (common::partyKindAt(mov) == PartyKind::Customer && common::rowLetterAt(mov) != RowLetter::OpenItem)
      out.push_back({mov.recno(), referenceKey(mov)});
  return out;
}

// For every reference key, the type of the earliest-recorded row holding it.
std::unordered_map<std::string, std::string> earliestTypes(dbf::WorkArea& mov) {
  std::unordered_map<std::string, std::string> out;
  mov.setOrder(0);
  // Record order, and try_emplace keeps the first row seen, so later rows with the same key never
  // overwrite it; a blank payment can itself be that first row.
  for (mov.goTop(); !mov.eof(); mov.skip(1)) out.try_emplace(referenceKey(mov), mov.text(MovField::kRefType));
  return out;
}

// The payment row rewritten from its stored record with `type`, in the
// posted document of its own document.
void addRelink(dbf::WorkArea& mov, uint32_t recno, const std::string& type,
               std::map<std::string, journal::PostedDocument>& documents) {
  mov.goTo(recno);
  common::JournalRecord r = common::journalRecordOf(mov);
  r.refType = type;
  // Rows of one document share one entry, keyed by date, type and number, so its head is read only
  // once.
  journal::PostedDocument& d = documents[r.date.dtos() + r.type + r.number];
  if (!d.head) d.head = journal::StoredDocument::read(mov, journal::StoredDocument::keyOf(r)).head;
  d.rewritten.emplace_back(recno, std::move(r));
}

}  // namespace

RelinkPlan planRelink(dbf::WorkArea& mov) {
  RelinkPlan plan;
  data::TableVisit visit(mov);
  const std::vector<Payment> payments = blankPayments(mov);
  // With no blank payments, the earliest types are never computed.
  if (payments.empty()) return plan;
  const std::unordered_map<std::string, std::string> types = earliestTypes(mov);
  std::map<std::string, journal::PostedDocument> documents;
  for (const Payment& p : payments) {
    const auto t = types.find(p.key);
    // Payments whose key has no row, or whose earliest row also has a blank type, are left as they
    // are.
    if (t == types.end() || trimmed(t->second).empty()) continue;
    addRelink(mov, p.recno, t->second, documents);
    ++plan.relinked;
  }
  // The map orders documents by their key text, so they are posted in date order, then by type and
  // number.
  for (auto& [key, d] : documents) plan.posting.documents.push_back(std::move(d));
  return plan;
}

RelinkOutcome writeRelink(Runtime& rt, RelinkPlan& plan) {
  RelinkOutcome out;
  // With nothing to post, the outcome stays the default and relinked stays 0.
  if (plan.posting.documents.empty()) return out;
  if (common::Outcome written = journal::JournalGateway::post(rt, plan.posting); !written.ok()) {
    // On failure the outcome carries the error ended with kNotDone, and relinked stays 0.
    static_cast<common::Outcome&>(out) = written.endWith(kNotDone);
    return out;
  }
  out.relinked = plan.relinked;
  return out;
}

RelinkOutcome relinkPayments(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::AreasCloser closeAll{areas};
  // The refusal text tells the user that the movements archive is not available for exclusive use.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7*mov")) {
    RelinkOutcome out;
    static_cast<common::Outcome&>(out) =
        common::Outcome::refused(std::string(kNotDone) + "\n\nL'archivio dei movimenti non \xE8 disponibile in uso esclusivo.");
    return out;
  }
  RelinkPlan plan = planRelink(*areas.find("mov"));
  return writeRelink(rt, plan);
}

void relinkPaymentsScreen(Runtime& rt) {
  if (!forms::msgNoYes(rt,
                       "Confermi il controllo e l'eventuale\nriallineamento dei pagamenti con i documenti da cui "
                       "derivano?\n\nQuesta funzione \xE8 utile in seguito\nad una nuova generazione dei movimenti di "
                       "apertura"))
    return;
  const RelinkOutcome out = relinkPayments(rt);
  // The success message is shown only when tell() returns true for the outcome.
  if (common::tell(rt, out)) forms::msgInfo(rt, "Elaborazione terminata con successo", "AVVISO");
}

}  // namespace kob::ledgers
