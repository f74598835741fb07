// EMAILREPORT: the "mailto" form, then the user's mail client through
// xdg-email with an argument vector; and the choice of a template file, the
// key of its "modello" field (GETTEMPLATE).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/os/process.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/report_functions.h"

namespace kob::report {

namespace {

// A run of `n` spaces, used as the blank value of the fixed-width fields of the mail form.
std::string blanks(size_t n) { return std::string(n, ' '); }

// The default of a field: the text an expression gives when its tables are
// open, else blanks.
std::string openTableText(Runtime& rt, std::initializer_list<const char*> aliases, const char* expression,
                          size_t width) {
  // Each named alias must be open, so the expression is evaluated only when every table it uses is
  // open.
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  for (const char* a : aliases)
    if (!areas.find(a)) return blanks(width);
  const Value v = evaluate(rt, expression);
  // A result that is not text gives a field of blanks padded to `width`.
  return padRight(v.isText() ? v.asText() : std::string_view(), width);
}

// A missing or non-text variable gives "", otherwise its trimmed text.
std::string variableText(Runtime& rt, std::string_view name) {
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? trimmed(v->asText()) : std::string();
}

// Subject and body: a template file gives its name and its content.
bool messageTexts(Runtime& rt, const std::string& templ, std::string& subject, std::string& body) {
  subject = "Oggetto";
  body = "Messaggio";
  // With no template the subject and body stay at these placeholder texts.
  if (templ.empty()) return true;
  std::ifstream in(templ, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // A template that cannot be read shows a stop box and returns false, so the caller sends
  // nothing.
  if (!in) {
    forms::msgStop(rt, "Impossibile leggere il modello " + templ, "ERRORE in apertura");
    return false;
  }
  // The subject is the file name without its folder and last extension: "/doc/Sollecito.txt" gives
  // "Sollecito"; with no slash, find_last_of gives npos and npos + 1 is 0, so the whole name is
  // kept; a name that starts with its only dot keeps the dot.
  std::string name = templ.substr(templ.find_last_of('/') + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  subject = name;
  body = content.str();
  return true;
}

}  // namespace

void chooseTemplate(Runtime& rt) {
  std::string folder = rt.settings().defaultPath;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::vector<std::string> names;
  for (const char* mask : {"*.txt", "*.htm", "*.html"})
    for (const files::DirEntry& e : fs.list(folder, mask))
      if (!e.isDir) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  // Sorting and then removing adjacent repeats drops any name listed more than once across the
  // three masks.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (names.empty()) {
    forms::msgInfo(rt, "Nessun file di testo o HTML nella cartella " + folder, "Scegli il file da allegare");
    return;
  }
  forms::PickOptions opts;
  opts.header = "Scegli il file da allegare";
  const int chosen = forms::ArrayPickList(rt, names, opts).run();
  // The pick list counts from 1; a result below 1 means nothing was chosen.
  if (chosen < 1) return;
  // A separator is added only when the folder lacks one; an empty folder leaves the bare name.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Padded to 255, the width MODELLO is declared with in emailReport.
  const Value path = Value::text(padRight(folder + names[static_cast<size_t>(chosen) - 1], 255));
  callIfRegistered(rt, "FORCEREPL", {Value(), path, Value::logical(true)});
  // The form takes a field key's result from _VAR when the key returns.
  if (Value* var = rt.service<Variables>().find("_VAR")) *var = path;
}

void emailReport(Runtime& rt, const std::string& file) {
  // RECEIVER, RCVCC, RCVCCN and MODELLO are declared as privates of this scope so that the
  // "mailto" form can edit them and the values can be read back once it ends.
  PrivateScope scope(rt);
  scope.declare("RECEIVER", Value::text(openTableText(rt, {"ana"}, "ana->EMAIL", 40)));
  scope.declare("RCVCC", Value::text(openTableText(rt, {"afs", "ana"},
                                                   "ana->(DbGetValue(\"F\"+afs->CODAGE, \"EMAIL\"))", 40)));
  scope.declare("RCVCCN", Value::text(blanks(40)));
  scope.declare("MODELLO", Value::text(blanks(255)));
  // nullopt means DATAENTRY is not registered; any result other than logical true is taken as the
  // form being left without sending.
  const std::optional<Value> saved = callIfRegistered(rt, "DATAENTRY", {Value::text("mailto")});
  if (!saved) {
    forms::msgStop(rt, "Il modulo di invio email non \xE8 disponibile");
    return;
  }
  if (!saved->isLogical() || !saved->asLogical()) return;
  std::string subject, body;
  if (!messageTexts(rt, variableText(rt, "MODELLO"), subject, body)) return;
  // The program gets an argument vector, so no shell quoting is involved; texts go from
  // Windows-1252 to UTF-8, while the attachment path is passed as it stands.
  std::vector<std::string> argv = {"xdg-email"};
  const std::string cc = variableText(rt, "RCVCC");
  const std::string bcc = variableText(rt, "RCVCCN");
  // Copy and blind-copy options are added only when their fields are not blank; the receiver is
  // the last, positional argument.
  if (!cc.empty()) argv.insert(argv.end(), {"--cc", cp1252::toUtf8(cc)});
  if (!bcc.empty()) argv.insert(argv.end(), {"--bcc", cp1252::toUtf8(bcc)});
  argv.insert(argv.end(), {"--subject", cp1252::toUtf8(trimmed(subject)), "--body", cp1252::toUtf8(trimmed(body)),
                           "--attach", trimmed(file), cp1252::toUtf8(variableText(rt, "RECEIVER"))});
  std::string why;
  if (!os::runProgram(argv, why))
    forms::msgStop(rt, "Impossibile avviare il programma di posta\n" + why, "ERRORE invio email");
}

}  // namespace kob::report
