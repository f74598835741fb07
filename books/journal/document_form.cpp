// The document form "ricmov" and its dispatch to the editors.
#include "books/journal/document_form.h"

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/journal/document_list.h"
#include "books/journal/document_types.h"
#include "books/journal/held_note_numbers.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_grid.h"
#include "books/journal/journal_lent.h"
#include "books/journal/numbering.h"
#include "books/journal/journal_names.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::journal {

using common::MovField;

namespace {

// Exit key value that marks a save with Ctrl+F10. RICMOV turns it into MDUPLICA.
constexpr int kCtrlF10 = -29;
// The class letters the form accepts. Any other letter, or a blank, is refused by usableClass.
constexpr const char* kValidClasses = "AVPCSIOQ";

Value yes(bool b) { return Value::logical(b); }

std::string typedText(Runtime& rt, std::string_view source) {
  Value v = typedValue(rt, source);
  // Any non-text value, including no value, reads as empty text.
  return v.isText() ? v.textCopy() : std::string();
}

Date typedDate(Runtime& rt) {
  Value v = typedValue(rt, "mData");
  // Falls back to the stored MDATA when the form's date field holds no date.
  return v.isDate() ? v.asDate() : rt.service<Variables>().value("MDATA").asDate();
}

bool warehouse(Runtime& rt) { return rt.service<Variables>().logical("MAGA"); }

// The class of a type, told when missing; ' ' then.
char classOfType(Runtime& rt, const std::string& type) {
  const char cls = DocumentTypes::classOf(rt, type);
  // MCLASDOC follows every lookup, a blank class included, so later checks see the class of the
  // type just typed.
  rt.service<Variables>().assign("MCLASDOC", Value::text(std::string(1, cls)));
  return cls;
}

bool usableClass(Runtime& rt, char cls) {
  if (cls == ' ' || std::string_view(kValidClasses).find(cls) == std::string_view::npos) return false;
  // Warehouse classes pass only when the company keeps a warehouse (MAGA).
  return !warehouseClass(cls) || warehouse(rt);
}

void selectTableOf(Runtime& rt, char cls) {
  // Makes the class's numbering table current. If it cannot be opened, the current area stays as
  // it was.
  if (dbf::WorkArea* a = data::openArea(rt, Numbering::tableOf(cls))) rt.service<dbf::WorkAreas>().select(a->number());
}

// An existing number of an annual type imposes its stored date.
void imposeStoredDate(Runtime& rt, const std::string& type, const std::string& number) {
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  // Only annual types take a date from an existing number; other types keep the typed date.
  if (!info || !info->annual()) return;
  if (std::optional<Date> d = Numbering::storedDate(rt, type, number)) replaceTyped(rt, "mData", Value::date(*d));
}

Value fnPstTDoc(Runtime& rt, Args&) {
  // Types are two characters, so "V" is compared and stored as "V ".
  const std::string type = padRight(typedText(rt, "mTDoc"), 2);
  const char cls = classOfType(rt, type);
  if (!usableClass(rt, cls)) {
    // A blank class gets no message here, only a bad or incompatible one.
    if (cls != ' ') forms::msgStop(rt, "Tipo documento di classe invalida\no incompatibile con l'azienda", "ERRORE");
    return yes(false);
  }
  selectTableOf(rt, cls);
  // A number is drawn only when the type changed or no number is typed. Validating the same type
  // again keeps the number the user typed.
  if (type != padRight(rt.service<Variables>().text("MTDOC"), 2) || trimRight(typedText(rt, "mNDoc")).empty()) {
    rt.service<Variables>().assign("MTDOC", Value::text(type));
    // The next number depends on the date, taken from the form or else from MDATA.
    const std::string number = Numbering::next(rt, type, typedDate(rt));
    replaceTyped(rt, "mNDoc", Value::text(number));
    imposeStoredDate(rt, type, number);
    // Warehouse classes set mTipCausPn to "M" whenever a new number is drawn.
    if (warehouseClass(cls)) replaceTyped(rt, "mTipCausPn", Value::text("M"));
  }
  return yes(true);
}

Value fnPstNDoc(Runtime& rt, Args&) {
  const std::string typed = trimmed(typedText(rt, "mNDoc"));
  // Text holding anything but digits counts as 0 and is refused, like 0 itself or more than six
  // digits.
  const double n = digitsOnly(typed) ? std::stod(typed) : 0;
  if (n <= 0 || n > 999999) {
    forms::msgStop(rt, "Numero documento non valido: da 1 a 999999.", "ERRORE");
    return yes(false);
  }
  // Numbers are kept as six digits: "42" becomes "000042".
  const std::string number = zeroPadded(static_cast<long long>(n), 6);
  const std::string type = padRight(typedText(rt, "mTDoc"), 2);
  // A new delivery note may not take a number an invoiced note still holds.
  if (std::optional<TypeInfo> info = DocumentTypes::find(rt, type); info && !Numbering::storedDate(rt, type, number))
    if (std::optional<std::string> held = heldNoteNumber(rt, info->cls, type, number)) {
      forms::msgStop(rt, *held, "ERRORE");
      return yes(false);
    }
  // The padded number replaces the typed one, and the date lookup below uses that same padded
  // form.
  replaceTyped(rt, "mNDoc", Value::text(number));
  imposeStoredDate(rt, type, number);
  return yes(true);
}

Value fnForzaDatPn(Runtime& rt, Args&) {
  // The date being validated: the journal form's, or the date field of
  // another form that keeps the same order (deferred invoicing).
  const Value* checked = rt.service<Variables>().find("_VAR");
  const Date date = checked && checked->isDate() ? checked->asDate() : typedDate(rt);
  const int year = DocumentTypes::currentYear(rt);
  // An empty date fails like a date outside the current year.
  if (date.empty() || date.year() != year) {
    forms::msgStop(rt, "La data deve cadere nell'esercizio " + std::to_string(year) + ".", "ERRORE");
    return yes(false);
  }
  const std::string type = padRight(typedText(rt, "mTDoc"), 2);
  const std::string number = padRight(typedText(rt, "mNDoc"), 6);
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  if (info && info->annual()) {
    if (std::optional<Date> stored = Numbering::storedDate(rt, type, number)) {
      // An existing number of an annual type silently takes its stored date. The date order check
      // is then skipped, since the document already has its place.
      if (*stored != date) replaceTyped(rt, "mData", Value::date(*stored));
      return yes(true);
    }
  }
  // A new number, or a non-annual type, must fit the date order of the type's numbers. The
  // conflict text is shown as given.
  if (std::optional<std::string> conflict = Numbering::dateOrderConflict(rt, type, number, date)) {
    forms::msgStop(rt, *conflict, "ERRORE");
    return yes(false);
  }
  return yes(true);
}

Value fnNxMovPn(Runtime& rt, Args&) {
  const std::string type = padRight(typedText(rt, "mTDoc"), 2);
  // An unknown type leaves the number as typed. The answer is false in every case.
  if (DocumentTypes::find(rt, type)) replaceTyped(rt, "mNDoc", Value::text(Numbering::next(rt, type, typedDate(rt))));
  return yes(false);
}

Value fnLkpDocPn(Runtime& rt, Args&) {
  const std::string type = padRight(typedText(rt, "mTDoc"), 2);
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  // The list goes by date when the date field is being edited or the type is unknown or unusable,
  // and by number otherwise.
  const bool byDate = editing(rt, "mData") || !info || !usableClass(rt, info->cls);
  const std::string number = trimmed(typedText(rt, "mNDoc"));  // as PSTNDOC will keep it
  // Digits up to six long are zero-padded as PSTNDOC does, so "42" is looked up as "000042". Other
  // text is passed as typed.
  const ListedDocument typed{type, digitsOnly(number) && number.size() <= 6 ? zeroPadded(std::stoll(number), 6) : number,
                             typedDate(rt)};
  // An unknown type lists class 'P'.
  const std::optional<ListedDocument> chosen = DocumentList::choose(rt, info ? info->cls : 'P', byDate, typed);
  if (!chosen) return yes(false);
  replaceTyped(rt, "mTDoc", Value::text(chosen->type));
  replaceTyped(rt, "mNDoc", Value::text(chosen->number));
  replaceTyped(rt, "mData", Value::date(chosen->date));
  rt.service<Variables>().assign("MTDOC", Value::text(chosen->type));
  classOfType(rt, chosen->type);
  // F10 is queued after the three fields and MTDOC are filled, so the form receives it as its next
  // key with the chosen document in place.
  rt.service<Console>().queue().push(key::kF10);
  return yes(false);
}

// Sends the document to the editor of its class.
void dispatch(Runtime& rt, char cls) {
  if (cls == 'P' || cls == 'I') {
    JournalGrid::edit(rt);
    return;
  }
  const bool invoice = cls == 'A' || cls == 'V';
  // A call that yields no value counts as not edited and brings the message below.
  const bool edited = invoice ? callLent(rt, rt.service<JournalLent>().invoiceEditor).has_value()
                              : callLent(rt, rt.service<JournalLent>().warehouseEditor).has_value();
  if (!edited)
    forms::msgStop(rt,
                   invoice ? "Registrazione delle fatture: funzione non ancora disponibile.\nIl documento non \xE8 stato modificato."
                           : "Documenti di magazzino: funzione non ancora disponibile.\nIl documento non \xE8 stato modificato.",
                   "ATTENZIONE");
}

Value fnRicMov(Runtime& rt, Args&) {
  // Nothing is dispatched unless the fields are saved. When the save function is not registered
  // the default false applies, and the answer is false.
  if (!callLogicalIfRegistered(rt, forms::names::kSaveGets, {}, false)) return yes(false);
  const std::string type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  rt.service<Variables>().assign("MTDOC", Value::text(type));
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  if (!info) return yes(false);
  rt.service<Variables>().assign("MCLASDOC", Value::text(std::string(1, info->cls)));
  // Ctrl+F10 as the exit key marks the document for duplication. A normal exit clears the mark.
  rt.service<Variables>().assign("MDUPLICA", yes(rt.service<Variables>().value("_EXITKEY").asNumber() == kCtrlF10));
  // MPAGATO still set means this pass opened on a prepared payment, and it is cleared here. A P
  // document then becomes a duplicate with the next number for MDATA, while other classes blank
  // MEXCLIFOR.
  if (rt.service<Variables>().logical("MPAGATO")) {
    rt.service<Variables>().assign("MPAGATO", yes(false));
    if (info->cls == 'P') {
      rt.service<Variables>().assign("MDUPLICA", yes(true));
      rt.service<Variables>().assign("MNDOC", Value::text(Numbering::next(rt, type, rt.service<Variables>().value("MDATA").asDate())));
    } else {
      rt.service<Variables>().assign("MEXCLIFOR", Value::text(std::string(6, ' ')));
    }
  }
  // The type's warehouse number is set before the editor runs, overriding the "01" of each pass.
  rt.service<Variables>().assign("MMAGANUM", Value::text(info->warehouse));
  dispatch(rt, info->cls);
  // True even when the editor was unavailable, since the message has already been shown.
  return yes(true);
}

Date proposedDate(Runtime& rt) {
  const Date today = Date::today();
  const Date end = DocumentTypes::yearEnd(rt);
  // Past the year end the proposed date is the year end; with no year end it is today.
  return end.empty() || today < end ? today : end;
}

void declareState(Runtime& rt, PrivateScope& s) {
  // The form opens on type "V ". When that type is missing, its class is blank.
  const std::string first = "V ";
  std::optional<TypeInfo> info = DocumentTypes::find(rt, first);
  const bool maga = warehouse(rt);
  s.declare("MTDOC", Value::text(first));
  s.declare("MNDOC", Value::text(std::string(6, ' ')));
  s.declare("MDATA", Value::date(proposedDate(rt)));
  s.declare("MCLASDOC", Value::text(std::string(1, info ? info->cls : ' ')));
  s.declare("MTIPCAUSPN", Value::text(" "));
  s.declare("MCAUSPN", Value::text(std::string(4, ' ')));
  s.declare("DADATA", Value::date(DocumentTypes::yearStart(rt)));
  s.declare("ADATA", Value::date(DocumentTypes::yearEnd(rt)));
  s.declare("MDUPLICA", yes(false));
  s.declare("MTOTFT", Value::number(0, 12, 2));
  s.declare("MEXCLIFOR", Value::text(std::string(6, ' ')));
  s.declare("MPAGATO", yes(false));
  s.declare("MCPARTE", Value::text(std::string(7, ' ')));
  s.declare("MPDF", Value::text(""));
  s.declare("MALLPATH", Value::text(rt.settings().defaultPath));
  s.declare("ARITEN", Value::array(std::vector<Value>{}));
  // Lots are on when character 1 of the FILLER of code A998 is "S".
  s.declare("LLOTTI", yes(common::codeRecordChar(rt, "A998", "FILLER", 1) == 'S'));
  s.declare("DOCMAG", Value::text(maga ? "S" : "N"));
  s.declare("LESISTEMAG", yes(false));
  s.declare("MMAGANUM", Value::text("01"));
  s.declare("MAGENTE", Value::text(""));
  s.declare("LASTSCONTO", Value::text(""));
}

// After an invoice saved with Alt+F10 the pass opens on its payment,
// prepared in the edit copy (PREPPAGAUT). When it cannot be prepared (the
// function told why) the saved invoice stays as it is and the pass starts
// afresh.
bool preparePayment(Runtime& rt) {
  if (!rt.service<Variables>().logical("MPAGATO")) return false;
  const std::optional<Value> prepared = callLent(rt, rt.service<JournalLent>().automaticPayment);
  if (!prepared)
    forms::msgInfo(rt, "Pagamento automatico: funzione non ancora disponibile.\nLa fattura \xE8 stata memorizzata.",
                   "ATTENZIONE");
  else if (prepared->isLogical() && prepared->asLogical())
    return true;
  rt.service<Variables>().assign("MPAGATO", yes(false));
  return false;
}

void resetPass(Runtime& rt) {
  rt.service<Variables>().assign("MPDF", Value::text(""));
  rt.service<Variables>().assign("ARITEN", Value::array(std::vector<Value>{}));
  // With a payment prepared, the reset below is skipped, so the number, duplicate mark and totals
  // the preparation set reach the form.
  if (preparePayment(rt)) return;
  rt.service<Variables>().assign("MNDOC", Value::text(std::string(6, ' ')));
  rt.service<Variables>().assign("MDUPLICA", yes(false));
  rt.service<Variables>().assign("MCPARTE", Value::text(std::string(7, ' ')));
  rt.service<Variables>().assign("MTOTFT", Value::number(0, 12, 2));
  rt.service<Variables>().assign("MEXCLIFOR", Value::text(std::string(6, ' ')));
  rt.service<Variables>().assign("MAGENTE", Value::text(""));
  rt.service<Variables>().assign("MMAGANUM", Value::text("01"));
}

Value fnPrg11(Runtime& rt, Args& a) {
  // A true first argument runs one pass and leaves the tables open afterwards.
  const bool once = a[0].isLogical() && a[0].asLogical();
  auto& areas = rt.service<dbf::WorkAreas>();
  // Warehouse tables are opened only for a warehouse company. A failure in either group ends with
  // an empty value, leaving open whatever was opened.
  if (warehouse(rt) && !data::netAprFile(rt, "afa\xA7trs\xA7lot\xA7*tmag\xA7" "cam\xA7" "art\xA7mag")) return Value();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7" "cau\xA7gpd\xA7pdc\xA7" "fel\xA7" "ana\xA7*tmov\xA7mov")) return Value();
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "ricmov");
  if (!form) {
    forms::msgStop(rt, "Maschera dei documenti non disponibile.", "ERRORE");
    // Tables are closed here only when the function owns the whole session; a single pass leaves
    // them open.
    if (!once) areas.closeAll();
    return Value();
  }
  {
    // The state variables live in this private scope. It ends after the last pass and before the
    // tables close.
    PrivateScope scope(rt);
    declareState(rt, scope);
    bool again = true;
    while (again) {
      resetPass(rt);
      // Another pass follows each time dataEntry answers true, unless only one pass was asked for.
      again = forms::dataEntry(rt, *form) && !once;
    }
  }
  if (!once) areas.closeAll();
  return Value();
}

// F7 of the grids: the user stored on the head row.
Value fnDispUtePn(Runtime& rt, Args&) {
  std::string user;
  {
    // A blank MCLASDOC reads the class P table. The visit ends before tabe is opened.
    data::TableVisit mov(rt, Numbering::tableOf(rt.service<Variables>().text("MCLASDOC").empty() ? 'P' : rt.service<Variables>().text("MCLASDOC")[0]));
    if (!mov) return yes(false);
    mov->setOrder(Numbering::kByDate);
    const std::string key = rt.service<Variables>().text("CHIAVE");
    // The head row is found by CHIAVE under the by-date order. A missing row leaves the user
    // blank.
    if (mov->seek(Value::text(key), false, false) && mov->found()) user = trimRight(mov->text(MovField::kUser));
  }
  // With no user stored, nothing is shown.
  if (user.empty()) return yes(false);
  std::string name;
  {
    data::TableVisit tabe(rt, "tabe");
    if (tabe) {
      tabe->setOrder(1);
      // User names are tabe records keyed "$" + user. A missing record leaves the name blank, and
      // the user is shown alone.
      if (tabe->seek(Value::text("$" + user), false, false) && tabe->found()) name = trimRight(tabe->text("DESCR"));
    }
  }
  forms::msgInfo(rt, user + " " + name, "Ultimo utente");
  // The answer is false in every case, also after showing the user.
  return yes(false);
}

}  // namespace

void registerDocumentForm(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg11, fnPrg11);
  f.add("PSTTDOC", fnPstTDoc);
  f.add("PSTNDOC", fnPstNDoc);
  f.add("FORZADATPN", fnForzaDatPn);
  f.add("NXMOVPN", fnNxMovPn);
  f.add("LKPDOCPN", fnLkpDocPn);
  f.add("RICMOV", fnRicMov);
  f.add("DISPUTEPN", fnDispUtePn);
  // The document list registers its own functions together with the form's.
  DocumentList::registerFunctions(rt);
}

}  // namespace kob::journal
