// The list in which the user ticks the documents to transform.
#include "books/warehouse/selection_list.h"

#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/widgets/browser.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::warehouse {

namespace {

// The one-character CDOC value that marks a row as ticked; any other value, such as the blank
// written by markAll, counts as unticked. The list header places the same character above the tick
// column.
constexpr char kMark = '\x07';
// The alias of the temporary list table. fnSelez and chooseDocuments look the table up by it, and
// the picker's line expression names its fields through it as bol->.
constexpr const char* kList = "bol";

// Writes the tick (on) or a blank (off) into CDOC of every row, commits once, then returns to the
// record that was current, so the browser stays on the user's row. The results of commit and goTo
// are ignored.
void markAll(dbf::WorkArea& bol, bool on) {
  const uint32_t at = bol.recno();
  for (bol.goTop(); !bol.eof(); bol.skip(1)) bol.put("CDOC", Value::text(on ? std::string(1, kMark) : " "));
  (void)bol.commit();
  (void)bol.goTo(at);
}

// The key handler of the list: a[0] is the browser and a[1] the key code. It returns -1 for F10
// and 0 for every other key. Enter and Space toggle the current row, F5 and F6 set all rows, and
// any other key returns at once without a repaint.
Value fnSelez(Runtime& rt, Args& a) {
  dbf::WorkArea* bol = rt.service<dbf::WorkAreas>().find(kList);
  // A missing or non-numeric key counts as 0, which falls into the no-op branch.
  const int key = a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  // With the list table not open, every key returns 0, F10 included.
  if (!bol) return Value::integer(0);
  if (key == key::kF10) return Value::integer(-1);
  if (key == key::kEnter || key == key::kSpace) {
    // At end of file there is no current row, so nothing is toggled, but the commit still runs.
    if (!bol->eof()) bol->put("CDOC", Value::text(bol->text("CDOC") == std::string(1, kMark) ? " " : std::string(1, kMark)));
    (void)bol->commit();
  } else if (key == key::kF5 || key == key::kF6) {
    // F6 ticks every row and F5 clears every row.
    markAll(*bol, key == key::kF6);
  } else {
    return Value::integer(0);
  }
  // The browser is stabilized only after a change, so the new ticks repaint. A first argument that
  // is not a TableBrowser is skipped.
  if (auto* browser = dynamic_cast<widgets::TableBrowser*>(a[0].asObject())) browser->stabilize();
  return Value::integer(0);
}

// Appends one ticked record per document, in the order of docs, so the n-th appended record holds
// docs[n-1]. Returns false at the first failed append, before the commit.
bool fillList(dbf::WorkArea& bol, const std::vector<SourceDocument>& docs) {
  for (const SourceDocument& d : docs) {
    if (!bol.append(false)) return false;
    bol.put("CDOC", Value::text(std::string(1, kMark)));
    bol.put("DATA", Value::date(d.date));
    bol.put("CAUS", Value::text(d.type));
    bol.put("NDOC", Value::text(d.number));
    bol.put("CONTIP", Value::text(d.partyKind));
    bol.put("CODICE", Value::text(d.party));
    bol.put("NDOCUM", Value::text(d.partyNumber));
    bol.put("DDOCUM", Value::date(d.partyDate));
  }
  return bol.commit();
}

}  // namespace

// Opens the list table under its alias, fills it, runs the pick list, and reads back the ticked
// rows. Once the table is open, it is closed on every path and the previous work area is
// reselected. The result is nullopt when the open fails, the fill fails or the picker run returns
// false.
std::optional<std::vector<SourceDocument>> chooseDocuments(Runtime& rt, const std::vector<SourceDocument>& docs,
                                                           bool orders) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // Remembers the current work area (0 when none), so it can be reselected after the list is
  // closed.
  const int selected = areas.current() ? areas.current()->number() : 0;
  if (!data::getAreaAlias(rt, "mag", kList, "", data::tempName(rt, "_tmp_ftdif"), true, false)) return std::nullopt;
  dbf::WorkArea* bol = areas.find(kList);
  std::optional<std::vector<SourceDocument>> out;
  if (fillList(*bol, docs)) {
    (void)bol->setOrder(0);
    forms::TablePickSpec pick;
    pick.table = Value::text(kList);
    pick.order = Value::integer(0);
    // The line expression is evaluated for each row. It shows the tick, the date and the number,
    // then the party name found in ana by kind + code, cut and padded to 25 characters, then the
    // party's own document number and date.
    pick.line = Value::text(
        "bol->cdoc + ' ' + DToC(bol->data) + ' ' + bol->ndoc + ' ' + "
        "PadR(ana->(DbSeek(bol->contip + bol->codice), Left(ragsoc, 25)), 25) + ' n\xB0 ' + bol->ndocum + "
        "' del ' + DToC(bol->ddocum)");
    forms::PickOptions opts;
    opts.rows = 12;
    opts.header = std::string("Selezione documenti da trasformare|") + kMark +
                  (orders ? " Data e numero ord. Ragione sociale        Riferimenti"
                          : " Data e numero doc. Ragione sociale        Riferimenti");
    opts.keyFunction = "SELEZ";
    opts.keys = orders ? "13#(de)selez.\xA7" "32\xA7-4#deselez.tutti\xA7-5#selez.tutti\xA7-9#conferma"
                       : "13#Seleziona\xA7-4#Deseleziona tutto\xA7-5#Seleziona tutto\xA7-9#Conferma";
    // Only a run that returns true yields a result. Each ticked record maps back to docs[recno() -
    // 1], because fillList appended exactly one record per document in order.
    if (forms::TablePickList(rt, pick, opts).run()) {
      out.emplace();
      for (bol->goTop(); !bol->eof(); bol->skip(1))
        if (bol->text("CDOC") == std::string(1, kMark)) out->push_back(docs[bol->recno() - 1]);
    }
  }
  // The list is closed, and the previous area is reselected only when one was selected before.
  areas.close(bol->number());
  if (selected) areas.select(selected);
  return out;
}

void registerSelectionList(Runtime& rt) { rt.functions().add("SELEZ", fnSelez); }

}  // namespace kob::warehouse
