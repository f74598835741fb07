// The framework's error of a form's expression that failed, and its text.
#include "vorlan/forms/engine/form_fault.h"

#include <charconv>

#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/framework_error.h"

namespace kob::forms {

namespace {

// Texts exist only for the general codes of language errors. nullptr for every other code is what
// isLanguageError tests.
const char* generalText(int genCode) {
  switch (genCode) {
    case eg::kArg: return "argomento non valido";
    case eg::kBound: return "indice fuori dai limiti";
    case eg::kStrOverflow: return "testo troppo lungo";
    case eg::kNumOverflow: return "numero troppo grande";
    case eg::kZeroDiv: return "divisione per zero";
    case eg::kNumErr: return "errore di calcolo";
    case eg::kSyntax: return "espressione non valida";
    case eg::kCompliCated: return "espressione troppo complessa";
    case eg::kNoFunc: return "funzione inesistente";
    case eg::kNoMethod: return "metodo inesistente";
    case eg::kNoVar: return "variabile inesistente";
    case eg::kNoAlias: return "archivio inesistente";
    case eg::kNoVarMethod: return "variabile o metodo inesistente";
    case eg::kDataType: return "tipo di dato errato";
    case eg::kDataWidth: return "valore troppo ampio";
    default: return nullptr;
  }
}

std::string argText(const Value& v) {
  if (v.isText()) {
    std::string s = v.textCopy();
    // Trailing blanks are dropped. An all-blank text erases from npos+1, that is 0, and becomes
    // "\"\"".
    s.erase(s.find_last_not_of(' ') + 1);
    return "\"" + s + "\"";
  }
  if (v.isNumber()) {
    char buf[32];
    // to_chars writes the shortest form that reads back the same, e.g. 12.5 as "12.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, v.asNumber());
    return std::string(buf, r.ptr);
  }
  if (v.isDate()) return "una data";
  if (v.isLogical()) return v.asLogical() ? ".T." : ".F.";
  if (v.isNil()) return "NIL";
  return "un oggetto";
}

}  // namespace

bool isLanguageError(const ErrorObject& e) { return generalText(e.genCode) != nullptr; }

std::string faultDescription(const ErrorObject& e) {
  const char* general = generalText(e.genCode);
  // Without a general text, the error's own description is used. Then come " in " and the
  // operation, and the arguments in parentheses, e.g. argomento non valido in YEAR ("000001").
  std::string out = general ? general : e.description;
  if (!e.operation.empty()) out += " in " + e.operation;
  std::string args;
  for (const Value& v : e.args) args += (args.empty() ? "" : ", ") + argText(v);
  if (!args.empty()) out += " (" + args + ")";
  return out;
}

Value formFault(Runtime& rt, const std::string& prompt, const ErrorObject& e) {
  const std::string text =
      "Errore nella maschera, campo " + (prompt.empty() ? std::string("senza nome") : prompt) + ": " + faultDescription(e);
  Ref<ErrorObject> fault = util::frameworkError(util::kFormFault, text, e.operation);
  // Marked so that a handler may supply a default. The original error's summary is added as the
  // last argument, after its own arguments.
  fault->canDefault = true;
  fault->expression = e.expression;
  fault->position = e.position;
  fault->args = e.args;
  fault->args.push_back(Value::text(e.summary()));
  // An unwind carrying this same fault means no handler took it, and the text is shown as a stop
  // message. Any other unwind passes on. Either way the expression gets nil.
  try {
    rt.raise(fault);
  } catch (const ErrorUnwind& u) {
    if (u.error() != fault) throw;
    // No handler took it: the form says it itself.
    msgStop(rt, text, "ERRORE");
  }
  return Value();
}

}  // namespace kob::forms
