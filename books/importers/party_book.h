// PartyBook: the parties of `ana` as an import sees them while it plans:
// the stored ones, looked up by kind and VAT number or fiscal code, and the
// ones the import is to add or change, which later lines must find too. It
// hands out free codes (a code taken by another party is never reused) and
// gathers the changes, which are written in one all-or-nothing write.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "books/common/journal_kinds.h"
#include "books/common/outcome.h"
#include "books/importers/import_context.h"
#include "platform/core/text.h"
#include "platform/dbf/work_area.h"
#include "vorlan/data/document.h"

namespace kob::importers {

// A text value cut or padded to the width of its field.
inline Value fieldValue(const std::string& s, size_t width) { return Value::text(padRight(s, width)); }

class PartyBook {
 public:
  explicit PartyBook(dbf::WorkArea& ana) : ana_(ana) {}

  // The code of the party of `kind` with VAT number `vat` (when given), else
  // fiscal code `fiscal` (when given); nothing when none.
  std::optional<std::string> find(common::PartyKind kind, const std::string& vat, const std::string& fiscal);
  // The record number of a stored party, 0 for one added by the import.
  uint32_t storedRecord(common::PartyKind kind, const std::string& code);
  // Whether a code of the kind is stored or added already.
  bool taken(common::PartyKind kind, const std::string& code);
  // The next code of the kind no party holds.
  std::string nextFree(common::PartyKind kind);

  // A party to add with its fields (TIPO and CODICE among them).
  void add(common::PartyKind kind, const std::string& code, const std::string& vat, const std::string& fiscal,
           data::FieldValues fields);
  // A stored party whose fields are replaced.
  void change(uint32_t recno, data::FieldValues fields);

  bool empty() const { return changes_.empty(); }
  size_t added() const { return added_; }
  size_t changed() const { return changes_.size() - added_; }
  // Every change in one all-or-nothing write.
  common::Outcome write(const ImportContext& ctx) const;

 private:
  std::optional<std::string> seek(int order, const std::string& key);

  dbf::WorkArea& ana_;
  std::map<std::string, std::string> newByKey_;  // kind + VAT or kind + fiscal code -> code
  std::set<std::string> newCodes_;               // kind + code
  std::map<common::PartyKind, long long> highest_;
  data::Document changes_;
  size_t added_ = 0;
};

}  // namespace kob::importers
