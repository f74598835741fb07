// The checks and helpers of the e-invoice data form's fields.
#include "books/fatturapa/fpa_form_fields.h"

#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/fatturapa/form_variables.h"
#include "books/fatturapa/fpa_form.h"
#include "books/fatturapa/fpa_form_values.h"
#include "books/fatturapa/fpa_functions.h"
#include "books/fatturapa/table_seek.h"
#include "books/einvoice/work_folders.h"
#include "platform/console/console.h"
#include "platform/files/filesystem.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

Value yes(bool b) { return Value::logical(b); }
std::string currentYear() { return std::to_string(Date::today().year()); }

// "000042" for "42"; "" when the text is not a number above zero.
std::string sixDigits(const std::string& text) {
  const std::string t = trimmed(text);
  // The length is checked before stol so that stol only ever sees up to six digits. "0" and
  // "000000" are refused as zero.
  if (t.empty() || t.size() > 6 || !digitsOnly(t) || std::stol(t) == 0) return "";
  return std::string(6 - t.size(), '0') + t;
}

// Every field of the running form but the active one shown again from its
// variable.
void redisplayFields(Runtime& rt) {
  // With no form running, there is nothing to redraw.
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (!form) return;
  Screen& screen = rt.service<Console>().screen();
  // The cursor and the active field are saved here because the loop moves both, and both are
  // restored at the end.
  const int row = screen.cursorRow(), col = screen.cursorCol();
  const int active = form->activePos();
  for (int i = 1; i <= form->size(); ++i) {
    forms::VrlGet& f = form->get(i);
    // The active field is skipped so the value being typed there is not overwritten; fields
    // without a source expression have nothing to re-evaluate.
    if (i == active || f.texts().source.empty()) continue;
    // Each field is made active before its source is evaluated, so the expression is evaluated in
    // that field's context.
    form->setActive(i);
    Value v = form->eval(f.texts().source);
    // Text is padded to the field's input length; for example, "TP" in a 4-wide field becomes "TP
    // ".
    if (f.inputLen() > 0 && v.isText()) v = Value::text(padRight(v.textCopy(), static_cast<size_t>(f.inputLen())));
    f.setValue(v);
    if (!f.hidden()) f.display(screen);
  }
  form->setActive(active);
  screen.setCursor(row, col);
}

// FELREADGETS on the current register record.
bool readGets(Runtime& rt) {
  {
    Seek fel(rt, "fel");
    // Refuses when the register cannot be opened or has no current record, and leaves every
    // variable unchanged.
    if (!fel.open() || fel.area().eof()) return false;
    rt.service<Variables>().assign("FEL_NOTE", padded(fel.text("DESCR"), 40));
    rt.service<Variables>().assign("FEL_DETTAGLIO", padded(fel.text("DETTAGLIO"), 100));
    const double stamp = fel.number("BOLLI");
    // The sign of BOLLI carries the stamp-duty mode and its magnitude the amount: -2 gives "F" and
    // 2.00, 0 gives "N" and 0.
    rt.service<Variables>().assign("FEL_FBOLLI", Value::text(stamp > 0 ? "S" : stamp < 0 ? "F" : "N"));
    rt.service<Variables>().assign("FEL_IBOLLI", Value::number(stamp < 0 ? -stamp : stamp, 6, 2));
  }
  const StoredFormValues s = storedFormValues(einvoice::FelRegister::invoiceXml(rt));
  rt.service<Variables>().assign("FEL_CAUSALE", padded(s.reason, 200));
  rt.service<Variables>().assign("FEL_TIPDOC", padded(s.docType, 4));
  rt.service<Variables>().assign("FEL_TIPORD", Value::text(s.orderKind));
  // Kind "1" is the default when the XML has no order, contract or agreement block, and it blanks
  // all the order fields.
  const bool order = s.orderKind != "1";
  rt.service<Variables>().assign("FEL_IDDOC", padded(order ? s.orderId : "", 20));
  const std::string iso = order ? s.orderDate : "";
  // A yyyy-mm-dd text is reordered into dtos form; any other length gives an empty date.
  rt.service<Variables>().assign("FEL_DATAORD", Value::date(iso.size() == 10 ? Date::fromDtos(iso.substr(0, 4) + iso.substr(5, 2) +
                                                                                      iso.substr(8, 2))
                                                                  : Date()));
  rt.service<Variables>().assign("FEL_CCC", padded(order ? s.orderJob : "", 100));
  rt.service<Variables>().assign("FEL_CUP", padded(order ? s.cup : "", 15));
  rt.service<Variables>().assign("FEL_CIG", padded(order ? s.cig : "", 15));
  rt.service<Variables>().assign("FEL_CPAG", padded(s.conditions, 4));
  rt.service<Variables>().assign("FEL_PAG", padded(s.method, 4));
  rt.service<Variables>().assign("FEL_AFN", padded(s.attachmentName, 60));
  rt.service<Variables>().assign("FEL_ADF", padded(s.attachmentDescription, 100));
  rt.service<Variables>().assign("FEL_IBAN", padded(s.iban, 27));
  rt.service<Variables>().assign("FEL_BIC", padded(s.bic, 11));
  Value link = linkedInvoiceOf(s.linkId, s.linkDate);
  // A linked invoice without a readable date has a blank year, which is filled with the current
  // one.
  if (ArrayData* a = link.asArray(); a && a->items.size() > 2 && trimmed(a->items[2].textCopy()).empty())
    a->items[2] = Value::text(currentYear());
  rt.service<Variables>().assign("FEL_DOCLINK", link);
  // The variables were changed behind the form, so the other fields are redrawn to show them.
  redisplayFields(rt);
  return true;
}

Value felReadGets(Runtime& rt, Args&) { return yes(readGets(rt)); }

Value getFelData(Runtime& rt, Args&) {
  const std::string typed = rt.service<Variables>().text("_VAR");
  if (trimmed(typed).empty()) return yes(true);
  // The first two characters are the type and the rest is the number; for example, "FT42" gives
  // "FT" and "000042".
  const std::string type = padRight(typed.substr(0, std::min<size_t>(2, typed.size())), 2);
  const std::string number = sixDigits(typed.size() > 2 ? typed.substr(2) : "");
  // A number that is not a six-digit non-zero value, or a document with no register record, is
  // refused.
  if (number.empty()) return yes(false);
  const uint32_t rec = einvoice::FelRegister::recordOf(rt, "V", type, number);
  if (rec == 0) return yes(false);
  {
    Seek fel(rt, "fel");
    // The register is positioned on the found record because readGets reads whatever record is
    // current. Its result is ignored, so the field is accepted once the record exists.
    fel.area().goTo(rec);
    (void)readGets(rt);
  }
  // Eight blanks, two for the type and six for the number, leave the field empty after the copy.
  setField(rt, std::string(8, ' '));
  return yes(true);
}

Value felNuova(Runtime& rt, Args&) {
  return yes(einvoice::FelRegister::recordOf(rt, "V", documentType(rt), documentNumber(rt)) == 0);
}

Value ctrlTipFt(Runtime& rt, Args&) {
  const std::string v = trimmedVariable(rt, "_VAR");
  const std::string kind = trimmedVariable(rt, "FEL_PERSONA");
  // An empty or any other value falls through to refusal.
  if (v == "B") return yes(kind != "P");
  if (v == "C") return yes(kind == "P" || kind == "F");
  return yes(false);
}

Value ctrlPag(Runtime& rt, Args&) {
  const std::string conditions = formText(rt, "FEL_CPAG");
  const std::string v = trimmedVariable(rt, "_VAR");
  if (conditions.empty() || conditions == "TP00") return yes(v.empty());
  // The suffix is compared as text, but with two digits that matches the numeric order: "MP05" is
  // accepted and "MP24" is refused.
  return yes(v.size() == 4 && v.rfind("MP", 0) == 0 && digitsOnly(v.substr(2)) && v.substr(2) >= "01" &&
             v.substr(2) <= "23");
}

Value companyIban(Runtime& rt, Args&) {
  Seek t(rt, "tabe");
  // With no A101 record, 27 blanks are returned.
  if (!t.find(1, "A101")) return padded("", 27);
  return padded(t.text("FILLER").substr(0, std::min<size_t>(27, t.text("FILLER").size())), 27);
}

Value ctrlIban(Runtime& rt, Args&) {
  // Under conditions TP00 no bank is needed, so any IBAN is accepted.
  if (formText(rt, "FEL_CPAG") == "TP00") return yes(true);
  const std::string iban = upperAscii(trimmedVariable(rt, "_VAR"));
  if (iban.empty()) return yes(true);
  Seek t(rt, "tabe");
  if (!t.find(1, "N")) return yes(false);
  // Scans the "N" records from the first one in order 1 and compares the first 27 characters of
  // DESCR, trimmed and uppercased, so letter case does not matter.
  for (dbf::WorkArea& area = t.area(); !area.eof() && t.text("TIPO") == "N"; area.skip(1)) {
    const std::string descr = t.text("DESCR");
    if (upperAscii(trimmed(descr.substr(0, std::min<size_t>(27, descr.size())))) == iban) return yes(true);
  }
  return yes(false);
}

Value ctrlTipLink(Runtime& rt, Args&) {
  const std::string type = trimmedVariable(rt, "_VAR");
  if (type.empty()) return yes(true);
  Seek t(rt, "tabe");
  // The type is padded to 3 here, and the record is accepted only when its FILLER begins with "V".
  if (!t.find(1, "C" + padRight(type, 3))) return yes(false);
  return yes(t.text("FILLER").rfind("V", 0) == 0);
}

Value ctrlNumLink(Runtime& rt, Args&) {
  const std::string typed = trimmedVariable(rt, "_VAR");
  if (typed.empty()) return yes(true);
  const std::string number = sixDigits(typed);
  if (number.empty()) return yes(false);
  setField(rt, number);
  // The number goes back to the field first. Only a linked invoice of the current year is checked
  // against the journal; other years are accepted as typed.
  if (formText(rt, "FEL_DOCLINK[3]") != currentYear()) return yes(true);
  Seek mov(rt, "mov");
  // Order 3 of `mov` is sought with the linked type padded to 2 followed by the six-digit number.
  return yes(mov.open() && mov.find(3, padRight(formText(rt, "FEL_DOCLINK[1]"), 2) + number));
}

Value ctrlAfn(Runtime& rt, Args&) {
  const std::string typed = trimmedVariable(rt, "_VAR");
  if (typed.empty()) return yes(true);
  std::string problem;
  const std::string folder = FpaForm::attachmentsFolder(rt, problem);
  if (folder.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return yes(false);
  }
  const std::string name = einvoice::FileNames::baseName(typed);
  // The typed text must already be a bare base name; anything carrying a folder differs from its
  // base name and is refused, as is a file missing from the attachments folder.
  if (name != typed || !rt.service<files::FileSystem>().exists(folder + name)) {
    forms::msgExclamation(rt, "File da allegare non trovato nella cartella\n" + folder);
    return yes(false);
  }
  return yes(true);
}

Value ctrlAdf(Runtime& rt, Args&) {
  const bool file = !formText(rt, "FEL_AFN").empty();
  const bool description = !trimmedVariable(rt, "_VAR").empty();
  // A file and a description must be both given or both empty; either one alone is refused.
  if (file == description) return yes(true);
  forms::msgExclamation(rt, kDescriptionWithoutFile);
  return yes(false);
}

}  // namespace

void registerFpaFormFields(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("GETFELDATA", getFelData);
  f.add("FELREADGETS", felReadGets);
  f.add("KOB_FELNUOVA", felNuova);
  f.add("KOB_FELCTRLTIPFT", ctrlTipFt);
  f.add("KOB_FELCTRLPAG", ctrlPag);
  f.add("KOB_FELIBANAZ", companyIban);
  f.add("KOB_FELCTRLIBAN", ctrlIban);
  f.add("KOB_FELCTRLTIPLINK", ctrlTipLink);
  f.add("KOB_FELCTRLNUMLINK", ctrlNumLink);
  f.add("KOB_FELCTRLAFN", ctrlAfn);
  f.add("KOB_FELCTRLADF", ctrlAdf);
}

}  // namespace kob::fatturapa
