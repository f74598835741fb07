// The screens of the transformations of documents into others.
#include "books/warehouse/transform_screens.h"

#include <cstdio>
#include <optional>

#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/warehouse/document_print.h"
#include "books/warehouse/document_transform.h"
#include "books/warehouse/print_copy.h"
#include "books/warehouse/selection_list.h"
#include "books/warehouse/target_identity.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::warehouse {

namespace {

// Returns the private as text, or empty when it is missing or of another type.
std::string varText(Runtime& rt, const char* name) {
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? v->textCopy() : std::string();
}
// Returns the private as a date, or an empty Date when it is missing or of another type.
Date varDate(Runtime& rt, const char* name) {
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isDate() ? v->asDate() : Date();
}

// Builds the request from the form's privates. The types are padded to 2 characters and the first
// number comes from MNDOC through atol, so non-numeric text gives 0. Party and destination are
// trimmed, and anything other than "N" in MDEFIN, blank included, means definitive.
TransformRequest requestOfVariables(Runtime& rt) {
  TransformRequest r;
  r.sourceType = padRight(varText(rt, "MBDOC"), 2);
  r.from = varDate(rt, "DADATA");
  r.to = varDate(rt, "ADATA");
  r.targetType = padRight(varText(rt, "MTDOC"), 2);
  r.firstNumber = documentNumber(std::atol(varText(rt, "MNDOC").c_str()));
  r.date = varDate(rt, "MDATAFT");
  r.partyKind = varText(rt, "MTIPCF");
  r.party = trimmed(varText(rt, "MCLIFOR"));
  r.destination = trimmed(varText(rt, "MSCONTO"));
  r.definitive = varText(rt, "MDEFIN") != "N";
  return r;
}

// The simulated documents of a trial run printed from a copy of `mag`.
common::Outcome printTrial(Runtime& rt, const TransformRequest& request, const TransformResult& result) {
  // The rows of all simulated documents are gathered in issue order, then printed with layout
  // fdastnd to pdf over the numbers first to last.
  std::vector<MagRecord> rows;
  for (const IssuedDocument& doc : result.issued) rows.insert(rows.end(), doc.rows.begin(), doc.rows.end());
  DocumentPrint p;
  p.layout = "fdastnd";
  p.type = request.targetType;
  p.from = result.first;
  p.to = result.last;
  p.device = Value::text("pdf");
  return printFromCopy(rt, rows, p);
}

// TRASFORMADOC: the documents chosen in the list turned into new ones.
Value fnTrasformaDoc(Runtime& rt, Args&) {
  const TransformRequest request = requestOfVariables(rt);
  const std::vector<SourceDocument> all = suspendedDocuments(rt, request);
  // Without suspended documents the user is told, and the result is false.
  if (all.empty()) {
    forms::msgInfo(rt, "\xA7\xA7Non esistono bolle sospese\xA7\xA7");
    return Value::logical(false);
  }
  const std::optional<std::vector<SourceDocument>> ticked = chooseDocuments(rt, all, false);
  // Leaving the list with Esc, or confirming it with nothing ticked, ends without a
  // transformation.
  if (!ticked || ticked->empty()) return Value::logical(false);
  const TransformResult result = runTransform(rt, request, *ticked);
  // Failures and definitive runs are told as outcomes; only a successful trial run is printed
  // instead.
  if (!result.ok() || request.definitive) {
    common::tell(rt, result);
  } else {
    common::tell(rt, printTrial(rt, request, result));
  }
  // After a definitive success, MNDOC moves past the last number issued; for example, a last
  // number of 41 gives documentNumber(42) for the next pass of the form.
  if (result.ok() && request.definitive)
    rt.service<Variables>().assign("MNDOC", Value::text(documentNumber(std::atol(result.last.c_str()) + 1)));
  return Value::logical(result.ok());
}

// The orders of the form's values turned into delivery notes.
void transformOrders(Runtime& rt) {
  const TransformRequest request = requestOfVariables(rt);
  std::vector<SourceDocument> open = suspendedDocuments(rt, request);
  // Orders flagged as closed are not offered in the list.
  std::erase_if(open, [](const SourceDocument& d) { return d.closed; });
  if (open.empty()) {
    forms::msgInfo(rt, "Non esistono ordini sospesi.");
    return;
  }
  const std::optional<std::vector<SourceDocument>> ticked = chooseDocuments(rt, open, true);
  if (!ticked || ticked->empty()) return;
  const TransformResult result = runOrderTransform(rt, request, *ticked);
  common::tell(rt, result);
  // There is no trial print here: every successful run advances MNDOC, whatever MDEFIN holds.
  if (result.ok())
    rt.service<Variables>().assign("MNDOC", Value::text(documentNumber(std::atol(result.last.c_str()) + 1)));
}

// Returns today, capped at 31 December of the year in CODAN, or of today's year when CODAN is
// missing or not text, so working in a past year defaults to that year's last day.
Date defaultDate(Runtime& rt) {
  const Date today = Date::today();
  const Value* year = rt.service<Variables>().find("CODAN");
  const int y = year && year->isText() ? std::atoi(year->textCopy().c_str()) : today.year();
  const Date end = Date::fromYmd(y, 12, 31);
  return today < end ? today : end;
}

// The menu entries of the transformations: tables, values, form and run.
struct TransformEntry {
  // The separated list of tables opened before the form; source, target and kind are the default
  // values of MBDOC, MTDOC and MTIPCF.
  const char* tables;
  const char* source;
  const char* target;
  const char* kind;
  const char* form;
  // When set, DADATA starts on 1 January of the year before the default date's year.
  bool fromPreviousYear;
  bool orders = false;
};

// Opens the tables and declares the form's privates with their defaults. It then repeats the form
// and the transformation until the form is left. The private scope ends before CloseAll, which
// closes every work area on any return after the open.
Value runEntry(Runtime& rt, const TransformEntry& e) {
  if (!data::netAprFile(rt, e.tables)) return Value();
  struct CloseAll {
    Runtime& rt;
    ~CloseAll() { rt.service<dbf::WorkAreas>().closeAll(); }
  } close{rt};
  PrivateScope scope(rt);
  const Date date = defaultDate(rt);
  scope.declare("MBDOC", Value::text(e.source));
  scope.declare("DADATA", Value::date(Date::fromYmd(date.year() - (e.fromPreviousYear ? 1 : 0), 1, 1)));
  scope.declare("ADATA", Value::date(Date::fromYmd(date.year(), 12, 31)));
  scope.declare("MTDOC", Value::text(e.target));
  // The first number proposed is the next number of the target type.
  scope.declare("MNDOC", Value::text(nextDocumentNumber(rt, docType(rt, e.target))));
  scope.declare("MDATAFT", Value::date(date));
  scope.declare("MTIPCF", Value::text(e.kind));
  scope.declare("MCLIFOR", Value::text(std::string(6, ' ')));
  scope.declare("MSCONTO", Value::text(std::string(6, ' ')));
  scope.declare("MDEFIN", Value::text("S"));
  while (runForm(rt, e.form)) {
    if (e.orders) transformOrders(rt);
    else callIfRegistered(rt, "TRASFORMADOC", {});
  }
  return Value();
}

// FORCECF: VALID of the source type of "ftdif".
Value fnForceCf(Runtime& rt, Args&) {
  // The source type being validated is read from the private _VAR.
  const Value* typed = rt.service<Variables>().find("_VAR");
  const DocType source = docType(rt, typed && typed->isText() ? typed->textCopy() : std::string());
  if (!source.known || (source.cls != 'C' && source.cls != 'S')) {
    forms::msgStop(rt, "Tipo documento di classe C o S.", "ERRORE");
    return Value::logical(false);
  }
  // A blank target type is filled in from the source class (C gives "A ", S gives "V "). The party
  // kind is always set: F for class C, C for class S.
  if (trimmed(varText(rt, "MTDOC")).empty())
    rt.service<Variables>().assign("MTDOC", Value::text(source.cls == 'C' ? "A " : "V "));
  rt.service<Variables>().assign("MTIPCF", Value::text(source.cls == 'C' ? "F" : "C"));
  return Value::logical(true);
}

// FORCEOCF: VALID of the source type of "traord": an order type.
Value fnForceOcf(Runtime& rt, Args&) {
  const Value* typed = rt.service<Variables>().find("_VAR");
  const DocType source = docType(rt, typed && typed->isText() ? typed->textCopy() : std::string());
  if (!source.known || (source.cls != 'O' && source.cls != 'Q')) {
    forms::msgStop(rt, "Tipo documento di classe O o Q.", "ERRORE");
    return Value::logical(false);
  }
  // The target type and its next number are proposed only when the target is blank: class O gives
  // type "S ", class Q gives type "C ".
  if (trimmed(varText(rt, "MTDOC")).empty()) {
    const DocType target = docType(rt, source.cls == 'O' ? "S " : "C ");
    rt.service<Variables>().assign("MTDOC", Value::text(target.type));
    rt.service<Variables>().assign("MNDOC", Value::text(nextDocumentNumber(rt, target)));
  }
  rt.service<Variables>().assign("MTIPCF", Value::text(source.cls == 'O' ? "C" : "F"));
  return Value::logical(true);
}

// CTRLTIPBOL: VALID of a target type: an existing type of class S, C, A or V.
Value fnCtrlTipBol(Runtime& rt, Args&) {
  const Value* typed = rt.service<Variables>().find("_VAR");
  const DocType target = docType(rt, typed && typed->isText() ? typed->textCopy() : std::string());
  // An unknown type, or a class outside S, C, A and V, is refused.
  if (!target.known || std::string("SCAV").find(target.cls) == std::string::npos) {
    forms::msgStop(rt, "Tipo documento di classe S, C, A o V.", "ERRORE");
    return Value::logical(false);
  }
  return Value::logical(true);
}

}  // namespace

void registerTransformScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("TRASFORMADOC", fnTrasformaDoc);
  f.add("FORCECF", fnForceCf);
  f.add("CTRLTIPBOL", fnCtrlTipBol);
  f.add("FORCEOCF", fnForceOcf);
  registerSwapBlFt(rt);
  // M_PRG63 turns type "O " orders into type "S " documents, with party kind C, through the traord
  // form, walking the order list.
  f.add("M_PRG63", [](Runtime& r, Args&) {
    return runEntry(r, {"semnet\xA7tabe\xA7pdc\xA7" "art\xA7" "afa\xA7" "ana\xA7mov\xA7mag", "O ", "S ", "C", "traord",
                        false, true});
  });
  // M_PRG6121 turns type "S " documents into type "V " ones through ftdif, with the date range
  // starting in the previous year.
  f.add("M_PRG6121", [](Runtime& r, Args&) {
    return runEntry(r, {"semnet\xA7tabe\xA7pdc\xA7mov\xA7" "fel\xA7" "art\xA7" "afa\xA7" "ana\xA7trs\xA7mag", "S ", "V ",
                        "C", "ftdif", true});
  });
  // M_PRG641 uses source type "CD", a blank target type and party kind F, through the ftdep form.
  f.add("M_PRG641", [](Runtime& r, Args&) {
    return runEntry(r, {"semnet\xA7tabe\xA7pdc\xA7" "art\xA7" "afa\xA7" "ana\xA7lot\xA7mov\xA7mag", "CD", "  ", "F",
                        "ftdep", false});
  });
}

}  // namespace kob::warehouse
