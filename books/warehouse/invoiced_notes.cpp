// Delivery notes already invoiced: their pick list and lookups.
#include "books/warehouse/invoiced_notes.h"

#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/print_copy.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::warehouse {

namespace {

// The note's head from the invoice's: the note's date, identity, class and
// sub-account; the invoice's totals, as the invoice's head holds them.
MagRecord noteHead(MagRecord head, const DocType& t, const std::string& number, const MagRecord& first) {
  // The rebuilt head gets record number 0, so it is a new row and not the invoice head's record.
  // Its date is the first rebuilt row's DATA, which `invoicedNoteRows` has already set from that
  // row's DATAB.
  head.recno = 0;
  head.setDate("DATA", first.date("DATA"));
  head.setText("CAUS", t.type);
  head.setText("NDOC", number);
  // Letter "A" marks a head row. `invoicedNoteRows` finds the invoice head with the same letter.
  head.setText("RIGA", "A");
  head.setText("CDOC", std::string(1, t.cls));
  head.setText("SCONTO", first.text("SCONTO"));
  return head;
}

// LKPBOL(type): the invoiced notes of the type, by number.
Value fnLkpBol(Runtime& rt, Args& a) {
  // The type is padded to two characters so it compares equal to the CAUSB field text.
  const std::string type = padRight(argText(a, 0), 2);
  std::vector<std::string> lines, numbers;
  {
    data::TableVisit mag(rt, "mag");
    if (!mag) return Value::logical(false);
    mag->setOrder(mag_order::kByNoteReference);
    for ((void)mag->seek(Value::text(type), true, false); !mag->eof() && mag->text("CAUSB") == type; mag->skip(1)) {
      const std::string number = mag->text("NDOCB");
      // This skips rows whose own type is still the note type, since they were not invoiced. It
      // also skips a number equal to the last one kept. That removes duplicates only because the
      // note-reference order keeps one note's rows next to each other.
      if (mag->text("CAUS") == type || (!numbers.empty() && numbers.back() == number)) continue;
      numbers.push_back(number);
      lines.push_back(number + "  " + mag->date("DATAB").format("dd/mm/yyyy") + "  " + mag->text("CLIFOR"));
    }
  }
  forms::PickOptions opts;
  opts.header = "Selezione documento|N.Docum.  Data Mov.  Codice Cliente";
  // `chosen` is 1-based into `lines`, and `numbers` runs parallel to it. A value of 0 or below
  // means nothing was picked and the field is left alone.
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  if (chosen >= 1) common::setFormField(rt, 0, numbers[static_cast<size_t>(chosen) - 1]);
  return Value::logical(false);
}

// M_PRG622: "Bolle fatturate".
Value fnBolleFatturate(Runtime& rt, Args&) {
  // When the tables cannot be opened, nothing else runs and the function returns an empty value.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7mov\xA7" "afa\xA7trs\xA7lot\xA7" "art\xA7mag"))
    return Value();
  // The closer puts the work areas back whichever way the function returns.
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& type = scope.declare("MTDOC", Value::text("S "));
  Value& number = scope.declare("MNDOC", Value::text(std::string(6, ' ')));
  // The form edits MTDOC and MNDOC, which start as "S " and six blanks. The print runs only when
  // the form is confirmed, and its outcome is shown to the user.
  if (runForm(rt, "ddtft")) common::tell(rt, printInvoicedNote(rt, padRight(type.textCopy(), 2), number.textCopy()));
  return Value();
}

}  // namespace

std::vector<MagRecord> invoicedNoteRows(Runtime& rt, const std::string& type, const std::string& number) {
  const DocType t = docType(rt, type);
  std::vector<MagRecord> rows;
  std::string invoice;
  data::TableVisit mag(rt, "mag");
  if (!mag) return {};
  mag->setOrder(mag_order::kByNoteReference);
  const std::string key = t.type + number;
  for ((void)mag->seek(Value::text(key), true, false);
       !mag->eof() && mag->text("CAUSB") + mag->text("NDOCB") == key; mag->skip(1)) {
    // Rows whose own type and number are still the note's were never moved into an invoice, so
    // they are left out.
    if (mag->text("CAUS") + mag->text("NDOC") == key) continue;  // still in the note
    MagRecord r = recordOf(*mag);
    // The first row taken names the invoice. Its head row is looked up afterwards in date order
    // with letter "A".
    if (rows.empty()) invoice = r.documentKey();
    r.recno = 0;
    r.setDate("DATA", r.date("DATAB"));
    r.setText("CAUS", t.type);
    r.setText("NDOC", number);
    r.setText("CDOC", std::string(1, t.cls));
    rows.push_back(std::move(r));
  }
  mag->setOrder(mag_order::kByDate);
  // With no rows, or with no invoice head found, the result is empty, so a note is never printed
  // without its head.
  if (rows.empty() || !mag->seek(Value::text(invoice + "A"), false, false)) return {};
  rows.insert(rows.begin(), noteHead(recordOf(*mag), t, number, rows.front()));
  return rows;
}

PrintOutcome printInvoicedNote(Runtime& rt, const std::string& type, const std::string& number) {
  const std::vector<MagRecord> rows = invoicedNoteRows(rt, type, number);
  if (rows.empty()) {
    PrintOutcome out;
    // Only the Outcome part of the PrintOutcome is set, which makes it a refusal with a warning
    // title.
    static_cast<common::Outcome&>(out) = common::Outcome::refused(kNoDocuments, common::kWarningTitle);
    return out;
  }
  DocumentPrint p;
  p.layout = documentLayout(rt, type == "SD" ? "aft" : "ddt");
  p.type = type;
  p.from = number;
  p.to = number;
  p.device = Value::text("pdf");
  p.transport = true;
  return printFromCopy(rt, rows, p);
}

void registerInvoicedNotes(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("LKPBOL", fnLkpBol);
  f.add("M_PRG622", fnBolleFatturate);
}

}  // namespace kob::warehouse
