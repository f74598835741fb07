// The all-or-nothing write of a year-end document through the journal's
// gateway, with the progressives of its frozen months kept in step.
#include "books/yearend/year_write.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "books/journal/journal_gateway.h"
#include "platform/core/text.h"

namespace kob::yearend {

common::Outcome YearWrite::write() {
  if (empty()) return common::Outcome::done();
  journal::Posting posting;
  posting.frozen = journal::FrozenMonths::KeepProgressives;
  posting.closingOfYear = closing_;
  posting.options.askOnLock = false;  // a lock not had in time refuses; the screen tells
  journal::PostedDocument stored;
  for (const StoredRow& s : removed_) stored.removed.push_back(s.recno);
  for (const Rewrite& w : rewritten_) stored.rewritten.emplace_back(w.before.recno, w.now);
  if (!stored.removed.empty() || !stored.rewritten.empty()) posting.documents.push_back(std::move(stored));
  // Each new document on its own, so that its number is checked.
  std::map<std::tuple<Date, std::string, std::string>, size_t> index;
  for (const JournalRecord& r : added_) {
    auto [it, fresh] = index.emplace(std::make_tuple(r.date, padRight(r.type, 2), padRight(r.number, 6)),
                                     posting.documents.size());
    if (fresh) posting.documents.emplace_back();
    posting.documents[it->second].added.push_back(r);
  }
  common::Outcome out = journal::JournalGateway::post(rt_, posting);
  if (!out.ok()) out.message = step_ + " non eseguita: " + out.message;
  return out;
}

std::string documentList(const std::vector<JournalRecord>& rows) {
  std::vector<std::pair<std::string, Date>> docs;
  for (const JournalRecord& r : rows) {
    std::pair<std::string, Date> d{std::string(trimRight(r.type)) + " " + r.number, r.date};
    if (std::find(docs.begin(), docs.end(), d) == docs.end()) docs.push_back(std::move(d));
  }
  const bool oneDate = std::all_of(docs.begin(), docs.end(), [&](const auto& d) { return d.second == docs.front().second; });
  std::string out;
  for (const auto& [name, date] : docs) {
    if (!out.empty()) out += ", ";
    out += name;
    if (!oneDate) out += " del " + date.format("dd/mm/yyyy");
  }
  if (oneDate && !docs.empty()) out += " del " + docs.front().second.format("dd/mm/yyyy");
  return out;
}

std::string YearWrite::removedDocuments() const {
  std::vector<JournalRecord> rows;
  for (const StoredRow& s : removed_) rows.push_back(s.row);
  return documentList(rows);
}

}  // namespace kob::yearend
