// The suspended delivery notes of the previous year.
#include "books/stock/suspended_notes.h"

#include "books/stock/stock_sums.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::stock {
namespace {

// This is the index order the import check uses to find lower-case CAUSB values.
constexpr int kByNote = 5;  // causb+ndocb+riga

bool lowerFirst(const std::string& s) { return !s.empty() && s[0] >= 'a' && s[0] <= 'z'; }

// Every field of the current row, the two types in lower case.
data::FieldValues copied(dbf::WorkArea& a) {
  data::FieldValues out;
  for (int i = 1; i <= a.fieldCount(); ++i) {
    const std::string name = a.table().layout().fields()[static_cast<size_t>(i - 1)].name;
    // NET_FLG is not copied.
    if (name == "NET_FLG") continue;
    Value v = a.get(i - 1);
    // Both types are lower-cased so that imported notes can be told apart; imported() depends on
    // this.
    if (name == "CAUS" || name == "CAUSB") v = Value::text(lowerAscii(v.asText()));
    out.push_back({name, v});
  }
  return out;
}

}  // namespace

bool SuspendedNotes::imported(dbf::WorkArea& mag) {
  data::TableVisit visit(mag);
  mag.setOrder(kByNote);
  // The seek lands on the first CAUSB at or after "a". The notes count as imported when that
  // record's CAUSB starts with a lower-case letter.
  mag.seek(Value::text("a"), true, false);
  return !mag.eof() && lowerFirst(mag.text("CAUSB"));
}

common::Outcome SuspendedNotes::import(Runtime& rt, dbf::WorkArea& oldMag, const common::Confirm& confirm) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  if (!mag) return common::Outcome::refused("Archivi del magazzino non aperti.");
  // A second import is refused with kDone.
  if (imported(*mag)) return common::Outcome::refused(kDone, common::kWarningTitle);
  if (!confirm("Confermi l'importazione?")) return common::Outcome::done();
  WarehouseTypes types(rt);
  data::Document doc;
  data::TableVisit visit(oldMag);
  oldMag.setOrder(1);
  for (oldMag.goTop(); !oldMag.eof(); oldMag.skip(1)) {
    const std::string cls = oldMag.text("CDOC");
    // Only class C or S rows whose document type has warehouse type 'G' are copied.
    if ((cls == "C" || cls == "S") && types.of(padRight(oldMag.text("CAUS"), 2)) == 'G')
      doc.append(mag->alias(), copied(oldMag));
  }
  // When no row matches, the function returns done without writing anything.
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace kob::stock
