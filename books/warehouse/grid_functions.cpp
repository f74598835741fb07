// The column, key and header functions of the warehouse forms.
#include "books/warehouse/grid_functions.h"

#include "books/common/customer_payment.h"
#include "books/common/outcome_box.h"
#include "books/journal/balance.h"
#include "books/journal/form_fields.h"
#include "books/warehouse/amount_rule.h"
#include "books/warehouse/due_dates.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/console/colortext.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::warehouse {
namespace {

Value answer(bool b) { return Value::logical(b); }

constexpr const char* kNegativeQuantity =
    "Quantit\xE0: il valore non pu\xF2 essere negativo.\n"
    "La direzione del movimento \xE8 data dal tipo di documento;\n"
    "solo i tipi di documento negativi rendono negative le quantit\xE0.";

std::string typedText(Runtime& rt, const char* source) {
  const Value v = journal::typedValue(rt, source);
  return v.isText() ? v.textCopy() : std::string();
}
double typedNumber(Runtime& rt, const char* source) {
  const Value v = journal::typedValue(rt, source);
  return v.isNumber() ? v.asNumber() : 0;
}
char documentClass(Runtime& rt) {
  const std::string c = rt.service<Variables>().text("MCLASDOC");
  return c.empty() ? ' ' : c[0];
}

// A field of the record of `alias` with `key` in order 1; "" when missing.
std::string recordText(Runtime& rt, const char* alias, const std::string& key, const char* field) {
  data::TableVisit t(rt, alias);
  if (!t) return "";
  t->setOrder(1);
  if (!t->seek(Value::text(key), false, false) || !t->found()) return "";
  return t->text(field);
}
double recordNumber(Runtime& rt, const char* alias, const std::string& key, const char* field) {
  data::TableVisit t(rt, alias);
  if (!t) return 0;
  t->setOrder(1);
  if (!t->seek(Value::text(key), false, false) || !t->found()) return 0;
  return t->number(field);
}

// KOB_RIGALIBERAM: the empty row of the grid (no kind, no code, or a
// description row without text) left with a key that moves or confirms or
// opens the transport or header form (F7, F8), or the grid left with F3,
// needs no check of its columns.
Value fnRigaLiberaM(Runtime& rt, Args&) {
  const int k = static_cast<int>(rt.service<Variables>().value("_EXITKEY").asNumber());
  const std::string kind = trimmed(typedText(rt, "tmag->CONTIP"));
  const bool empty = kind == "D" ? trimmed(typedText(rt, "tmag->DESCR")).empty()
                                 : kind.empty() || trimmed(typedText(rt, "tmag->CODICE")).empty();
  const bool leaves = k == key::kUp || k == key::kDown || k == key::kPgUp || k == key::kPgDn || k == key::kF10 ||
                      k == key::kF7 || k == key::kF8;
  return answer(k == key::kF3 || (empty && leaves));
}

// CALCIMP: quantity, price and amount of an article row kept in step.
Value fnCalcImp(Runtime& rt, Args&) {
  if (typedText(rt, "tmag->CONTIP") != "M") return answer(true);
  const EditedColumn edited = journal::editing(rt, "tmag->IMPORTO") ? EditedColumn::Amount
                              : journal::editing(rt, "tmag->PREZZO") ? EditedColumn::Price
                                                                      : EditedColumn::Quantity;
  const PricedLine before{typedNumber(rt, "tmag->QUANT"), typedNumber(rt, "tmag->PREZZO"), typedNumber(rt, "tmag->IMPORTO")};
  const bool negative = WarehouseTypes(rt).of(rt.service<Variables>().text("MTDOC")).negative;
  // The class of the document gives the direction: only a negative type
  // turns a quantity negative, nobody types one.
  if (edited == EditedColumn::Quantity && !negative && before.quantity < 0) {
    forms::msgStop(rt, kNegativeQuantity);
    return answer(false);
  }
  const PricedLine after = applyAmountRule(before, edited, negative);
  if (after.quantity != before.quantity) journal::replaceTyped(rt, "tmag->QUANT", Value::number(after.quantity, 11, 2));
  if (after.price != before.price) journal::replaceTyped(rt, "tmag->PREZZO", Value::number(after.price, 13, 6));
  if (after.amount != before.amount) journal::replaceTyped(rt, "tmag->IMPORTO", Value::number(after.amount, 11, 2));
  return answer(true);
}

// GETPERIODO: the period of an article sold by days, months or years, kept
// in the row's description as two dates.
Value fnGetPeriodo(Runtime& rt, Args&) {
  const std::string unit = recordText(rt, "art", padRight(typedText(rt, "tmag->CODICE"), 6), "UM");
  if (unit != "GG" && unit != "MM" && unit != "AA") return answer(false);
  PrivateScope scope(rt);
  const std::string descr = padRight(typedText(rt, "tmag->DESCR"), 40);
  scope.declare("MDAL", Value::date(Date::fromDtos(descr.substr(0, 8))));
  scope.declare("MAL", Value::date(Date::fromDtos(descr.substr(8, 8))));
  if (!callLogicalIfRegistered(rt, forms::names::kDataEntry, {Value::text("ggmmaa")}, false)) return answer(false);
  Variables& v = rt.service<Variables>();
  journal::replaceTyped(rt, "tmag->DESCR", Value::text(padRight(v.date("MDAL").dtos() + v.date("MAL").dtos(), 40)));
  return answer(false);
}

// The colour that warns of a stock going below zero.
uint8_t warningColour() { return parseColourText("w+/r").value_or(0x4F); }

// Whether the article row being typed takes more than the stock (of the
// article, or of its lot) of a new sales note or invoice.
bool beyondStock(Runtime& rt, bool ofLot) {
  const char cls = documentClass(rt);
  const bool fresh = rt.service<Variables>().value("EDIREC").asNumber() == 0;
  if ((cls != 'S' && cls != 'V') || !fresh || typedText(rt, "tmag->CONTIP") != "M") return false;
  const std::string article = typedText(rt, "tmag->CODICE");
  if (trimRight(article).empty()) return false;
  const std::string lot = typedText(rt, "tmag->CODLOT");
  if (ofLot && trimRight(lot).empty()) return false;
  const double stock = ofLot ? Stock::lot(rt, article, lot) : Stock::article(rt, article);
  return roundHalfAway(stock - typedNumber(rt, "tmag->QUANT"), 2) < 0;
}

// CTRLGIAC, CTRLGIACLOT: WHEN and VALID of the quantity and lot cells: the
// cell is shown in the warning colour while the row goes beyond the stock,
// in the grid's colours otherwise; both always accept (a warning only).
Value stockColour(Runtime& rt, bool ofLot) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  forms::VrlGet* cell = journal::formField(rt, ofLot ? "tmag->CODLOT" : "tmag->QUANT");
  if (!form || !cell) return answer(true);
  const bool warn = beyondStock(rt, ofLot);
  cell->setColors(warn ? warningColour() : form->unselectedColour(), warn ? warningColour() : form->enhancedColour());
  // While a row is drawn the form shows the cell after its WHEN.
  if (!cell->hidden() && !rt.service<Variables>().logical("_INIT")) {
    Screen& screen = rt.service<Console>().screen();
    const int row = screen.cursorRow(), col = screen.cursorCol();
    cell->display(screen);
    screen.setCursor(row, col);
  }
  return answer(true);
}
Value fnCtrlGiac(Runtime& rt, Args&) { return stockColour(rt, false); }
Value fnCtrlGiacLot(Runtime& rt, Args&) { return stockColour(rt, true); }

// LKPLOTTI(article): the lots of the article with expiry and stock.
Value fnLkpLotti(Runtime& rt, Args& a) {
  const std::string article = padRight(a.has(0) && a[0].isText() ? a[0].asText() : "", 6);
  std::vector<std::string> codes, items;
  {
    data::TableVisit lot(rt, "lot");
    if (!lot) return answer(false);
    lot->setOrder(1);
    for (lot->seek(Value::text(article), true, false); !lot->eof() && lot->text("CODART") == article; lot->skip(1)) {
      codes.push_back(lot->text("CODLOT"));
      items.push_back(lot->text("CODLOT") + "  " + lot->date("SCADENZA").format("dd/mm/yyyy") + "  " +
                      stdlib::transformText(rt, Value::number(Stock::lot(rt, article, lot->text("CODLOT")), 15, 2),
                                            Picture::parse("@E 999,999,999.99")));
    }
  }
  forms::PickOptions opts;
  opts.header = "Selezione lotto|Lotto             Scadenza       Giacenza";
  const int chosen = forms::ArrayPickList(rt, items, opts).run();
  if (chosen > 0) journal::replaceTyped(rt, "tmag->CODLOT", Value::text(codes[static_cast<size_t>(chosen - 1)]));
  return answer(false);
}

// The lot column: empty, or a lot of the row's article.
Value fnLottoArticolo(Runtime& rt, Args&) {
  const std::string lot = typedText(rt, "tmag->CODLOT");
  if (trimRight(lot).empty()) return answer(true);
  data::TableVisit t(rt, "lot");
  if (!t) return answer(false);
  t->setOrder(1);
  const bool found = t->seek(Value::text(padRight(typedText(rt, "tmag->CODICE"), 6) + padRight(lot, 15)), false, false) && t->found();
  if (!found) forms::msgStop(rt, "Lotto inesistente per l'articolo.");
  return answer(found);
}

// _LISTINO: an empty price of a sales article row becomes the list price
// less the article's and the customer's discounts.
Value fnListino(Runtime& rt, Args&) {
  const char cls = documentClass(rt);
  if (typedText(rt, "tmag->CONTIP") != "M" || !isSalesSide(cls) || rt.service<Variables>().logical("_INIT")) return answer(true);
  if (typedNumber(rt, "tmag->PREZZO") != 0) return answer(true);
  const std::string article = padRight(typedText(rt, "tmag->CODICE"), 6);
  const double list = recordNumber(rt, "art", article, "LISTINO");
  const double articleDiscount = recordNumber(rt, "art", article, "SCONTO");
  const double customerDiscount = recordNumber(rt, "afa", "C" + padRight(rt.service<Variables>().text("MCODICE"), 6), "SCOCF");
  const double price = roundHalfAway(list * (100 - articleDiscount) / 100 * (100 - customerDiscount) / 100, 6);
  journal::replaceTyped(rt, "tmag->PREZZO", Value::number(price, 13, 6));
  return answer(true);
}

// LKPTIPCONM: the kinds of a warehouse row.
Value fnLkpTipConM(Runtime& rt, Args&) {
  forms::PickOptions opts;
  opts.header = "Tipo conto / riga|Cod. Descrizione";
  const int chosen = forms::ArrayPickList(rt, {"M    Articolo", "G    Conto", "D    Descrizione"}, opts).run();
  if (chosen > 0) journal::replaceTyped(rt, "tmag->CONTIP", Value::text(std::string(1, "MGD"[chosen - 1])));
  return answer(false);
}

// POSTRDES: the row written, the totals shown, on to the next row.
Value fnPostRDes(Runtime& rt, Args&) {
  if (!journal::writeTypedRow(rt)) return answer(false);
  journal::Balance::vat(rt, false);
  rt.service<Console>().queue().push(key::kDown);
  return answer(true);
}

// SAVEPRINT (F9): save, then print.
Value fnSavePrint(Runtime& rt, Args&) {
  rt.service<Variables>().assign("STAMPABOL", answer(true));
  rt.service<Console>().queue().push(key::kF10);
  return answer(false);
}

// F7 of the grid: the transport form.
Value fnDatiTrasporto(Runtime& rt, Args&) {
  const bool typed = callLogicalIfRegistered(rt, forms::names::kDataEntry, {Value::text("dtraspo")}, false);
  if (typed) rt.service<Variables>().assign("LDATITRASP", answer(true));
  return answer(false);
}

// The record of `trs` of the editor's document; 0 when it has none.
uint32_t transportRecord(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  const std::string key = padRight(v.text("MTDOC"), 2) + padRight(v.text("MNDOC"), 6);
  data::TableVisit trs(rt, "trs");
  if (!trs) return 0;
  trs->setOrder(1);
  return trs->seek(Value::text(key), false, false) && trs->found() ? trs->recno() : 0;
}

// KOB_TRASPORTOESISTE: whether the document already has transport data (the
// transport form offers their deletion only then).
Value fnTrasportoEsiste(Runtime& rt, Args&) { return answer(transportRecord(rt) != 0); }

// DELTRAS (F3 of the transport form): the document's transport data
// deleted and the form's values reset.
Value fnDelTras(Runtime& rt, Args&) {
  Variables& v = rt.service<Variables>();
  const uint32_t rec = transportRecord(rt);
  if (rec) {
    data::Document doc;
    doc.erase("trs", rec);
    if (!common::tell(rt, common::Outcome::of(data::DocumentWriter(rt).write(doc)))) return answer(false);
  }
  for (const char* n : {"MASPETTO", "MTRASP", "MPORTO", "MTARGA", "MVETTORE"}) v.assign(n, Value::text(""));
  v.assign("MCOLLI", Value::number(0, 9, 0));
  v.assign("MCAUSALE", Value::text(padRight("VENDITA", 20)));
  v.assign("LDATITRASP", answer(false));
  rt.service<Console>().queue().push(key::kEsc);
  return answer(false);
}

// LKPTARGHE: the plates used with the carrier.
Value fnLkpTarghe(Runtime& rt, Args&) {
  const std::string carrier = padRight(typedText(rt, "mVettore"), 6);
  std::vector<std::string> plates;
  {
    data::TableVisit trs(rt, "trs");
    if (!trs) return answer(false);
    trs->setOrder(2);
    for (trs->seek(Value::text(carrier), true, false); !trs->eof() && trs->text("VETTORE") == carrier; trs->skip(1))
      plates.push_back(trs->text("TARGA"));
  }
  forms::PickOptions opts;
  opts.header = "Selezione mezzo";
  const int chosen = forms::ArrayPickList(rt, plates, opts).run();
  if (chosen > 0) journal::replaceTyped(rt, "mTarga", Value::text(plates[static_cast<size_t>(chosen - 1)]));
  return answer(false);
}

// The parties of kind "F" as "code name".
std::vector<std::string> agents(Runtime& rt) {
  std::vector<std::string> out;
  data::TableVisit ana(rt, "ana");
  if (!ana) return out;
  ana->setOrder(1);
  for (ana->seek(Value::text("F"), true, false); !ana->eof() && ana->text("TIPO") == "F"; ana->skip(1))
    out.push_back(ana->text("CODICE") + " " + ana->text("RAGSOC"));
  return out;
}

Value fnLkpAgente(Runtime& rt, Args&) {
  const std::vector<std::string> list = agents(rt);
  forms::PickOptions opts;
  opts.header = "Selezione agente";
  const int chosen = forms::ArrayPickList(rt, list, opts).run();
  if (chosen > 0) journal::replaceTyped(rt, "mAgente", Value::text(list[static_cast<size_t>(chosen - 1)].substr(0, 6)));
  return answer(false);
}

// CTRLAGENTE: empty, or an existing party of kind "F".
Value fnCtrlAgente(Runtime& rt, Args&) {
  const std::string code = typedText(rt, "mAgente");
  if (trimRight(code).empty()) return answer(true);
  const bool found = !recordText(rt, "ana", "F" + padRight(code, 6), "CODICE").empty();
  if (!found) forms::msgStop(rt, "Agente inesistente.");
  return answer(found);
}

// The party of the header's kind typed in the form, padded to 6; "" while
// no existing party is there.
std::string typedParty(Runtime& rt) {
  const std::string kind = rt.service<Variables>().text("TIPANA");
  const std::string party = padRight(trimmed(typedText(rt, "mCodice")), 6);
  if (trimRight(party).empty() || kind.empty()) return "";
  return recordText(rt, "ana", kind + party, "CODICE").empty() ? "" : party;
}

// The party the header's payment code was last proposed for, and the code
// its first due date was computed for (both as found when the form
// opened): a change of party proposes the code again, a change of code
// computes the due date again.
struct ProposedPayment {
  std::string party, code;
};

// The first due date of payment code `code` put in the form.
void proposeDueDate(Runtime& rt, const std::string& code) {
  const Value date = rt.service<Variables>().value("MDATA");
  const std::vector<Date> dates = dueDates(rt, code, date.isDate() ? date.asDate() : Date());
  const Value due = Value::date(dates.empty() ? Date() : dates.front());
  journal::replaceTyped(rt, "mDScade", due);
  // While the form opens, the fields after this one are still to be read
  // from their variables.
  if (rt.service<Variables>().logical("_INIT")) rt.service<Variables>().assign("MDSCADE", due);
  rt.service<ProposedPayment>().code = code;
}

// The payment code of `party` put in the form, with its first due date.
void proposePayment(Runtime& rt, const std::string& party) {
  const std::string kind = rt.service<Variables>().text("TIPANA");
  const std::string code = common::customerPaymentCode(rt, party, kind.empty() ? 'C' : kind[0]);
  journal::replaceTyped(rt, "mCodPag", Value::text(code));
  if (rt.service<Variables>().logical("_INIT")) rt.service<Variables>().assign("MCODPAG", Value::text(code));
  rt.service<ProposedPayment>().party = party;
  proposeDueDate(rt, code);
}

// GETAGENTE (after the party): an empty agent takes the party's; an empty
// payment code, or any when the party changed, becomes the party's with its
// first due date.
Value fnGetAgente(Runtime& rt, Args&) {
  const std::string party = typedParty(rt);
  if (party.empty()) return answer(true);
  const std::string kind = rt.service<Variables>().text("TIPANA");
  if (trimRight(typedText(rt, "mAgente")).empty())
    journal::replaceTyped(rt, "mAgente", Value::text(padRight(recordText(rt, "afa", kind + party, "AGENTE"), 6)));
  if (trimRight(typedText(rt, "mCodPag")).empty() || rt.service<ProposedPayment>().party != party)
    proposePayment(rt, party);
  return answer(true);
}

// _GETRIBA (WHEN of the payment code): an empty code becomes the party's,
// once a party is typed; a code already there stays. When the form opens
// the party and the code it finds are remembered.
Value fnGetRiba(Runtime& rt, Args&) {
  const std::string party = typedParty(rt);
  if (rt.service<Variables>().logical("_INIT"))
    rt.service<ProposedPayment>() = {party, typedText(rt, "mCodPag")};
  if (!party.empty() && trimRight(typedText(rt, "mCodPag")).empty()) proposePayment(rt, party);
  return answer(true);
}

// AGGSCAD (VALID of the payment code): an empty due date, or the due date
// of another code, becomes the first due date of the code typed.
Value fnAggScad(Runtime& rt, Args&) {
  const std::string code = typedText(rt, "mCodPag");
  const Value due = journal::typedValue(rt, "mDScade");
  const bool empty = !due.isDate() || due.asDate().empty();
  if (empty || code != rt.service<ProposedPayment>().code) proposeDueDate(rt, code);
  return answer(true);
}

}  // namespace

void registerGridFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("CALCIMP", fnCalcImp);
  f.add("KOB_RIGALIBERAM", fnRigaLiberaM);
  f.add("GETPERIODO", fnGetPeriodo);
  f.add("CTRLGIAC", fnCtrlGiac);
  f.add("CTRLGIACLOT", fnCtrlGiacLot);
  f.add("LKPLOTTI", fnLkpLotti);
  f.add("KOB_LOTTOARTICOLO", fnLottoArticolo);
  f.add("_LISTINO", fnListino);
  f.add("LKPTIPCONM", fnLkpTipConM);
  f.add("POSTRDES", fnPostRDes);
  f.add("SAVEPRINT", fnSavePrint);
  f.add("KOB_DATITRASPORTO", fnDatiTrasporto);
  f.add("DELTRAS", fnDelTras);
  f.add("KOB_TRASPORTOESISTE", fnTrasportoEsiste);
  f.add("LKPTARGHE", fnLkpTarghe);
  f.add("LKPAGENTE", fnLkpAgente);
  f.add("CTRLAGENTE", fnCtrlAgente);
  f.add("GETAGENTE", fnGetAgente);
  f.add("_GETRIBA", fnGetRiba);
  f.add("AGGSCAD", fnAggScad);
}

}  // namespace kob::warehouse
