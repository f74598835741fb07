// The texts of the error log.
#include "app/error_text.h"

#include <array>
#include <set>

#include "app/value_text.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::app {
namespace {

// Rules 80 characters wide: "=" between the log's sections, "-" above each call frame.
const std::string kRule(80, '=');
const std::string kSep = "\xA7";  // the line separator of message texts
const std::string kDash(80, '-');

// Left-pads the decimal number to width; a longer number comes back whole, e.g. 1234 at width 10
// gives six spaces then 1234.
std::string rightAligned(long long n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}


// The publics, when the variables layer can list them.
template <class V>
std::vector<Variables::Visible> publicsOf(V& vars) {
  // Decided at compile time: when the variables layer has visiblePublics the list comes from it,
  // otherwise the public section stays empty.
  if constexpr (requires { vars.visiblePublics(); }) return vars.visiblePublics();
  else return {};
}

Value num(double n) { return Value::number(n); }
Value flag(bool b) { return Value::logical(b); }
Value text(const std::string& s) { return Value::text(s); }

// A setting by name: the typed members first, then the named others.
Value settingValue(const Settings& s, const std::string& name) {
  // Names with a typed member in Settings are answered from it; any other name, such as PATH, is
  // looked up in others, and a name in neither gives an empty Value.
  if (name == "EXACT") return flag(s.exact);
  if (name == "FIXED") return flag(s.fixed);
  if (name == "DECIMALS") return num(s.decimals);
  if (name == "DATEFORMAT") return text(s.dateFormat);
  if (name == "EPOCH") return num(s.epoch);
  if (name == "DEFAULT") return text(s.defaultPath);
  if (name == "EXCLUSIVE") return flag(s.exclusive);
  if (name == "DELETED") return flag(s.deleted);
  if (name == "CANCEL") return flag(s.cancel);
  if (name == "CURSOR") return flag(s.cursor);
  if (name == "CONSOLE") return flag(s.console);
  if (name == "CONFIRM") return flag(s.confirm);
  if (name == "SCOREBOARD") return flag(s.scoreboard);
  if (name == "WRAP") return flag(s.wrap);
  if (name == "EVENTMASK") return num(s.eventMask);
  if (name == "MBLOCKSIZE") return num(s.memoBlockSize);
  if (name == "AUTOPEN") return flag(s.autOpen);
  if (name == "AUTORDER") return num(s.autOrder);
  if (name == "DIRSEPARATOR") return text(s.dirSeparator);
  if (name == "TRIMFILENAME") return flag(s.trimFileName);
  auto it = s.others.find(name);
  return it == s.others.end() ? Value() : it->second;
}

// The fixed order in which settingsText lists settings; any of these also held in others is listed
// once, here.
constexpr std::array<const char*, 64> kSettingNames = {
    "EXACT",      "FIXED",       "DECIMALS",  "DATEFORMAT", "EPOCH",       "PATH",         "DEFAULT",
    "EXCLUSIVE",  "SOFTSEEK",    "UNIQUE",    "DELETED",    "CANCEL",      "DEBUG",        "TYPEAHEAD",
    "COLOR",      "CURSOR",      "CONSOLE",   "ALTERNATE",  "ALTFILE",     "DEVICE",       "EXTRA",
    "EXTRAFILE",  "PRINTER",     "PRINTFILE", "MARGIN",     "BELL",        "CONFIRM",      "ESCAPE",
    "INSERT",     "EXIT",        "INTENSITY", "SCOREBOARD", "DELIMITERS",  "DELIMCHARS",   "WRAP",
    "MESSAGE",    "MCENTER",     "SCROLLBREAK", "EVENTMASK", "VIDEOMODE",  "MBLOCKSIZE",   "MFILEEXT",
    "STRICTREAD", "OPTIMIZE",    "AUTOPEN",   "AUTORDER",   "AUTOSHARE",   "LANGUAGE",     "IDLEREPEAT",
    "FILECASE",   "DIRCASE",     "DIRSEPARATOR", "EOF",     "HARDCOMMIT",  "FORCEOPT",     "DBFLOCKSCHEME",
    "DEFEXTENSIONS", "EOL",      "TRIMFILENAME", "OUTLOG",  "OUTLOGINFO",  "CODEPAGE",     "OSCODEPAGE",
    "TIMEFORMAT"};

std::string frameText(const CallFrame& f) {
  std::string out = "\n" + kDash + "\n";
  if (!f.module().empty()) out += std::string(f.module()) + "[" + std::to_string(f.line()) + "]: ";
  out += std::string(f.function()) + "(";
  if (const Args* a = f.args()) {
    for (int i = 0; i < a->size(); ++i) {
      if (i) out += ",";
      out += loggedValueText(f.function(), (*a)[i]);  // a function about secrets shows none of its arguments
    }
  }
  out += ")";
  int n = 0;
  for (const CallFrame::Local& l : f.locals()) {
    ++n;
    // Locals are numbered from 1 in the frame's order, with their type letter, and each value is
    // filtered by loggedValueText under its own name.
    out += "\n  Local" + std::to_string(n) + ":(" + typeLetter(l.value->type()) + ") " +
           loggedValueText(l.name, *l.value);
  }
  return out;
}

std::string areaText(Runtime& rt, dbf::WorkAreas& areas, int n) {
  dbf::WorkArea* a = areas.area(n);
  // A number with no work area writes nothing.
  if (!a) return {};
  dbf::Table& t = a->table();
  std::string out = "Workarea.......: " + std::to_string(n) + "   " + t.path() + "\n";
  out += "   Alias.......: " + upperName(a->alias());
  // Flags follow the alias: SELECTED for the current area, EXCLUSIVE and READONLY from the table.
  if (n == areas.currentNumber()) out += "  ( SELECTED )";
  if (t.exclusive()) out += "  ( EXCLUSIVE )";
  if (t.readOnly()) out += "  ( READONLY )";
  out += "\n   RDD driver..: DBFCDX\n";
  // Record number over record count, e.g. "3/120".
  out += "   Recno.......: " + std::to_string(a->recno()) + "/" + std::to_string(t.recCount()) + "\n";
  const dbf::TableOrder* ord = a->controlling();
  // An area without a controlling order shows an empty order name.
  out += "   Index count.: " + std::to_string(a->orderCount()) +
         "   Order.......: " + (ord ? ord->name() : std::string()) + "\n";
  if (!a->filterText().empty()) out += "   Filter......: " + a->filterText() + "\n";
  out += relationsText(rt, *a);
  return out + "\n";
}

}  // namespace

std::string errorMessageText(const ErrorObject& e) {
  std::string out;
  if (!e.subsystem.empty()) out += kSep + e.subsystem;
  // The separator comes before the subsystem only, so the "/" and the subcode, right-aligned in 10
  // columns, appear even when the subsystem is empty.
  out += "/" + rightAligned(e.subCode, 10);
  if (!e.description.empty()) out += kSep + e.description;
  if (!e.fileName.empty()) out += kSep + "File: " + e.fileName;
  if (!e.operation.empty()) out += kSep + "Istruzione: " + e.operation;
  if (!e.expression.empty()) {
    out += kSep + "Espressione: " + e.expression;
    // position is zero-based and shown one-based, so 4 appears as "posizione 5"; a negative
    // position is left out.
    if (e.position >= 0) out += " (posizione " + std::to_string(e.position + 1) + ")";
  }
  // An OS code of zero is omitted.
  if (e.osCode != 0) out += kSep + "Errore Dos: " + rightAligned(e.osCode, 10);
  for (size_t i = 0; i < e.args.size(); ++i)
    out += kSep + "Parametro " + std::to_string(i + 1) + ": " + loggedValueText(e.operation, e.args[i]);
  return out;
}

namespace {

// The names whose values hold what a password field is typing: the value
// array of every open form with such a field (named after the form) and the
// edit variable _VAR.
std::set<std::string> formSecretNames(Runtime& rt) {
  std::set<std::string> names;
  auto* current = rt.findService<forms::CurrentForm>();
  // Walks from the current form through each form it saved; a form's first password field adds its
  // upper-cased name and _VAR, and its remaining fields are skipped.
  for (const forms::FormEngine* f = current ? current->form.get() : nullptr; f; f = f->savedForm())
    for (int pos = 1; pos <= f->size(); ++pos)
      if (f->get(pos).password()) {
        names.insert(upperName(f->formName()));
        names.insert("_VAR");
        break;
      }
  return names;
}

}  // namespace

std::string dynamicVarsText(Runtime& rt, VarScope scope) {
  Variables& vars = rt.service<Variables>();
  // Matching is by upper-cased name, so a variable holding a secret name is masked as "***"
  // whatever its spelling case.
  const std::set<std::string> secrets = formSecretNames(rt);
  std::vector<Variables::Visible> list =
      scope == VarScope::kPrivate ? vars.visiblePrivates() : publicsOf(vars);
  std::string out;
  for (const Variables::Visible& v : list)
    out += "\n(" + std::string(1, typeLetter(v.value.type())) + ") " + v.name + " := " +
           (secrets.count(upperName(v.name)) ? "***" : loggedValueText(v.name, v.value));
  return out;
}

std::string relationsText(Runtime& rt, dbf::WorkArea& area) {
  std::string out;
  bool first = true;
  for (const dbf::WorkArea::Relation& r : area.relations()) {
    dbf::WorkArea* child = rt.service<dbf::WorkAreas>().area(r.child);
    // The first relation carries the label; later ones are indented 17 spaces to line up under it,
    // and a child area that no longer exists is shown by its number.
    out += first ? "   Relation....: " : std::string(17, ' ');
    out += padAtLeast(child ? upperName(child->alias()) : std::to_string(r.child), 10) + "->" + r.text + "\n";
    first = false;
  }
  return out;
}

std::string settingsText(const Runtime& rt) {
  const Settings& s = rt.settings();
  std::string out;
  std::set<std::string> listed;
  // Each fixed name goes into listed, so the loop over others below skips names already written.
  for (const char* name : kSettingNames) {
    listed.insert(name);
    out += padAtLeast(name, 15) + " := " + loggedValueText(name, settingValue(s, name)) + "\n";
  }
  for (const auto& [name, value] : s.others)
    if (!listed.count(name)) out += padAtLeast(name, 15) + " := " + loggedValueText(name, value) + "\n";
  return out;
}

std::string workAreasText(Runtime& rt) {
  auto* areas = rt.findService<dbf::WorkAreas>();
  if (!areas) return {};
  std::string out;
  // Only open areas are written, in the order openAreas gives.
  for (int n : areas->openAreas()) out += areaText(rt, *areas, n);
  return out;
}

std::string traceText(Runtime& rt, int skip) {
  std::string out;
  const auto& frames = rt.service<CallTrace>().frames();
  // skip drops the last entries of frames: with 5 frames and skip 2, count is 3 and frames 2, 1, 0
  // are written in that order; a negative skip counts as 0, and a skip above the frame count
  // writes none.
  int count = static_cast<int>(frames.size()) - std::max(skip, 0);
  for (int i = count - 1; i >= 0; --i) out += frameText(*frames[static_cast<size_t>(i)]);
  // After the frames come public vars, private vars, work areas and settings, each under a rule
  // with its name, then a closing rule.
  out += "\n" + kRule + " public vars" + dynamicVarsText(rt, VarScope::kPublic);
  out += "\n" + kRule + " private vars" + dynamicVarsText(rt, VarScope::kPrivate);
  out += "\n" + kRule + " workareas\n" + workAreasText(rt);
  out += "\n" + kRule + " sets\n" + settingsText(rt) + "\n" + kRule + "\n";
  return out;
}

}  // namespace kob::app
