// PendingRows: changes one module prepares for a document that another
// module's save writes, in the same write of the all-or-nothing writer, so
// that both parts of the document are written or neither (the warehouse
// rows of a goods invoice with its journal rows). A service of the
// Runtime: the preparing module sets it for the document's key, the saving
// module merges it into its own write when the key is its document's, and
// clears it once written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"

namespace kob::common {

struct PendingRows {
  std::string key;  // date (yyyymmdd) + type + number of the document
  data::Document rows;
  std::vector<data::DocumentWriter::Check> checks;

  bool pendingFor(const std::string& documentKey) const { return !rows.empty() && key == documentKey; }
  void clear() { *this = PendingRows(); }

  // The rows added to `doc` after its own, the checks to `writer`.
  void mergeInto(data::Document& doc, data::DocumentWriter& writer) const {
    for (const data::RowChange& c : rows.rows()) {
      switch (c.action) {
        case data::RowAction::Append: doc.append(c.alias, c.fields); break;
        case data::RowAction::Delete: doc.erase(c.alias, c.recno); break;
        case data::RowAction::Replace:
          if (c.update) doc.update(c.alias, c.recno, c.update);
          else doc.replace(c.alias, c.recno, c.fields);
          break;
      }
    }
    for (const data::DocumentWriter::Check& check : checks) writer.addCheck(check);
  }
};

}  // namespace kob::common
