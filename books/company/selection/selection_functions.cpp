// The adapters by name of the company and year selection.
#include "books/company/selection/selection_functions.h"

#include "books/common/data_paths.h"
#include "books/company/company_names.h"
#include "books/company/selection/selection_entry.h"
#include "books/company/selection/selection_login_flag.h"
#include "books/company/selection/selection_name.h"
#include "books/company/selection/selection_sequence.h"
#include "platform/lang/runtime.h"

namespace kob::company {
namespace {

// A text argument, or `fallback` when it is missing or empty.
std::string text(const Args& a, int i, const char* fallback) {
  // A missing argument or one whose text is empty takes the fallback, so CAMBIAAZ("", "X") keeps
  // the default program and takes "X" as the title.
  std::string s = a.has(i) ? common::DataPaths::argText(a[i]) : std::string();
  return s.empty() ? fallback : s;
}

Value fnPrg511(Runtime& rt, Args&) {
  SelectionEntry::run(rt);
  return Value();
}

// Each of the four arguments falls back on its own SelectionArgs default, so a call with only a
// program name keeps the default title, version and version code.
Value fnCambiaAz(Runtime& rt, Args& a) {
  SelectionArgs defaults;
  SelectionArgs args{text(a, 0, defaults.program.c_str()), text(a, 1, defaults.title.c_str()),
                     text(a, 2, defaults.version.c_str()), text(a, 3, defaults.versionCode.c_str())};
  CompanySelection(rt, args).run();
  return Value();
}

Value fnLoggaUtente(Runtime& rt, Args& a) {
  // Only the first character of a text argument is passed on. A missing, non-text or empty
  // argument becomes a blank, which clears the mark, and LoginFlag::set returns false for anything
  // but '*' or blank, so LOGGAUTENTE("x") gives false.
  const std::string flag = a.has(0) && a[0].isText() ? a[0].textCopy() : std::string();
  return Value::logical(LoginFlag::set(rt, flag.empty() ? ' ' : flag[0]));
}

Value fnRagSocAz(Runtime& rt, Args&) { return Value::logical(SelectionName::show(rt)); }

Value fnEditDati(Runtime& rt, Args&) { return Value::logical(CompanySelection::unlockDataRoot(rt)); }

}  // namespace

// PRG511 and LOGGAUTENTE take their names from the shared names table; the other three names are
// written here.
void registerCompanySelectionFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg511, fnPrg511);
  f.add("CAMBIAAZ", fnCambiaAz);
  f.add(names::kLoggaUtente, fnLoggaUtente);
  f.add("EDITDATI", fnEditDati);
  f.add("RAGSOCAZ", fnRagSocAz);
}

}  // namespace kob::company
