// The journal grid's column functions.
#include "books/journal/grid_columns.h"

#include "books/common/journal_row.h"
#include "books/journal/balance.h"
#include "books/journal/edit_rows.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_names.h"
#include "books/journal/numbering.h"
#include "books/journal/row_account.h"
#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/console/keys.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::journal {

using common::MovField;

namespace {

// The grid's field sources in the edit copy `tmov`. Each is read through the running form by name,
// so a source the form lacks reads as nil.
constexpr const char* kKind = "tmov->CONTIP";
constexpr const char* kCode = "tmov->CODICE";
constexpr const char* kSub = "tmov->SCONTO";
constexpr const char* kProtocol = "tmov->CODDEL";
constexpr const char* kSide = "tmov->DA";
constexpr const char* kAmount = "tmov->IMPORTO";
constexpr const char* kDescr = "tmov->DESCR";
constexpr const char* kCounterpart = "tmov->CPARTE";

Value accepted(bool b) { return Value::logical(b); }

// A nil or non-text value reads as an empty string.
std::string typed(Runtime& rt, const char* source) {
  Value v = typedValue(rt, source);
  return v.isText() ? v.textCopy() : std::string();
}
std::string typedTrim(Runtime& rt, const char* source) { return trimmed(typed(rt, source)); }
double typedAmount(Runtime& rt) { return typedValue(rt, kAmount).asNumber(); }

// `_EXITKEY` is the key that ended the field. The functions below that test `_INIT` leave the
// row's fields unchanged while it is set.
int exitKey(Runtime& rt) { return static_cast<int>(rt.service<Variables>().value("_EXITKEY").asNumber()); }
bool redrawing(Runtime& rt) { return rt.service<Variables>().logical("_INIT"); }

forms::FormEngine* form(Runtime& rt) { return rt.service<forms::CurrentForm>().form.get(); }

// The row being typed is empty (RIGEMPTY).
bool rowEmpty(Runtime& rt) {
  // A description row is empty without text. Any other row is empty without a kind or without a
  // code.
  const std::string kind = typedTrim(rt, kKind);
  if (kind == "D") return typedTrim(rt, kDescr).empty();
  return kind.empty() || typedTrim(rt, kCode).empty();
}

// Also the other keys that end the VAT grid: F9, Alt+F10 and Shift+F3.
bool navigationKey(int k) {
  return k == key::kUp || k == key::kDown || k == 18 || k == 3 || k == key::kF10 || k == key::kF9 ||
         k == key::functionKey(10, key::kAlt) || k == key::kShiftF3;
}

// Accepted at once: the grid is left with F3, or an empty row with a key
// that moves or confirms.
bool acceptedAsIs(Runtime& rt) {
  // F3 is accepted whatever the row holds. The other keys are accepted only on an empty row.
  const int k = exitKey(rt);
  return k == key::kF3 || (rowEmpty(rt) && navigationKey(k));
}

Value fnLater(Runtime& rt, Args& a) {
  // The first argument names the function to call and the rest are passed on. When that name is
  // not registered, the user is told and the answer is false.
  const std::string name = a[0].isText() ? a[0].textCopy() : std::string();
  std::vector<Value> args;
  for (int i = 1; i < a.size(); ++i) args.push_back(a[i]);
  if (std::optional<Value> v = callIfRegistered(rt, name, args)) return *v;
  forms::msgInfo(rt, "Funzione non ancora disponibile.", "ATTENZIONE");
  return accepted(false);
}

Value fnTCtTConto(Runtime& rt, Args&) {
  if (acceptedAsIs(rt)) return accepted(true);
  std::string kind = typedTrim(rt, kKind);
  // A blank kind defaults to G, then must be one of G, C, F or D. The normalised kind is written
  // back into the field.
  if (kind.empty()) kind = "G";
  if (kind.size() != 1 || std::string_view("GCFD").find(kind[0]) == std::string_view::npos) {
    forms::msgStop(rt, "Tipo conto: G = generale, C = cliente, F = fornitore, D = descrizione.", "ERRORE");
    return accepted(false);
  }
  replaceTyped(rt, kKind, Value::text(kind));
  // A changed kind blanks an account that is not one of the new kind.
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  const std::string code = typedTrim(rt, kCode);
  // The typed kind is compared with the kind stored in the current `tmov` record. When it changed
  // and a code is typed, the code is blanked if the new kind is D or has no such account. Stored G
  // 000123 retyped as C keeps the code only when customer 000123 exists.
  if (tmov && trimRight(tmov->text(MovField::kKind)) != kind && !code.empty() &&
      (kind == "D" || !accountOf(rt, kind, code).found))
    replaceTyped(rt, kCode, Value::text(std::string(6, ' ')));
  return accepted(true);
}

// The account of a row needs no check while the row is empty and left with
// a key that moves or confirms, or while the grid is left with F3 (the
// shared account check TCTCONTO follows).
Value fnRigaLibera(Runtime& rt, Args&) { return accepted(acceptedAsIs(rt)); }

Value fnTBypSc(Runtime& rt, Args&) {
  // The answer decides whether the sub field is entered: false leaves it as set here.
  forms::VrlGet* sub = formField(rt, kSub);
  forms::VrlGet* protocol = formField(rt, kProtocol);
  const std::string kind = typedTrim(rt, kKind);
  const std::string code = typedTrim(rt, kCode);
  if (code.empty() || kind == "D") return accepted(false);
  const RowAccount acc = accountOf(rt, kind, code);
  const std::string flag = trimmed(acc.subFlag);
  // Flag T takes a numeric sub; any other flag takes a six-character one.
  if (sub) sub->setPicture(flag == "T" ? "@ 999" : "XXXXXX");
  // The protocol field shows only for flag T on a general account of chart type 3 or 5. Otherwise
  // it is blanked and hidden.
  const bool withProtocol = flag == "T" && kind == "G" && (acc.chartType == "3" || acc.chartType == "5");
  if (protocol) {
    if (!withProtocol) replaceTyped(rt, kProtocol, Value::text(std::string(7, ' ')));
    protocol->setHidden(!withProtocol);
  }
  // While `_INIT` is set, only the pictures and the protocol field's visibility are set.
  if (redrawing(rt)) return accepted(true);
  if (flag.empty() || flag == "N" || flag == "D") {
    replaceTyped(rt, kSub, Value::text(std::string(6, ' ')));
    return accepted(false);
  }
  // Flag T with an empty sub proposes the last sub used, from LASTSCONTO.
  if (flag == "T" && typedTrim(rt, kSub).empty()) replaceTyped(rt, kSub, Value::text(padRight(rt.service<Variables>().text("LASTSCONTO"), 6)));
  // A flag of digits fixes the sub to GRUPP followed by the flag (flag 2 gives GRUPP2), and the
  // field is skipped.
  if (digitsOnly(flag)) {
    replaceTyped(rt, kSub, Value::text("GRUPP" + flag));
    return accepted(false);
  }
  return accepted(true);
}

std::string protocolText(const std::string& typedProtocol) {
  const std::string digits = trimmed(typedProtocol);
  // Digits only become four zero-padded digits (" 7 " gives 0007). Anything else gives an empty
  // text, which the protocol check refuses.
  return digitsOnly(digits) ? zeroPadded(std::stoll(digits), 4) : std::string();
}

Value fnOkProtAna(Runtime& rt, Args&) {
  if (acceptedAsIs(rt)) return accepted(true);
  const std::string protocol = protocolText(typed(rt, kProtocol));
  if (protocol.empty() || std::stoll(protocol) <= 0) {
    forms::msgStop(rt, "Protocollo obbligatorio: un numero maggiore di zero.", "ERRORE");
    return accepted(false);
  }
  data::TableVisit mov(rt, "mov");
  // When the journal cannot be visited, the protocol is accepted unchecked.
  if (!mov) return accepted(true);
  // Order 8 is searched by the sub padded to 3 plus the four protocol digits. Matches belong
  // together only as long as that 7-character key repeats.
  mov->setOrder(8);
  const std::string key = padRight(typed(rt, kSub), 3) + protocol;
  // The first 16 characters of CHIAVE name the document being edited, so its own rows never count
  // as a duplicate.
  const std::string own = rt.service<Variables>().text("CHIAVE").substr(0, 16);
  for (mov->seek(Value::text(key), true, false); !mov->eof(); mov->skip(1)) {
    if (padRight(mov->text(MovField::kSub), 3) + mov->text(MovField::kProtocol).substr(0, 4) != key) break;
    const std::string doc =
        mov->value(MovField::kDate).asDate().dtos() + mov->text(MovField::kType) + mov->text(MovField::kNumber);
    if (doc == own) continue;
    forms::msgStop(rt, "Protocollo esistente: Doc. " + mov->text(MovField::kType) + mov->text(MovField::kNumber),
                   "ERRORE");
    return accepted(false);
  }
  return accepted(true);
}

Value fnLkpProtAna(Runtime& rt, Args&) {
  const std::string code = padRight(typed(rt, kSub), 3);
  const std::string from = protocolText(typed(rt, kProtocol));
  std::vector<std::string> items, protocols;
  {
    data::TableVisit mov(rt, "mov");
    if (!mov) return accepted(false);
    mov->setOrder(8);
    // The list starts at the typed protocol and runs on through every protocol of the same sub,
    // not only equal ones.
    for (mov->seek(Value::text(code + from), true, false); !mov->eof(); mov->skip(1)) {
      if (padRight(mov->text(MovField::kSub), 3) != code) break;
      protocols.push_back(mov->text(MovField::kProtocol).substr(0, 4));
      items.push_back(protocols.back() + " " + mov->text(MovField::kType) + mov->text(MovField::kNumber) + " " +
                      mov->value(MovField::kDate).asDate().format("dd/mm/yyyy"));
    }
  }
  forms::PickOptions opts;
  opts.header = "Protocollo contabilit\xE0 analitica|Prot. Documento";
  const int chosen = forms::ArrayPickList(rt, items, opts).run();
  // The pick list answers from 1, and 0 or less when nothing is chosen.
  if (chosen > 0) replaceTyped(rt, kProtocol, Value::text(protocols[static_cast<size_t>(chosen - 1)]));
  // Always false, so the cursor stays on the field.
  return accepted(false);
}

// A numeric memory variable turned into whole cents.
int64_t variableCents(Runtime& rt, const char* name) { return Cents::of(rt.service<Variables>().value(name).asNumber()).count(); }

Value fnTDaSegno(Runtime& rt, Args&) {
  // A description row gets a blank side and a zero amount, and the field is skipped.
  if (typedTrim(rt, kKind) == "D") {
    replaceTyped(rt, kSide, Value::text(" "));
    replaceTyped(rt, kAmount, Value::number(0, 12, 2));
    return accepted(false);
  }
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  const bool first = tmov && tmov->recno() == 1;
  // From the second row on, a blank side is filled with the side and amount that balance the
  // document. TOTDA 100.00 against TOTAV 60.00 proposes A 40.00, and a balanced document proposes
  // nothing.
  if (!first && !redrawing(rt) && typedTrim(rt, kSide).empty()) {
    const int64_t debit = variableCents(rt, "TOTDA"), credit = variableCents(rt, "TOTAV");
    if (debit != credit) {
      replaceTyped(rt, kSide, Value::text(debit > credit ? "A" : "D"));
      replaceTyped(rt, kAmount,
                   Value::number(Cents::whole(debit > credit ? debit - credit : credit - debit).amount(), 12, 2));
    }
  }
  return accepted(true);
}

Value fnCtrlSide(Runtime& rt, Args&) {
  // F3 is accepted before anything else, even on a description row.
  if (exitKey(rt) == key::kF3) return accepted(true);
  const std::string side = typedTrim(rt, kSide);
  // A description row accepts only a blank side.
  if (typedTrim(rt, kKind) == "D") return accepted(side.empty());
  if (acceptedAsIs(rt)) return accepted(true);
  if (side == "D" || side == "A") return accepted(true);
  forms::msgStop(rt, "Segno: D = dare, A = avere.", "ERRORE");
  return accepted(false);
}

Value fnFlagPart(Runtime& rt, Args&) {
  forms::FormEngine* f = form(rt);
  forms::VrlGet* amount = formField(rt, kAmount);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (f && amount && tmov) {
    // The box shows whether the stored record refers to a document. It is drawn two columns left
    // of the amount field.
    const bool refers = !tmov->value(MovField::kRefDate).asDate().empty();
    // The tick of the box set: the console draws it on every code page.
    rt.service<Console>().screen().writeGlyphs(amount->row(), amount->col() - 2, refers ? std::u32string(1, glyph::kCheck) : U" ",
                                               f->standardColour());
  }
  // Description rows skip the field.
  return accepted(typedTrim(rt, kKind) != "D");
}

std::string money(Runtime& rt, int64_t c) {
  return stdlib::transformText(rt, Value::number(Cents::whole(c).amount(), 15, 2), Picture::parse("@E 999,999,999.99"));
}

Value fnTDisTotPn(Runtime& rt, Args&) {
  forms::FormEngine* f = form(rt);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!f || !tmov || redrawing(rt)) return accepted(true);
  // The totals drop the stored row's old amount and add the amount being typed. TOTDA 100, a
  // stored D 30 retyped as D 45, gives Dare 115.
  int64_t debit = variableCents(rt, "TOTDA"), credit = variableCents(rt, "TOTAV");
  const std::string storedSide = std::string(trimRight(tmov->text("DA")));
  const int64_t stored = tmov->cents("IMPORTO").count();
  if (storedSide == "D") debit -= stored;
  if (storedSide == "A") credit -= stored;
  const std::string side = typedTrim(rt, kSide);
  const int64_t now = Cents::of(typedAmount(rt)).count();
  if (side == "D") debit += now;
  if (side == "A") credit += now;
  const std::string row = stdlib::transformText(rt, Value::number(tmov->recno()), Picture::parse("@E 999"));
  const std::string line = " Riga " + row + "      Dare   :" + money(rt, debit) + "      Avere  :" + money(rt, credit) +
                           "      Bilanc.:" + money(rt, debit - credit);
  // The line is written just below the form's last row.
  rt.service<Console>().screen().write(f->top() + f->rows(), f->left() + 2, line, f->standardColour());
  return accepted(true);
}

Value fnTDelRigPn(Runtime& rt, Args&) {
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) return accepted(true);
  // The deleted row's amount leaves the total of its side. A row with any other side leaves both
  // totals as they are.
  const std::string side = std::string(trimRight(tmov->text("DA")));
  const double amount = tmov->number("IMPORTO");
  const char* total = side == "D" ? "TOTDA" : side == "A" ? "TOTAV" : nullptr;
  if (total)
    rt.service<Variables>().assign(total, Value::number((Cents::whole(variableCents(rt, total)) - Cents::of(amount)).amount(), 12, 2));
  return accepted(true);
}

// RIGAOK: the row's fields into `tmov` (every check passed), the totals
// recomputed. The active field keeps its exit state: a row saved from a
// field key does not confirm the grid.
// SAVEGETS on the row being typed, the field's exit state kept.
bool rowSaved(Runtime& rt) {
  forms::FormEngine* f = form(rt);
  widgets::FieldEditor* current = f ? f->current() : nullptr;
  const widgets::ExitState state = current ? current->exitState() : widgets::ExitState::Stay;
  // An unregistered SAVEGETS counts as not saved.
  const bool saved = callLogicalIfRegistered(rt, forms::names::kSaveGets, {}, false);
  if (current) current->setExitState(state);
  return saved;
}

bool rowOk(Runtime& rt) {
  if (!rowSaved(rt)) return false;
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) {
    // The row is committed before the totals are recomputed, so the totals include it.
    tmov->commit();
    data::TableVisit visit(rt, "tmov");
    Balance::plain(rt);
  }
  return true;
}

Value fnRigaOk(Runtime& rt, Args&) { return accepted(rowOk(rt)); }

Value fnLineUp(Runtime& rt, Args&) {
  const std::string kind = typedTrim(rt, kKind);
  // A non-description row without a code is blanked entirely and F3 is passed to the form's hot
  // key. Otherwise moving up needs an empty row or a row that saves.
  if (kind != "D" && typedTrim(rt, kCode).empty()) {
    forms::FormEngine* f = form(rt);
    for (const char* s : {kKind, kCode, kSub, kSide, kDescr}) replaceTyped(rt, s, Value::text(""));
    replaceTyped(rt, kAmount, Value::number(0, 12, 2));
    if (f) f->hotKey('U', key::kF3, "");
    return accepted(true);
  }
  return accepted(rowEmpty(rt) || rowOk(rt));
}

// Moving down needs a row that is not empty and saves.
Value fnLineDnP(Runtime& rt, Args&) { return accepted(!rowEmpty(rt) && rowOk(rt)); }

// The table of the grid being typed, from the source of its active field:
// "tmov" in the journal grid, "tmag" in the grid of article rows.
std::string gridAlias(Runtime& rt) {
  forms::FormEngine* f = form(rt);
  const forms::VrlGet* active = f ? f->active() : nullptr;
  const std::string source = active ? active->texts().source : std::string();
  const size_t arrow = source.find("->");
  // A source such as TMAG->CODICE gives tmag. No active field, or a source without an arrow, gives
  // tmov.
  return arrow == std::string::npos ? std::string("tmov") : lowerAscii(trimmed(source.substr(0, arrow)));
}

// A row of the grid of article rows: empty as RIGEMPTY says (a description
// row without text, another row without kind or code); kept by SAVEGETS.
bool articleRowEmpty(Runtime& rt, const std::string& alias) {
  const std::string kind = typedTrim(rt, (alias + "->CONTIP").c_str());
  if (kind == "D") return typedTrim(rt, (alias + "->DESCR").c_str()).empty();
  return kind.empty() || typedTrim(rt, (alias + "->CODICE").c_str()).empty();
}
bool articleRowKept(Runtime& rt, const std::string& alias) {
  // Unlike `rowOk`, no totals are recomputed for article rows.
  if (!rowSaved(rt)) return false;
  if (dbf::WorkArea* grid = data::openArea(rt, alias)) grid->commit();
  return true;
}

// RIGEMPTY: the row being typed is empty, in either grid.
Value fnRigEmpty(Runtime& rt, Args&) {
  const std::string alias = gridAlias(rt);
  return accepted(alias == "tmov" ? rowEmpty(rt) : articleRowEmpty(rt, alias));
}

// POSTDESP (Enter or Tab on the description): a row that is not empty and
// is valid lets the cursor go on to the next row, in the journal grid and
// in the grid of article rows alike.
Value fnPostDesP(Runtime& rt, Args&) {
  const std::string alias = gridAlias(rt);
  if (alias == "tmov") return accepted(!rowEmpty(rt) && rowOk(rt));
  return accepted(!articleRowEmpty(rt, alias) && articleRowKept(rt, alias));
}
// Always false.
Value fnStopLine(Runtime&, Args&) { return accepted(false); }

Value fnTDoppia(Runtime& rt, Args&) {
  forms::FormEngine* f = form(rt);
  forms::VrlGet* active = f ? f->active() : nullptr;
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  // On the first row, or without an active field, nothing is copied.
  if (!active || !tmov || tmov->recno() <= 1) return accepted(false);
  std::string source = active->texts().source;
  const size_t arrow = source.find("->");
  if (arrow != std::string::npos) source = source.substr(arrow + 2);
  const uint32_t here = tmov->recno();
  // The previous record's value of the active field's column is read, then the area is put back on
  // its record. On record 5 in DESCR, record 4's DESCR is copied. A column the table lacks copies
  // nothing.
  tmov->goTo(here - 1);
  const Value previous = tmov->fieldPos(source) > 0 ? tmov->value(source) : Value();
  tmov->goTo(here);
  if (!previous.isNil()) replaceTyped(rt, active->texts().source.c_str(), previous);
  return accepted(false);
}

Value fnGetCParte(Runtime& rt, Args&) {
  const std::string kind = typedTrim(rt, kKind);
  const std::string side = typedTrim(rt, kSide);
  // Only customers in credit (C, A) and suppliers in debit (F, D) take a counterpart.
  if (!((kind == "C" && side == "A") || (kind == "F" && side == "D"))) {
    forms::msgInfo(rt, "Contropartita solo per i clienti in avere e i fornitori in dare.", "ATTENZIONE");
    return accepted(false);
  }
  std::optional<forms::FormSpec> counterpart = rt.service<forms::FormCatalog>().find(rt, "getcprt");
  if (!counterpart) {
    forms::msgStop(rt, "Maschera della contropartita non disponibile.", "ERRORE");
    return accepted(false);
  }
  const std::string stored = typed(rt, kCounterpart);
  PrivateScope scope(rt);
  // The stored counterpart is one kind letter plus the code. The form starts from the characters
  // after that letter, padded to 6.
  Value& account = scope.declare("MCPARTE", Value::text(stored.size() > 1 ? padRight(stored.substr(1), 6) : std::string(6, ' ')));
  if (!forms::dataEntry(rt, *counterpart)) return accepted(false);
  const std::string code = trimmed(account.textCopy());
  // An emptied code stores 7 blanks. Otherwise G plus the code padded to 6 is stored, so 4010
  // becomes "G4010  ". It goes both into the field and straight into the current `tmov` record.
  const Value value = Value::text(code.empty() ? std::string(7, ' ') : "G" + padRight(code, 6));
  replaceTyped(rt, kCounterpart, value);
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) putField(*tmov, MovField::kCounterpart, value);
  return accepted(false);
}

// The counterpart of form "getcprt": empty, or a cost or revenue account.
Value fnCtrlCParte(Runtime& rt, Args&) {
  Value v = typedValue(rt, "mCParte");
  const std::string code = v.isText() ? trimmed(v.asText()) : std::string();
  // An account that is not found is refused like one of the wrong chart type.
  if (code.empty()) return accepted(true);
  const RowAccount acc = accountOf(rt, "G", code);
  if (acc.found && (acc.chartType == "3" || acc.chartType == "4")) return accepted(true);
  forms::msgStop(rt, "La contropartita deve essere un conto di costo o di ricavo.", "ERRORE");
  return accepted(false);
}

Value fnDispCParte(Runtime& rt, Args&) {
  forms::FormEngine* f = form(rt);
  forms::VrlGet* fld = formField(rt, "mCParte");
  Value v = typedValue(rt, "mCParte");
  // The account's name goes one row below the field, padded to 40 so a longer earlier name is
  // overwritten.
  if (f && fld)
    rt.service<Console>().screen().write(fld->row() + 1, f->left() + 2,
                                         padRight(accountOf(rt, "G", v.isText() ? trimmed(v.asText()) : "").name, 40),
                                         f->standardColour());
  return accepted(true);
}

}  // namespace

void registerGridColumns(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("KOB_LATER", fnLater);
  f.add("KOB_RIGALIBERA", fnRigaLibera);
  f.add("KOB_CTRLSEGNO", fnCtrlSide);
  f.add("KOB_CTRLCPARTE", fnCtrlCParte);
  f.add("KOB_DISPCPARTE", fnDispCParte);
  f.add("TCTTCONTO", fnTCtTConto);
  // SETHIDDENGETS runs the same check as TCTTCONTO.
  f.add("SETHIDDENGETS", fnTCtTConto);
  f.add("_TBYPSC", fnTBypSc);
  f.add("OKPROTANA", fnOkProtAna);
  f.add("LKPPROTANA", fnLkpProtAna);
  f.add("_TDASEGNO", fnTDaSegno);
  f.add("_FLAGPART", fnFlagPart);
  f.add("TDISTOTPN", fnTDisTotPn);
  f.add("TDELRIGPN", fnTDelRigPn);
  f.add(names::kLineUp, fnLineUp);
  f.add(names::kLineDnP, fnLineDnP);
  f.add("POSTDESP", fnPostDesP);
  f.add(names::kRigaOk, fnRigaOk);
  f.add("RIGEMPTY", fnRigEmpty);
  f.add("STOPLINE", fnStopLine);
  f.add("TDOPPIA", fnTDoppia);
  f.add("GETCPARTE", fnGetCParte);
}

}  // namespace kob::journal
