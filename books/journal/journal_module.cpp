// The adapters from Value arguments to the journal's C++ functions.
#include "books/journal/journal_module.h"

#include "books/common/outcome_box.h"
#include "books/journal/analytic_protocol.h"
#include "books/journal/balance.h"
#include "books/journal/document_removal.h"
#include "books/journal/document_form.h"
#include "books/journal/document_types.h"
#include "books/journal/grid_columns.h"
#include "books/journal/journal_names.h"
#include "books/journal/journal_templates.h"
#include "books/journal/document_save.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_grid.h"
#include "books/journal/journal_save.h"
#include "books/journal/month_freeze.h"
#include "books/journal/numbering.h"
#include "books/journal/vat_grid.h"
#include "platform/lang/runtime.h"

namespace kob::journal {
namespace {

// Any argument that is not text reads as an empty string.
std::string textArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }
Value logical(bool b) { return Value::logical(b); }

Value fnWhatClasDoc(Runtime& rt, Args& a) {
  // The type is padded to 2 before the lookup, and the class comes back as one-character text.
  return Value::text(std::string(1, DocumentTypes::classOf(rt, padRight(textArg(a, 0), 2))));
}

Value fnNextMovPn(Runtime& rt, Args& a) {
  // NEXTMOVPN(type, date): without a date argument, the number is for MDATA's date.
  Date d = a[1].isDate() ? a[1].asDate() : rt.service<Variables>().value("MDATA").asDate();
  return Value::text(Numbering::next(rt, textArg(a, 0), d));
}

Value fnMaxCod(Runtime& rt, Args& a) {
  std::optional<std::string> key;
  // The key is passed only when the call has a second argument, even one that reads as empty, and
  // the third argument's number is cut to an int.
  if (a.has(1)) key = textArg(a, 1);
  return Value::text(Numbering::maxCode(rt, textArg(a, 0), key, static_cast<int>(a[2].asNumber())));
}

Value fnContoAuto(Runtime& rt, Args& a) {
  // The flag is true unless a logical false is passed, so an omitted argument means true.
  return Value::text(DocumentTypes::autoAccount(rt, textArg(a, 0), !a[1].isLogical() || a[1].asLogical()));
}

Value fnIniDatAnn(Runtime& rt, Args&) { return Value::date(DocumentTypes::yearStart(rt)); }
Value fnFinDatAnn(Runtime& rt, Args&) { return Value::date(DocumentTypes::yearEnd(rt)); }

Value fnQuadraPn(Runtime& rt, Args&) { return logical(Balance::plain(rt).balanced()); }
// The flag is true only for a logical true.
Value fnQuadraVe(Runtime& rt, Args& a) { return logical(Balance::vat(rt, a[0].isLogical() && a[0].asLogical())); }

Value fnRiepIva(Runtime&, Args& a) {
  // RIEPIVA(a, b, c, summary) adds the three numbers to the summary read from the fourth argument.
  // An array there has its items replaced in place, so every holder of that array sees the new
  // totals; anything else is overwritten with a new array.
  VatSummary s = VatSummary::fromArray(a[3]);
  s.add(a[0].asNumber(), a[1].asNumber(), a[2].asNumber());
  Value updated = s.toArray();
  if (ArrayData* target = a[3].asArray()) target->items = updated.asArray()->items;
  else a.assign(3, updated);
  return Value();
}

// Removal outcomes go through common::tell, and its answer comes back as a logical.
Value fnDelAutPn(Runtime& rt, Args& a) { return logical(common::tell(rt, DocumentRemoval::removeDocument(rt, textArg(a, 0)))); }
Value fnNexRecPn(Runtime& rt, Args&) { return logical(DocumentRemoval::nextRecord(rt)); }
Value fnDelRemainingRecs(Runtime& rt, Args& a) {
  return logical(common::tell(rt, DocumentRemoval::deleteRemaining(rt, textArg(a, 0))));
}

// TRAVSPN: the current `tmov` row into the current `mov` record.
Value fnTravSpn(Runtime& rt, Args&) {
  // The row is copied into the current work area's record, which the caller must have on the `mov`
  // record to fill. The first `tmov` record becomes the head row with letter A, and the others
  // take letterOf(row, 1).
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().current();
  if (!tmov || !mov) return logical(false);
  DocumentWrite w = JournalSave::request(rt);
  const bool head = tmov->recno() == 1;
  EditRow row = currentEditRow(*tmov);
  DocumentSave::writeRow(*mov, w.key, row, head ? 'A' : DocumentSave::letterOf(row, 1), w.user);
  return logical(common::tell(rt, AnalyticProtocol::updateForRow(rt, row)));
}

// AGGPROTANA: the analytic protocol counter after the current `mov` row.
Value fnAggProtAna(Runtime& rt, Args&) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().current();
  // Nothing is updated without a current area or when it is past its last record.
  if (!mov || mov->eof()) return logical(false);
  return logical(common::tell(rt, AnalyticProtocol::updateForRow(rt, editRowOf(*mov))));
}

Value fnMemMovPn(Runtime& rt, Args&) { return logical(JournalSave::save(rt)); }

Value fnDocGelato(Runtime& rt, Args& a) { return logical(MonthFreeze::frozen(rt, static_cast<int>(a[0].asNumber()))); }
Value fnCreaMesi(Runtime& rt, Args&) { return logical(MonthFreeze::ensureFlags(rt)); }
Value fnCongela(Runtime& rt, Args& a) {
  // The flag defaults to true unless a logical false is passed.
  return logical(MonthFreeze::freezeMonth(rt, textArg(a, 0), !a[1].isLogical() || a[1].asLogical()));
}
Value fnDelGelato(Runtime& rt, Args& a) {
  return logical(common::tell(rt, MonthFreeze::removeMonth(rt, textArg(a, 0))));
}
Value fnArrToStr(Runtime&, Args& a) {
  std::string out;
  // Non-text items, and a non-array argument, add nothing, so the result may be empty.
  if (ArrayData* arr = a[0].asArray())
    for (const Value& v : arr->items) out += v.isText() ? v.textCopy() : std::string();
  return Value::text(out);
}
Value fnPrg135(Runtime& rt, Args& a) {
  // The flag is true only for a logical true.
  MonthFreeze::run(rt, a[0].isLogical() && a[0].asLogical());
  return Value();
}

Value fnGstPnota(Runtime& rt, Args&) {
  JournalGrid::edit(rt);
  return Value();
}
// Only a logical true starts the grid, and any other argument runs the end-of-grid save.
Value fnPrepDocPn(Runtime& rt, Args& a) { return logical(JournalGrid::prepare(rt, a[0].isLogical() && a[0].asLogical())); }
Value fnTabCtrlPn(Runtime& rt, Args&) { return logical(JournalGrid::confirm(rt)); }

}  // namespace

void registerJournal(Runtime& rt) {
  // Names that other modules call go by the constants of journal_names.h, and the rest are
  // literals. After them, the document form, templates, grid columns and VAT grid register their
  // own functions.
  FunctionRegistry& f = rt.functions();
  f.add(names::kWhatClasDoc, fnWhatClasDoc);
  f.add("NEXTMOVPN", fnNextMovPn);
  f.add("MAXCOD", fnMaxCod);
  f.add(names::kContoAuto, fnContoAuto);
  f.add(names::kIniDatAnn, fnIniDatAnn);
  f.add(names::kFinDatAnn, fnFinDatAnn);
  f.add("QUADRAPN", fnQuadraPn);
  f.add("QUADRAVE", fnQuadraVe);
  f.add("RIEPIVA", fnRiepIva);
  f.add("DELAUTPN", fnDelAutPn);
  f.add("NEXRECPN", fnNexRecPn);
  f.add("DELREMAININGRECS", fnDelRemainingRecs);
  f.add("TRAVSPN", fnTravSpn);
  f.add("AGGPROTANA", fnAggProtAna);
  f.add("MEMMOVPN", fnMemMovPn);
  f.add("DOCGELATO", fnDocGelato);
  f.add(names::kCreaMesi, fnCreaMesi);
  f.add("CONGELA", fnCongela);
  f.add("DELGELATO", fnDelGelato);
  f.add("ARRTOSTR", fnArrToStr);
  f.add("PRG135", fnPrg135);
  f.add("GSTPNOTA", fnGstPnota);
  f.add("PREPDOCPN", fnPrepDocPn);
  f.add("TABCTRLPN", fnTabCtrlPn);
  registerDocumentForm(rt);
  registerJournalTemplates(rt);
  registerGridColumns(rt);
  registerVatGridFunctions(rt);
}

}  // namespace kob::journal
