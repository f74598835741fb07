// Document: the rows of one multi-row write, as the all-or-nothing writer
// takes them (document_writer.h). Each change names the work area by its
// alias (the table must be open) and is one of: a new row appended with the
// given field values, an existing row (by record number) whose given fields
// are replaced, or an existing row deleted. Field names ignore case; a field
// not named keeps its value (a new row starts blank). A replacement may be
// computed from the row itself once it is locked (a running total, say): the
// function gets the work area standing on the row and returns the values.
// The changes are written in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace kob::dbf {
class WorkArea;
}

namespace kob::data {

// Field name and value pairs of one row.
using FieldValues = std::vector<std::pair<std::string, Value>>;

enum class RowAction { Append, Replace, Delete };

// The values of a replacement computed on the locked row.
using RowUpdate = std::function<FieldValues(dbf::WorkArea&)>;

struct RowChange {
  RowAction action = RowAction::Append;
  std::string alias;
  uint32_t recno = 0;  // Replace and Delete: the record changed
  FieldValues fields;  // Append and Replace
  RowUpdate update;    // Replace: when set, gives the fields under the lock
};

class Document {
 public:
  Document& append(std::string_view alias, FieldValues fields) {
    rows_.push_back({RowAction::Append, std::string(alias), 0, std::move(fields), {}});
    return *this;
  }
  Document& replace(std::string_view alias, uint32_t recno, FieldValues fields) {
    rows_.push_back({RowAction::Replace, std::string(alias), recno, std::move(fields), {}});
    return *this;
  }
  Document& update(std::string_view alias, uint32_t recno, RowUpdate update) {
    rows_.push_back({RowAction::Replace, std::string(alias), recno, {}, std::move(update)});
    return *this;
  }
  Document& erase(std::string_view alias, uint32_t recno) {
    rows_.push_back({RowAction::Delete, std::string(alias), recno, {}, {}});
    return *this;
  }

  // The changes of `other` moved to the end of this one.
  Document& absorb(Document&& other) {
    if (rows_.empty()) rows_ = std::move(other.rows_);
    else rows_.insert(rows_.end(), std::make_move_iterator(other.rows_.begin()), std::make_move_iterator(other.rows_.end()));
    other.rows_.clear();
    return *this;
  }

  // The changes from `index` on, moved out into a document of their own.
  Document takeFrom(size_t index) {
    Document out;
    if (index >= rows_.size()) return out;
    out.rows_.assign(std::make_move_iterator(rows_.begin() + static_cast<std::ptrdiff_t>(index)),
                     std::make_move_iterator(rows_.end()));
    rows_.resize(index);
    return out;
  }

  const std::vector<RowChange>& rows() const { return rows_; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

 private:
  std::vector<RowChange> rows_;
};

}  // namespace kob::data
