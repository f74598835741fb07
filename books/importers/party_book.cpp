// The parties of the address book as an import sees them while it plans.
#include "books/importers/party_book.h"

#include "books/importers/import_writer.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {
namespace {

using common::PartyKind;

// The orders of `ana` used here, with the key each is sought by: kind + code, kind + VAT number
// padded to 11, kind + fiscal code padded to 16.
constexpr int kByCode = 1, kByVat = 3, kByFiscal = 4;

std::string kindText(PartyKind k) { return common::fieldText(k); }

}  // namespace

std::optional<std::string> PartyBook::seek(int order, const std::string& key) {
  data::TableVisit visit(ana_);
  ana_.setOrder(order);
  // A match needs both a successful seek and a found record.
  if (!ana_.seek(Value::text(key), false, false) || !ana_.found()) return std::nullopt;
  return ana_.text("CODICE");
}

std::optional<std::string> PartyBook::find(PartyKind kind, const std::string& vat, const std::string& fiscal) {
  const std::string k = kindText(kind);
  // The VAT number is tried first; when it matches, the fiscal code is never consulted.
  if (!trimmed(vat).empty()) {
    // Parties added earlier in this run are checked before the stored ones, so a later line finds
    // a party that has not been written yet.
    if (auto it = newByKey_.find(k + "V" + trimmed(vat)); it != newByKey_.end()) return it->second;
    if (auto code = seek(kByVat, k + padRight(trimmed(vat), 11))) return code;
  }
  if (!trimmed(fiscal).empty()) {
    if (auto it = newByKey_.find(k + "F" + trimmed(fiscal)); it != newByKey_.end()) return it->second;
    if (auto code = seek(kByFiscal, k + padRight(trimmed(fiscal), 16))) return code;
  }
  return std::nullopt;
}

uint32_t PartyBook::storedRecord(PartyKind kind, const std::string& code) {
  data::TableVisit visit(ana_);
  ana_.setOrder(kByCode);
  // The code is padded to 6 after the kind letter to match the order's key; 0 stands for "not
  // stored".
  if (!ana_.seek(Value::text(kindText(kind) + padRight(code, 6)), false, false) || !ana_.found()) return 0;
  return ana_.recno();
}

bool PartyBook::taken(PartyKind kind, const std::string& code) {
  return newCodes_.count(kindText(kind) + code) > 0 || storedRecord(kind, code) != 0;
}

std::string PartyBook::nextFree(PartyKind kind) {
  auto it = highest_.find(kind);
  // On the first call for a kind the counter is seeded one below nextPartyCode, so that code is
  // tried first: "000042" seeds 41 and the first try is "000042". Later calls carry on past the
  // last code handed out.
  if (it == highest_.end()) it = highest_.emplace(kind, std::stoll(nextPartyCode(ana_, kind)) - 1).first;
  std::string code;
  do code = zeroPadded(++it->second, 6);
  while (taken(kind, code));
  return code;
}

void PartyBook::add(PartyKind kind, const std::string& code, const std::string& vat, const std::string& fiscal,
                    data::FieldValues fields) {
  const std::string k = kindText(kind);
  newCodes_.insert(k + code);
  // The keys use the same form as find(); emplace keeps the first code when two new parties share
  // a VAT number or fiscal code.
  if (!trimmed(vat).empty()) newByKey_.emplace(k + "V" + trimmed(vat), code);
  if (!trimmed(fiscal).empty()) newByKey_.emplace(k + "F" + trimmed(fiscal), code);
  changes_.append("ana", std::move(fields));
  // Only appends are counted here; changed() treats every other change as a replacement.
  ++added_;
}

void PartyBook::change(uint32_t recno, data::FieldValues fields) { changes_.replace("ana", recno, std::move(fields)); }

common::Outcome PartyBook::write(const ImportContext& ctx) const {
  // Having nothing to write counts as success.
  if (changes_.empty()) return common::Outcome::done();
  data::WriterOptions options;
  options.askOnLock = false;
  data::DocumentWriter writer(ctx.rt, options);
  // A code given out while planning may have been taken meanwhile by
  // another workstation: checked again under the lock.
  writer.addCheck([this](Runtime& rt) -> std::string {
    data::TableVisit ana(rt, "ana");
    ana->setOrder(kByCode);
    for (const data::RowChange& c : changes_.rows()) {
      if (c.action != data::RowAction::Append) continue;
      std::string key;
      for (const auto& [name, value] : c.fields)
        if (name == "TIPO" || name == "CODICE") key += value.textCopy();
      // The first append whose kind + code is already stored stops the whole write, with a message
      // naming the kind and the code.
      if (ana->seek(Value::text(key), false, false) && ana->found())
        return "Anagrafica " + key.substr(0, 1) + " " + key.substr(1) + " gi\xE0 presente";
    }
    return {};
  });
  common::Outcome out = common::Outcome::of(writer.write(changes_));
  if (!out.ok()) out.endWith("Anagrafiche non importate.");
  return out;
}

}  // namespace kob::importers
