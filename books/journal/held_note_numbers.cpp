// Delivery-note numbers still held by the rows that name an invoiced note.
#include "books/journal/held_note_numbers.h"

#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "vorlan/data/table_visit.h"

namespace kob::journal {

bool deliveryNoteClass(char cls) { return cls == 'C' || cls == 'S'; }

std::vector<Date> noteReferenceDates(dbf::WorkArea& mag, const std::string& type, const std::string& number,
                                     int year) {
  std::vector<Date> out;
  // Both parts arrive padded, so the key matches CAUSB followed by NDOCB byte for byte; type "S "
  // with number "000004" gives "S 000004".
  const std::string key = type + number;
  mag.setOrder(Numbering::kNotesByReference);
  for ((void)mag.seek(Value::text(key), true, false);
       !mag.eof() && mag.text("CAUSB") + mag.text("NDOCB") == key; mag.skip(1)) {
    const Date noteDate = mag.date("DATAB");
    // A matching row of another year is skipped rather than ending the scan, so a note dated last
    // year holds no number.
    if (noteDate.year() == year) out.push_back(noteDate);
  }
  return out;
}

std::optional<std::string> heldNoteNumber(dbf::WorkArea& mag, char cls, const std::string& type,
                                          const std::string& number, int year) {
  // The class test comes first, so for any other class `mag` is neither reordered nor scanned.
  if (!deliveryNoteClass(cls) || noteReferenceDates(mag, type, number, year).empty()) return std::nullopt;
  return "Il numero " + number + " del tipo " + type + " \xE8 gi\xE0 usato da una bolla fatturata.";
}

std::optional<std::string> heldNoteNumber(Runtime& rt, char cls, const std::string& type, const std::string& number) {
  // Checked before opening the table visit, so a class other than C or S touches no table.
  if (!deliveryNoteClass(cls)) return std::nullopt;
  const int year = DocumentTypes::currentYear(rt);
  data::TableVisit mag(rt, "mag");
  if (!mag) return std::nullopt;
  return heldNoteNumber(*mag, cls, type, number, year);
}

}  // namespace kob::journal
