// The readers' questions answered from the open tables.
#include "books/importers/table_lookups.h"

#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {

namespace {

// Seeks `key` as text on order 1 of the table opened under `alias`; false when the table cannot be
// visited or no record is found.
bool found(Runtime& rt, std::string_view alias, const std::string& key) {
  data::TableVisit t(rt, alias);
  if (!t) return false;
  t->setOrder(1);
  return t->seek(Value::text(key), false, false) && t->found();
}

// Chart accounts must be exactly six characters with no blank. Party codes must be one to six
// characters; they are padded to six and prefixed with the kind's field text before the `ana`
// seek, so "42" is sought as fieldText + "42    ". Any other kind is never an account.
bool accountExists(Runtime& rt, common::PartyKind kind, const std::string& code) {
  if (kind == common::PartyKind::Account)
    return code.size() == 6 && code.find(' ') == std::string::npos && found(rt, "pdc", code);
  if (common::isParty(kind)) return !code.empty() && code.size() <= 6 && found(rt, "ana", common::fieldText(kind) + padRight(code, 6));
  return false;
}

// Letter, kind, debit and credit must match exactly; code and description match with surrounding
// blanks ignored.
bool sameLine(const common::JournalRecord& a, const common::JournalRecord& b) {
  return a.letter == b.letter && a.kind == b.kind && trimmed(a.code) == trimmed(b.code) && a.debit == b.debit &&
         a.credit == b.credit && trimmed(a.descr) == trimmed(b.descr);
}

// Walks order kByDate from the first row of the head's day (its dtos text) while the date stays
// the same, counting undeleted rows that match the head.
int bookedCount(Runtime& rt, const common::JournalRecord& head) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return 0;
  mov->setOrder(journal::Numbering::kByDate);
  int n = 0;
  const std::string day = head.date.dtos();
  for (mov->seek(Value::text(day), true, false); !mov->eof() && mov->date(common::MovField::kDate) == head.date; mov->skip(1))
    if (!mov->deleted() && sameLine(common::journalRecordOf(*mov), head)) ++n;
  return n;
}

}  // namespace

// Only all-digit codes of one to six characters get leading zeros, so " 42 " gives "000042". "A1"
// or a seven-digit code comes back trimmed but unpadded, and a blank code comes back empty.
std::string partyCode(std::string_view code) {
  const std::string t = trimmed(code);
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return t;
  return std::string(6 - t.size(), '0') + t;
}

Lookups tableLookups(Runtime& rt) {
  Lookups l;
  // Every lambda captures rt by reference, so the Lookups must not outlive the Runtime.
  l.account = [&rt](common::PartyKind kind, const std::string& code) { return accountExists(rt, kind, code); };
  l.headed = [&rt](const std::string& type, const std::string& number) {
    return journal::Numbering::storedDate(rt, type, number).has_value();
  };
  l.headedOn = [&rt](const std::string& type, const std::string& number, Date date) {
    data::TableVisit mov(rt, "mov");
    if (!mov) return false;
    mov->setOrder(journal::Numbering::kByNumber);
    // The key is the type padded to 2, the number padded to 6, then the date's dtos text: type
    // "FA" and number "12" give "FA12    " followed by the date.
    return mov->seek(Value::text(padRight(type, 2) + padRight(number, 6) + date.dtos()), false, false) && mov->found();
  };
  l.booked = [&rt](const common::JournalRecord& head) { return bookedCount(rt, head); };
  l.documentType = [&rt](const std::string& type) { return journal::DocumentTypes::find(rt, type).has_value(); };
  return l;
}

}  // namespace kob::importers
