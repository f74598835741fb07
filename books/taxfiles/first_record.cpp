// The one record of a table, replaced or appended.
#include "books/taxfiles/first_record.h"

#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {

// The table visit lives in its own block, so it ends before the document is written. Order 0 and
// goTop select the first record to replace.
common::Outcome writeFirstRecord(Runtime& rt, const char* alias, data::FieldValues fields, data::FieldValues onAppend) {
  data::Document doc;
  {
    data::TableVisit t(rt, alias);
    if (!t) return common::Outcome::refused(std::string("Archivio ") + alias + " non disponibile");
    t->setOrder(0);
    t->goTop();
    // Only an empty table takes the `onAppend` fields, appended after `fields`.
    if (t->eof()) {
      fields.insert(fields.end(), onAppend.begin(), onAppend.end());
      doc.append(alias, std::move(fields));
    } else {
      doc.replace(alias, t->recno(), std::move(fields));
    }
  }
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace kob::taxfiles
