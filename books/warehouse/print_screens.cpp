// The screens of the document prints: range form, device and print.
#include "books/warehouse/print_screens.h"

#include <cstdio>
#include <optional>

#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/warehouse/document_print.h"
#include "books/journal/held_note_numbers.h"
#include "books/warehouse/layout_values.h"
#include "books/warehouse/mag_record.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/report_functions.h"

namespace kob::warehouse {

namespace {

// Closes every table when a menu entry ends.
struct CloseAll {
  // The destructor closes all work areas on every return path of the menu entry that holds it.
  Runtime& rt;
  ~CloseAll() { rt.service<dbf::WorkAreas>().closeAll(); }
};

// The base tables are opened first; a second list adds `fel` for classes A and V; false when
// either open fails.
bool openForPrint(Runtime& rt, const std::string& type) {
  const char cls = docType(rt, type).cls;
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "art")) return false;
  const std::string fel = cls == 'A' || cls == 'V' ? "fel\xA7" : "";
  return data::netAprFile(rt, fel + "afa\xA7" "ana\xA7pan\xA7trs\xA7lot\xA7mag");
}

// STAMPADOC(kind, type, form, from, to, device).
Value fnStampaDoc(Runtime& rt, Args& a) {
  // A device is passed only when argument 5 is a text; otherwise it stays nil, and
  // printDocumentRange asks for one.
  return Value::logical(printDocumentRange(
      rt, {argText(a, 0), argText(a, 1), argText(a, 2), argText(a, 3), argText(a, 4), a[5].isText() ? a[5] : Value()}));
}

// FATT(layout, type, from, to, device, transport, group).
Value fnFatt(Runtime& rt, Args& a) {
  DocumentPrint p;
  p.layout = argText(a, 0);
  p.type = padRight(argText(a, 1), 2);
  p.from = argText(a, 2);
  p.to = argText(a, 3);
  if (a[4].isText()) p.device = a[4];
  // Transport is on only when argument 5 is logical true; the call returns true only for a
  // successful print that was not interrupted, after the outcome has been shown to the user.
  p.transport = a[5].isLogical() && a[5].asLogical();
  p.group = trimmed(argText(a, 6));
  const PrintOutcome out = printDocuments(rt, p);
  common::tell(rt, out);
  return Value::logical(out.ok() && !out.interrupted);
}

Value fnImmagineDoc(Runtime& rt, Args& a) {
  // CIMGMANCANTI holds the running list of missing image names; it is handed to companyImage and,
  // when the variable exists, the updated list is stored back in it.
  Value* missing = rt.service<Variables>().find("CIMGMANCANTI");
  std::string names = missing && missing->isText() ? missing->textCopy() : std::string();
  const std::string path = companyImage(rt, argText(a, 0), names);
  if (missing) *missing = Value::text(names);
  return Value::text(path);
}

// Chooses the table the same way nextDocumentNumber does; after the soft seek on index 3, CAUS +
// NDOC must equal type + number exactly, so a nearby record does not count.
bool numberExists(Runtime& rt, const DocType& t, const std::string& number) {
  data::TableVisit table(rt, t.numberedInMag() ? "mag" : "mov");
  if (!table) return false;
  table->setOrder(3);
  return table->seek(Value::text(t.type + number), true, false) && !table->eof() &&
         table->text("CAUS") + table->text("NDOC") == t.type + number;
}

// The active form's field comes first when the form has it; otherwise the variable of that name is
// used; anything that is not a text gives "".
std::string formValue(Runtime& rt, const char* name) {
  if (forms::FormEngine* form = common::currentForm(rt); form && form->getPos(name) > 0) {
    const Value v = form->get(form->getPos(name)).value();
    return v.isText() ? v.textCopy() : std::string();
  }
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? v->textCopy() : std::string();
}

// True only when the current form has the field and that field is the active one.
bool activeIs(Runtime& rt, const char* name) {
  forms::FormEngine* form = common::currentForm(rt);
  return form && form->getPos(name) > 0 && form->getPos(name) == form->activePos();
}

// FMTNDOC(new-number flag): VALID of a number field; with the flag the
// number must be free: no document of the type holds it, nor an invoiced
// delivery note of the year.
Value fnFmtNDoc(Runtime& rt, Args& a) {
  const Value* typed = rt.service<Variables>().find("_VAR");
  std::string number = typed && typed->isText() ? trimmed(typed->textCopy()) : std::string();
  const DocType t = docType(rt, formValue(rt, "MTDOC"));
  // A blank entry is accepted on DAFAT, becomes DAFAT's value on AFAT, and elsewhere becomes the
  // type's next free number; a typed "42" becomes "000042".
  if (number.empty()) {
    if (activeIs(rt, "DAFAT")) return Value::logical(true);
    number = activeIs(rt, "AFAT") ? formValue(rt, "DAFAT") : nextDocumentNumber(rt, t);
  } else {
    number = documentNumber(std::atol(number.c_str()));
  }
  // The normalized number is written back before any check, so even a rejected number shows in
  // six-digit form.
  common::setFormField(rt, 0, number);
  // Without a logical true flag the number is accepted with no existence check.
  if (!a[0].isLogical() || !a[0].asLogical()) return Value::logical(true);
  if (numberExists(rt, t, number)) {
    forms::msgStop(rt, "Documento " + t.type + number + " gi\xE0 esistente.", "ERRORE");
    return Value::logical(false);
  }
  // heldNoteNumber gives a message when the number is held by an invoiced delivery note; that
  // message is shown as the error.
  if (const std::optional<std::string> held = journal::heldNoteNumber(rt, t.cls, t.type, number)) {
    forms::msgStop(rt, *held, "ERRORE");
    return Value::logical(false);
  }
  return Value::logical(true);
}

// LKPDOC(type, number): the documents of the type from the number.
Value fnLkpDoc(Runtime& rt, Args& a) {
  // Lists the type's documents on `mag` index 3 from the typed number on, each line holding
  // number, date, debit + credit at width 14.2, and party; the pick is 1-based, and cancelling
  // leaves the field unchanged; false is returned on every path.
  const DocType t = docType(rt, argText(a, 0));
  std::vector<std::string> lines, numbers;
  {
    data::TableVisit mag(rt, "mag");
    if (!mag) return Value::logical(false);
    mag->setOrder(3);
    for ((void)mag->seek(Value::text(t.type + trimmed(argText(a, 1))), true, false);
         !mag->eof() && mag->text("CAUS") == t.type; mag->skip(1)) {
      numbers.push_back(mag->text("NDOC"));
      const std::string amount = formatFixed(Cents::of(mag->number("DARE") + mag->number("AVERE")).amount(), 14, 2);
      lines.push_back(mag->text("NDOC") + "  " + mag->date("DATA").dtos() + " " + amount + " " + mag->text("CONTIP") +
                      mag->text("CODICE"));
    }
  }
  forms::PickOptions opts;
  opts.header = "Selezione documento";
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  if (chosen >= 1) common::setFormField(rt, 0, numbers[static_cast<size_t>(chosen) - 1]);
  return Value::logical(false);
}

// M_RSTMPFT: "Ristampa fatture".
Value fnRistampaFatture(Runtime& rt, Args&) {
  // Opens the whole table list, `fel` included, before anything else; nil when that open fails.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "art\xA7" "fel\xA7" "afa\xA7" "ana\xA7pan\xA7trs\xA7lot\xA7mag"))
    return Value();
  CloseAll close{rt};
  PrivateScope scope(rt);
  Value& type = scope.declare("MTDOC", Value::text("V "));
  Value& from = scope.declare("DAFAT", Value::text(std::string(6, ' ')));
  Value& to = scope.declare("AFAT", Value::text(std::string(6, ' ')));
  Value& group = scope.declare("MGRUPPO", Value::text(std::string(3, ' ')));
  // The form edits the declared variables; each confirmation prints the range to device "pdf", and
  // the loop ends when the form is not confirmed.
  while (runForm(rt, "rstmpft")) {
    DocumentPrint p;
    p.type = padRight(type.textCopy(), 2);
    p.from = from.textCopy();
    p.to = to.textCopy();
    p.device = Value::text("pdf");
    p.group = trimmed(group.textCopy());
    common::tell(rt, printDocuments(rt, p));
  }
  return Value();
}

// Calls the registered STAMPADOC with kind, type and form but no device, so the device is asked
// for.
Value printEntry(Runtime& rt, const char* kind, const char* type, const char* form) {
  CloseAll close{rt};
  callIfRegistered(rt, names::kStampaDoc, {Value::text(kind), Value::text(type), Value::text(form)});
  return Value();
}

}  // namespace

bool printDocumentRange(Runtime& rt, const DocumentRangePrint& what) {
  PrivateScope scope(rt);
  Value& type = scope.declare("MTDOC", Value::text(padRight(what.type, 2)));
  scope.declare("FORMATO", Value::text(what.kind));
  scope.declare("MVID", Value::text(what.form));
  // A given start number prints once without the form and returns that print's outcome; otherwise
  // the form repeats until it is cancelled, which returns true.
  const bool given = !trimmed(what.from).empty();
  Value& from = scope.declare("DAFAT", Value::text(given ? what.from : std::string(6, ' ')));
  Value& to = scope.declare("AFAT", Value::text(given ? what.to : std::string(6, ' ')));
  Value& device = scope.declare("P_DVICE", what.device.isText() ? what.device : Value());
  if (!openForPrint(rt, type.textCopy())) return false;
  const std::string layout = documentLayout(rt, what.kind);
  for (;;) {
    if (!given && !runForm(rt, what.form.c_str())) return true;
    // A device is asked for only when there is no non-empty text, and the chosen one is kept for
    // later rounds; cancelling the choice returns false when the range was given, else goes back
    // to the form.
    if (!device.isText() || device.textCopy().empty()) {
      const std::optional<std::string> chosen = report::outputDevice(rt, "*");
      if (!chosen) {
        if (given) return false;
        continue;
      }
      device = Value::text(*chosen);
    }
    DocumentPrint p;
    p.layout = layout;
    p.type = type.textCopy();
    p.from = from.textCopy();
    // An empty end number prints the single document `from`.
    p.to = trimmed(to.textCopy()).empty() ? from.textCopy() : to.textCopy();
    p.device = device;
    // Transport is on only for the "vddt" form.
    p.transport = what.form == "vddt";
    const PrintOutcome out = printDocuments(rt, p);
    common::tell(rt, out);
    if (given) return out.ok();
  }
}

// Registers the print functions and menu entries by name in the runtime's function registry.
void registerPrintScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kStampaDoc, fnStampaDoc);
  f.add("FATT", fnFatt);
  f.add("PROGIVAFT", [](Runtime& r, Args&) { return Value::number(addToVatSummary(r), 12, 2); });
  f.add("TOTQUANTFERT", [](Runtime& r, Args&) {
    addToQuantities(r);
    return Value::text("");
  });
  f.add("SETTAHACCP", [](Runtime& r, Args&) { return Value::text(articlePicture(r)); });
  f.add("IMMAGINEDOC", fnImmagineDoc);
  f.add("KOB_IBANAZIENDA", [](Runtime& r, Args&) { return Value::text(companyIbanLine(r)); });
  f.add("FMTNDOC", fnFmtNDoc);
  f.add("LKPDOC", fnLkpDoc);
  f.add("M_RSTMPFT", fnRistampaFatture);
  f.add("M_PRG614", [](Runtime& r, Args&) { return printEntry(r, "aft", "AA", "ftimm"); });
  f.add("M_PRG621", [](Runtime& r, Args&) { return printEntry(r, "ddt", "S ", "vddt"); });
  f.add("M_PRG642", [](Runtime& r, Args&) { return printEntry(r, "aft", "SD", "vddt"); });
}

}  // namespace kob::warehouse
