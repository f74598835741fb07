// The adapters from Value arguments to the warehouse editor's functions.
#include "books/warehouse/editor_functions.h"

#include "books/common/outcome_box.h"
#include "books/journal/form_fields.h"
#include "books/common/pending_rows.h"
#include "books/journal/journal_lent.h"
#include "books/warehouse/article_journal.h"
#include "books/warehouse/document_prepare.h"
#include "books/warehouse/document_read.h"
#include "books/warehouse/editor_print.h"
#include "books/warehouse/editor_screen.h"
#include "books/warehouse/goods_journal.h"
#include "books/warehouse/mag_edit.h"
#include "books/warehouse/template_save.h"
#include "books/warehouse/warehouse_names.h"
#include "books/warehouse/warehouse_removal.h"
#include "books/warehouse/warehouse_save.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::warehouse {
namespace {

Value yes(bool b) { return Value::logical(b); }

Value fnGstMovMag(Runtime& rt, Args&) {
  EditorScreen::run(rt);
  return yes(true);
}
Value fnReadFattMag(Runtime& rt, Args&) { return yes(DocumentRead::load(rt)); }
Value fnReadDeadOrd(Runtime& rt, Args&) { return yes(DocumentRead::loadClosedOrder(rt)); }

// IMMMAGFT: the header's F10: every field valid, the header's values taken,
// then the warehouse grid.
Value fnImmMagFt(Runtime& rt, Args&) {
  if (!callLogicalIfRegistered(rt, forms::names::kAllValid, {}, true)) return yes(false);
  callIfRegistered(rt, forms::names::kSaveGets, {});
  callIfRegistered(rt, forms::names::kTabEntry, {Value::text("rigmmag"), Value::text("PrepDocM")});
  return yes(true);
}

// PREPDOCM(start, key).
Value fnPrepDocM(Runtime& rt, Args& a) {
  const bool start = a[0].isLogical() && a[0].asLogical();
  if (start) {
    rt.service<common::PendingRows>().clear();
    return yes(DocumentPrepare::start(rt));
  }
  const common::Outcome out = DocumentPrepare::finish(rt, [&rt](const std::string& q) { return forms::msgNoYes(rt, q); });
  if (out.ok() || out.message.empty()) {
    common::tell(rt, out);
    return yes(out.ok());
  }
  return yes(common::tell(rt, out));
}

// MEMAVM and WRITEFATTMAG: the save of the editor's document; whether the
// head row was written.
Value fnMemAvm(Runtime& rt, Args&) {
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag || tmag->table().recCount() == 0) return yes(true);
  const SaveResult saved = WarehouseSave::write(rt, WarehouseSave::request(rt));
  if (saved.ok() && saved.head) {
    rt.service<Variables>().assign("EDIREC", Value::number(saved.head));
    rt.service<Variables>().assign("ACCESSNUM", saved.counter);
  }
  return yes(common::tell(rt, saved));
}

Value fnGeneraMovDaMag(Runtime& rt, Args&) {
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag) return yes(false);
  return yes(GoodsJournal::fill(rt, readMagEditRows(*tmag), DocumentRead::key(rt)));
}

common::Outcome removeDocument(Runtime& rt, const journal::DocumentKey& key) {
  rt.service<common::PendingRows>().clear();
  return WarehouseRemoval::remove(rt, key, [&rt](const std::string& q) { return forms::msgYesNo(rt, q); });
}

// DELMVPNM(type, number, date): the document of that type and number
// removed (the goods rows of an invoice left unsaved).
// DELMVPNM() (Shift+F3 of the grid): the editor's stored document removed
// once the user confirms; the editor is then left as with Esc, so that
// nothing of the removed document is shown or saved again. Answered No,
// the grid goes on.
Value fnDelMvPnM(Runtime& rt, Args& a) {
  journal::DocumentKey key = DocumentRead::key(rt);
  if (a.has(0) && a[0].isText()) {
    key.type = padRight(a[0].asText(), 2);
    if (a.has(1) && a[1].isText()) key.number = padRight(a[1].asText(), 6);
    return yes(common::tell(rt, removeDocument(rt, key)));
  }
  if (!DocumentRead::head(rt, key.type, key.number)) return yes(false);
  if (rt.service<Variables>().logical("MDOCGELATO")) {
    forms::msgInfo(rt, "Documento congelato", "ATTENZIONE");
    return yes(false);
  }
  const std::string name = key.type + " " + key.number + " del " + key.date.format("dd/mm/yyyy");
  if (!forms::msgNoYes(rt, "Confermi la cancellazione del documento\n" + name)) return yes(false);
  if (!common::tell(rt, removeDocument(rt, key))) return yes(false);
  Console& console = rt.service<Console>();
  console.queue().push(key::kEsc);
  console.queue().push(key::kEsc);
  return yes(false);
}

// PREPDOCPNM(start, key): the grid of article rows.
Value fnPrepDocPnM(Runtime& rt, Args& a) {
  const bool start = a[0].isLogical() && a[0].asLogical();
  return yes(start ? ArticleJournal::start(rt) : ArticleJournal::finish(rt));
}
Value fnTabCtrlPnM(Runtime& rt, Args&) { return yes(ArticleJournal::confirm(rt)); }
Value fnMemMovPnM(Runtime& rt, Args&) { return yes(common::tell(rt, ArticleJournal::save(rt))); }
Value fnArticleGrid(Runtime& rt, Args&) {
  ArticleJournal::edit(rt);
  return yes(true);
}

// TRAVSPNM: the current row of `tmag` into the current, locked record of
// `mag` (nothing in a frozen month).
Value fnTravSPnM(Runtime& rt, Args&) {
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  if (!tmag || !mag || tmag->eof() || mag->eof() || rt.service<Variables>().logical("MDOCGELATO")) return yes(false);
  WarehouseWrite w = WarehouseSave::request(rt);
  w.rows = {currentMagEditRow(*tmag)};
  w.exists = true;
  w.headRecord = mag->recno();
  w.records.clear();
  data::Document doc;
  ArticleJournal::addChanges(w, doc);
  for (const auto& [name, value] : doc.rows().front().fields)
    if (name != "RIGA" && name != "NET_FLG" && mag->fieldPos(name) > 0) mag->put(mag->fieldPos(name) - 1, value);
  return yes(mag->commit());
}

// CPYCAUM (Shift+F10): the rows saved as a warehouse template; the grid
// goes on.
Value fnCpyCauM(Runtime& rt, Args&) {
  if (rt.service<forms::CurrentForm>().form && !journal::writeTypedRow(rt)) return yes(false);
  PrivateScope scope(rt);
  scope.declare("MCODCAU", Value::text(std::string(4, ' ')));
  scope.declare("MDESCAU", Value::text(std::string(30, ' ')));
  if (!callLogicalIfRegistered(rt, forms::names::kDataEntry, {Value::text("ccaupn")}, false)) return yes(false);
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag) return yes(false);
  const journal::DocumentKey key = DocumentRead::key(rt);
  Variables& v = rt.service<Variables>();
  common::tell(rt, TemplateSave::save(rt, key.cls, v.text("MCODCAU"), v.text("MDESCAU"), readMagEditRows(*tmag),
                                      [&rt](const std::string& q) { return forms::msgNoYes(rt, q); }));
  return yes(false);
}

// PRINTBOLTRASF (F6 of the sales invoice header): the delivery notes the
// invoice came from, printed again.
Value fnPrintBolTrasf(Runtime& rt, Args&) {
  common::tell(rt, EditorPrint::originNotes(rt));
  return yes(false);
}

}  // namespace

void registerEditorFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kGstMovMag, fnGstMovMag);
  f.add(names::kReadFattMag, fnReadFattMag);
  f.add("READDEADORD", fnReadDeadOrd);
  f.add("IMMMAGFT", fnImmMagFt);
  f.add(names::kPrepDocM, fnPrepDocM);
  f.add("MEMAVM", fnMemAvm);
  f.add("WRITEFATTMAG", fnMemAvm);
  f.add("GENERAMOVDAMAG", fnGeneraMovDaMag);
  f.add(names::kDelMvPnM, fnDelMvPnM);
  f.add("CPYCAUM", fnCpyCauM);
  f.add("PRINTBOLTRASF", fnPrintBolTrasf);
  f.add("PREPDOCPNM", fnPrepDocPnM);
  f.add("TABCTRLPNM", fnTabCtrlPnM);
  f.add("MEMMOVPNM", fnMemMovPnM);
  f.add("TRAVSPNM", fnTravSPnM);
  f.add("KOB_GRIGLIAPNM", fnArticleGrid);
  rt.service<journal::JournalLent>().warehouseEditor = {names::kGstMovMag, fnGstMovMag};
  rt.service<journal::JournalLent>().articleRows = {"KOB_GRIGLIAPNM", fnArticleGrid};
}

}  // namespace kob::warehouse
