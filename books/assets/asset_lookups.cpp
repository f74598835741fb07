// The look-ups of the asset forms.
#include "books/assets/asset_lookups.h"

#include "books/assets/asset_checks.h"
#include "books/assets/asset_data.h"
#include "books/assets/form_access.h"
#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::assets {

using common::MovField;

using common::RowLetter;

namespace {

// The text typed into the field being looked up, trimmed.
std::string typed(Runtime& rt) { return trimmed(rt.service<Variables>().text("_VAR")); }

// The field takes `code` and its check confirms it. False, as a look-up is.
Value choose(Runtime& rt, const std::string& code) {
  // The chosen value goes into the field, and the queued Enter makes the field's own check run on
  // it. The look-up returns false so it does not accept the field itself.
  rt.service<Variables>().assign("_VAR", Value::text(code));
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(false);
}

// A list over `alias`; true with the table on the chosen record.
bool pick(Runtime& rt, const char* alias, int order, const std::string& line, const std::string& start,
          const std::string& header, const std::string& footer, const std::string& filter = {}) {
  // The caller's TableVisit restores the table after the list. With `true` the table stands on the
  // chosen record, which callers read before that visit ends.
  forms::TablePickSpec pick;
  pick.table = Value::text(alias);
  pick.order = Value::integer(order);
  pick.line = Value::text(line);
  pick.start = Value::text(start);
  pick.filter = filter;
  forms::PickOptions opts;
  opts.header = header;
  opts.footer = footer;
  opts.anchor = forms::activeAnchor(rt);
  return forms::TablePickList(rt, pick, opts).run();
}

constexpr const char* kAssetLine = "csp->codice+\" \"+Left(csp->denomi,50)+\" \"+csp->numprot+\" \"+DToC(csp->dataprot)";

Value fnLkpTipAmm(Runtime& rt, Args&) {
  forms::lookupIntoField(rt, {"TAB_AM", "Cod. Descrizione", "Selezione tipo ammortamento", 1});
  return Value::logical(false);
}

Value fnLkpCsp(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) return Value::logical(false);
  const std::string t = typed(rt);
  // The list is by code (order 1) when nothing is typed or the second character is a digit.
  // Otherwise it is by name (order 2), starting from the typed text upper-cased. "A0" searches by
  // code; "AB" and a lone "7" search by name.
  const bool byCode = t.empty() || (t.size() > 1 && t[1] >= '0' && t[1] <= '9');
  data::TableVisit visit(*csp);
  if (!pick(rt, "csp", byCode ? 1 : 2, kAssetLine, byCode ? t : upperAscii(t), "Codice Descrizione", "Selezione cespite"))
    return Value::logical(false);
  return choose(rt, csp->text("CODICE"));
}

// The chosen asset's code typed into the code field with Enter.
Value pickAssetBy(Runtime& rt, int order, const char* footer) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) return Value::logical(false);
  data::TableVisit visit(*csp);
  // The protocol list starts each line with the protocol date; the inventory list starts it with
  // the inventory and sub-number.
  const std::string line = order == 3 ? "DToC(csp->dataprot)+\" \"+csp->numprot+\" \"+csp->codice+\" \"+Left(csp->denomi,40)"
                                      : "csp->invent+\"/\"+csp->subinv+\" \"+csp->codice+\" \"+Left(csp->denomi,40)";
  if (!pick(rt, "csp", order, line, "", "", footer)) return Value::logical(false);
  return choose(rt, csp->text("CODICE"));
}

Value fnLkpPrt(Runtime& rt, Args&) { return pickAssetBy(rt, 3, "Cerca protocollo"); }
Value fnLkpNInv(Runtime& rt, Args&) { return pickAssetBy(rt, 5, "Cerca n\xB0 invent."); }

Value fnLkpNumInv(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) return Value::logical(false);
  data::TableVisit visit(*csp);
  // The filter on sub-number "001" lists only main items, and the chosen inventory number, not the
  // code, is typed into the field.
  if (!pick(rt, "csp", 5, "csp->invent+\" \"+Left(csp->denomi,40)", typed(rt), "N.inv. Descrizione",
            "Selezione numero di inventario", "csp->subinv==\"001\""))
    return Value::logical(false);
  return choose(rt, csp->text("INVENT"));
}

Value fnLkpDescr(Runtime& rt, Args& a) {
  dbf::WorkArea* tabe = data::openArea(rt, "tabe");
  if (!tabe) return Value::logical(false);
  // A text filter argument replaces the typed start, so the list then opens at the first
  // description record.
  const std::string filter = a.size() > 0 && a[0].isText() ? trimmed(a[0].asText()) : std::string();
  forms::TablePickSpec pick;
  pick.table = Value::text("tabe");
  pick.order = Value::integer(2);
  pick.line = Value::text("tabe->descr");
  pick.start = Value::text(std::string(1, kDescriptionKind) + (filter.empty() ? upperAscii(typed(rt)) : std::string()));
  // The scope is "D" at both ends, which keeps the list to description records of `tabe`.
  pick.scopeTop = pick.scopeBottom = Value::text(std::string(1, kDescriptionKind));
  pick.filter = filter;
  forms::PickOptions opts;
  opts.footer = "Selezione descrizione";
  opts.anchor = forms::activeAnchor(rt);
  data::TableVisit visit(*tabe);
  if (!forms::TablePickList(rt, pick, opts).run()) return Value::logical(false);
  return choose(rt, std::string(trimRight(tabe->text("DESCR"))));
}

// LKPCOPY: "Copia da altro cespite": the form takes every value of the
// chosen asset; the table stays on the record being entered.
Value fnLkpCopy(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  // Refused when no field is active, since the active field cannot be restored after the reload.
  if (!csp || !form || form->activePos() == 0) return Value::logical(false);
  const int active = form->activePos();
  data::TableVisit visit(*csp);
  if (!pick(rt, "csp", 2, kAssetLine, "", "Codice Descrizione", "Copia da altro cespite")) return Value::logical(false);
  // The form is refilled from the chosen record. The accounts shown are refreshed, and the active
  // field and _VAR are set back so its check sees the copied value.
  form->reload();
  showCategoryAccounts(rt, csp->text("CATEGO"));
  form->setActive(active);
  rt.service<Variables>().assign("_VAR", form->get(active).value());
  return Value::logical(false);
}

Value fnGetCspProt(Runtime& rt, Args&) {
  const Date protocol = fieldDate(rt, "csp->DATAPROT");
  // Something is already typed and the protocol date is missing or outside the current year: no
  // invoice list is offered.
  if (!typed(rt).empty() && (protocol.empty() || protocol.year() != journal::DocumentTypes::currentYear(rt)))
    return Value::logical(false);
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return Value::logical(false);
  data::TableVisit visit(*mov);
  // Only documents with type "A" are listed, starting from the top of order 3.
  if (!pick(rt, "mov", 3, "mov->caus+\" \"+mov->ndoc+\" \"+DToC(mov->data)+\" \"+mov->codice", "",
            "Documento    Data    Fornitore", "Selezione fatture", "mov->cdoc==\"A\""))
    return Value::logical(false);
  // The non-deductible VAT account is automatic account "025"; cost is reduced only by a VAT row
  // on another account.
  const InvoiceFacts f = invoiceFacts(*mov, journal::DocumentTypes::autoAccount(rt, "025", false));
  setField(rt, "csp->DATAPROT", Value::date(f.date));
  setField(rt, "csp->CODFOR", Value::text(f.supplier));
  setField(rt, "csp->STORICO", amountValue(f.cost));
  // The entry-into-service date takes the invoice date only when it is still empty; the protocol
  // date is always overwritten.
  if (fieldDate(rt, "csp->DATINI").empty()) setField(rt, "csp->DATINI", Value::date(f.date));
  return choose(rt, f.number);
}

}  // namespace

// The cost starts as the head row's credit. The scan then finds the document's first detail row;
// if its account is not the non-deductible one, that row's debit is subtracted. For example, a
// credit of 1220.00 and a first row debit of 220.00 on another account give 1000.00, and the same
// row on the non-deductible account leaves 1220.00. Only that first row is looked at.
InvoiceFacts invoiceFacts(dbf::WorkArea& mov, const std::string& nonDeductible) {
  InvoiceFacts f;
  data::TableVisit visit(mov);
  f.number = mov.text(MovField::kNumber);
  f.date = mov.date(MovField::kDate);
  f.supplier = mov.text(MovField::kCode);
  f.cost = mov.cents(MovField::kCredit);
  // The key is the date as dtos, then the type, then the number: the order-1 key that holds all
  // rows of one document together.
  const std::string key = f.date.dtos() + mov.text(MovField::kType) + f.number;
  mov.setOrder(1);
  for (mov.seek(Value::text(key), true, false);
       !mov.eof() && mov.date(MovField::kDate).dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber) == key;
       mov.skip(1)) {
    if (common::rowLetterAt(mov) != RowLetter::Row) continue;
    if (padRight(mov.text(MovField::kCode), 6) != padRight(nonDeductible, 6)) f.cost -= mov.cents(MovField::kDebit);
    break;
  }
  return f;
}

// The names under which the forms call these look-ups.
void registerAssetLookups(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("LKPTIPAMM", fnLkpTipAmm);
  f.add("LKPCSP", fnLkpCsp);
  f.add("LKPPRT", fnLkpPrt);
  f.add("LKPNINV", fnLkpNInv);
  f.add("LKPNUMINV", fnLkpNumInv);
  f.add("LKPDESCR", fnLkpDescr);
  f.add("LKPCOPY", fnLkpCopy);
  f.add("GETCSPPROT", fnGetCspProt);
}

}  // namespace kob::assets
