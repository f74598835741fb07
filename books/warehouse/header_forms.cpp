// The header form again from the warehouse grid, and the destinations of
// the customers picked on the customer's code.
#include "books/warehouse/header_forms.h"

#include "books/journal/form_fields.h"
#include "books/warehouse/commercial_data.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::warehouse {
namespace {

std::string destinationSixDigits(const std::string& typed) {
  return typed.size() >= 6 ? typed : std::string(6 - typed.size(), '0') + typed;
}

bool destinationCustomerExists(Runtime& rt, const std::string& code) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return false;
  ana->setOrder(1);
  return ana->seek(Value::text("C" + code), false, false) && ana->found();
}

// The list of destinations for what the customer field holds: every
// destination when empty; the destinations of the customer it names; else
// the destinations whose code (digits) or name begins with it.
forms::TablePickSpec destinationList(Runtime& rt, const std::string& typed) {
  forms::TablePickSpec pick;
  pick.table = Value::text("ana");
  pick.line = Value::text("ana->codice+\"  \"+Left(ana->ragsoc,40)+\" \"+Left(ana->indiri,20)");
  pick.filter = "ana->tipo==\"D\"";
  std::string scope = "D";
  int order = 1;
  if (!typed.empty() && digitsOnly(typed) && typed.size() <= 6 && destinationCustomerExists(rt, destinationSixDigits(typed))) {
    scope = destinationSixDigits(typed);
    order = 5;
  } else if (!typed.empty()) {
    const bool byCode = digitsOnly(typed.substr(0, 1));
    scope += byCode ? typed : upperAscii(typed);
    order = byCode ? 1 : 2;
  }
  pick.order = Value::integer(order);
  pick.start = Value::text(scope);
  pick.scopeTop = pick.scopeBottom = Value::text(scope);
  return pick;
}

// LKPDCLI (F3 of the customer's code): the chosen destination's customer
// goes into the field with Enter, its code into the next field.
Value fnLkpDCli(Runtime& rt, Args&) {
  dbf::WorkArea* ana = tableOpen(rt, "ana");
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (!ana || !form || form->activePos() <= 0) return Value::logical(false);
  const Value typed = rt.service<Variables>().value("_VAR");
  forms::PickOptions opts;
  opts.header = "Codice  Descrizione";
  opts.footer = "Selezione destinazione";
  opts.anchor = forms::activeAnchor(rt);
  std::string customer, destination;
  {
    data::TableVisit kept(*ana);
    if (!forms::TablePickList(rt, destinationList(rt, trimmed(typed.isText() ? typed.textCopy() : "")), opts).run())
      return Value::logical(false);
    customer = ana->text("AGGANC");
    destination = ana->text("CODICE");
  }
  if (form->activePos() < form->size()) {
    const std::string next = form->get(form->activePos() + 1).texts().source;
    if (!next.empty()) journal::replaceTyped(rt, next, Value::text(destination));
  }
  rt.service<Variables>().assign("_VAR", Value::text(customer));
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(false);
}

// KOB_TESTATAM (F8 of the warehouse grid): the header form over the values
// typed; its F10 keeps what was changed, Esc keeps nothing. The grid goes on.
Value fnTestataM(Runtime& rt, Args&) {
  const std::string cls = rt.service<Variables>().text("MCLASDOC");
  const std::string name = reeditForm(cls.empty() ? ' ' : cls[0]);
  std::optional<forms::FormSpec> headerForm = name.empty() ? std::nullopt : rt.service<forms::FormCatalog>().find(rt, name);
  if (!headerForm) {
    forms::msgStop(rt, "Maschera della testata non disponibile.", "ERRORE");
    return Value::logical(false);
  }
  forms::dataEntry(rt, *headerForm);
  return Value::logical(false);
}

}  // namespace

std::string reeditForm(char cls) {
  switch (cls) {
    case 'S':
    case 'O':
      return "bismmve";
    case 'C':
    case 'Q':
      return "bismmaq";
    case 'V':
      return "bismove";
    case 'A':
      return "bismoaq";
    default:
      return "";
  }
}

void registerHeaderForms(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kLkpDCli, fnLkpDCli);
  f.add("KOB_TESTATAM", fnTestataM);
}

}  // namespace kob::warehouse
