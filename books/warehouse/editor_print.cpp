// The prints started from the document editors.
#include "books/warehouse/editor_print.h"

#include <algorithm>
#include <set>
#include <vector>

#include "books/common/journal_row.h"
#include "books/warehouse/document_print.h"
#include "books/warehouse/document_read.h"
#include "books/warehouse/document_transport.h"
#include "books/warehouse/invoiced_notes.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/print_copy.h"
#include "books/warehouse/print_screens.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// The delivery notes (type + number) the rows of the stored document came
// from, in the order of its rows.
std::vector<std::pair<std::string, std::string>> originsOf(Runtime& rt, const journal::DocumentKey& key) {
  std::vector<std::pair<std::string, std::string>> out;
  // An empty list results when the document has no head row or `mag` cannot be opened.
  const uint32_t head = DocumentRead::head(rt, key.type, key.number);
  data::TableVisit mag(rt, "mag");
  if (!head || !mag) return out;
  mag->goTo(head);
  // The head's date, type and number form the key prefix in the by-date order. Every row of the
  // document shares this prefix, so the scan stops at the first row with another one.
  const std::string prefix = mag->date(F::kDate).dtos() + key.type + key.number;
  std::set<std::string> seen;
  mag->setOrder(mag_order::kByDate);
  for ((void)mag->seek(Value::text(prefix), true, false); !mag->eof(); mag->skip(1)) {
    if (mag->date(F::kDate).dtos() + mag->text(F::kType) + mag->text(F::kNumber) != prefix) break;
    const std::string type = mag->text("CAUSB"), number = mag->text("NDOCB");
    // Only rows lettered "J" with a non-blank CAUSB count. Each note is listed once, at its first
    // row.
    if (mag->text(F::kLetter) != "J" || trimmed(type).empty() || !seen.insert(type + number).second) continue;
    out.emplace_back(type, number);
  }
  return out;
}

}  // namespace

void EditorPrint::savedDocument(Runtime& rt, const journal::DocumentKey& key) {
  if (key.cls == 'C' || key.cls == 'S') {
    printDocumentRange(rt, {key.type == "SD" ? "aft" : "ddt", key.type, "vddt", key.number, key.number, Value()});
    return;
  }
  if (key.cls != 'V') return;
  // An invoice: deferred when its rows came from delivery notes, else
  // accompanying when it carries transport data, else immediate.
  if (!originsOf(rt, key).empty())
    printDocumentRange(rt, {"fda", key.type, "ftdif", key.number, key.number, Value()});
  else if (rt.service<Variables>().logical("LDATITRASP") || transportExists(rt, key.type, key.number))
    printDocumentRange(rt, {"fta", key.type, "vddt", key.number, key.number, Value()});
  else
    printDocumentRange(rt, {"fti", key.type, "ftimm", key.number, key.number, Value()});
}

common::Outcome EditorPrint::originNotes(Runtime& rt) {
  const journal::DocumentKey key = DocumentRead::key(rt);
  const std::vector<std::pair<std::string, std::string>> notes = originsOf(rt, key);
  if (notes.empty()) return common::Outcome::refused(kNoOriginNotes, common::kWarningTitle);
  // A refusal here comes before any print, so nothing is printed.
  if (!data::netAprFile(rt, "afa\xA7" "ana\xA7pan\xA7" "art\xA7trs\xA7lot"))
    return common::Outcome::refused("Impossibile aprire gli archivi della stampa dei documenti.");
  std::vector<std::string> types;
  // Note types are kept in the order first met, so each type gets one print covering all its
  // notes.
  for (const auto& n : notes)
    if (std::find(types.begin(), types.end(), n.first) == types.end()) types.push_back(n.first);
  for (const std::string& type : types) {
    std::vector<MagRecord> rows;
    for (const auto& [noteType, number] : notes) {
      if (noteType != type) continue;
      // Each note's rows are rebuilt from the invoice and gathered under their type.
      const std::vector<MagRecord> note = invoicedNoteRows(rt, type, number);
      rows.insert(rows.end(), note.begin(), note.end());
    }
    DocumentPrint p;
    p.layout = documentLayout(rt, type == "SD" ? "aft" : "ddt");
    p.type = type;
    // The widest number range is used, so no gathered note is left out by its number.
    p.from = "000001";
    p.to = "999999";
    p.device = Value::text("pdf");
    const PrintOutcome out = printFromCopy(rt, rows, p);
    // A failed print stops the remaining types; types already printed stay printed.
    if (!out.ok()) return out;
  }
  return common::Outcome::done();
}

}  // namespace kob::warehouse
