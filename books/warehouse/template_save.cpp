// CPYCAUM: the rows being edited saved as a document template.
#include "books/warehouse/template_save.h"

#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

common::Outcome TemplateSave::save(Runtime& rt, char cls, const std::string& code, const std::string& name,
                                   const std::vector<MagEditRow>& rows, const common::Confirm& overwrite) {
  // The record numbers of the existing template are collected inside their own block, so the table
  // visit ends before anything is written.
  std::vector<uint32_t> stored;
  {
    data::TableVisit cam(rt, "cam");
    if (!cam) return common::Outcome::refused("Archivio delle causali di magazzino non aperto.");
    cam->setOrder(1);
    const std::string key = std::string(1, cls) + padRight(code, 4);
    // The key is the class plus the code padded to 4 characters, matched by order 1 on CDOC +
    // CODCAU. The scan stops at the first record whose key differs.
    for (cam->seek(Value::text(key), true, false); !cam->eof() && cam->text("CDOC") + cam->text("CODCAU") == key; cam->skip(1))
      stored.push_back(cam->recno());
  }
  // A declined overwrite returns done with nothing written, not a refusal.
  if (!stored.empty() && !overwrite(kTemplateExists)) return common::Outcome::done();
  data::Document doc;
  size_t next = 0;
  for (const MagEditRow& r : rows) {
    // Rows with a blank kind are skipped and take no record.
    if (trimRight(r.kind).empty()) continue;
    data::FieldValues f = {{"CODCAU", Value::text(padRight(code, 4))},
                           {"DESCAU", Value::text(name)},
                           {"CDOC", Value::text(std::string(1, cls))},
                           {"RIGA", Value::text(next == 0 ? "A" : "R")},
                           {"CONTIP", Value::text(r.kind)},
                           {"CODICE", Value::text(r.code)},
                           {"QUANT", Value::number(r.quantity, 11, 2)},
                           {"DA", Value::text(r.side)},
                           {"LORDO", Value::number(r.gross, 11, 2)},
                           {"IMPORTO", Value::number(r.amount, 11, 2)},
                           {"ALIQUO", Value::text(r.vatCode)},
                           {"IVA", Value::number(r.vat, 9, 0)},
                           {"DESCR", Value::text(r.descr)}};
    // Stored records are reused in key order. For example, 3 stored records and 5 rows reuse three
    // records and append two; 5 stored records and 2 rows reuse two and erase three.
    if (next < stored.size()) doc.replace("cam", stored[next], std::move(f));
    else doc.append("cam", std::move(f));
    ++next;
  }
  for (; next < stored.size(); ++next) doc.erase("cam", stored[next]);
  // Nothing is written when there was no stored record and no row with a kind.
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace kob::warehouse
