// The adapters by name of the company and year folder functions.
#include "books/company/company_functions.h"

#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/company/company_checks.h"
#include "books/company/company_lookups.h"
#include "books/company/company_name.h"
#include "books/company/company_names.h"
#include "books/company/user_start.h"
#include "platform/lang/runtime.h"

namespace kob::company {
namespace {

std::string text(const Args& a, int i) { return common::DataPaths::argText(a[i]); }

// A missing argument takes `fallback`; a present one is read as a logical.
bool flag(const Args& a, int i, bool fallback) { return a.has(i) ? a[i].asLogical() : fallback; }

Value fnBuildDataPath(Runtime& rt, Args& a) { return Value::text(common::DataPaths(rt).build(text(a, 0), text(a, 1))); }

Value fnSetDataPath(Runtime& rt, Args& a) { return Value::text(common::DataPaths(rt).set(text(a, 0), text(a, 1))); }

Value fnCommonDataPath(Runtime& rt, Args& a) { return Value::text(common::DataPaths(rt).common(text(a, 0))); }

// The code argument is normalised to three digits when possible; otherwise the raw text is passed
// on. Both flags default to true.
Value fnAzFileName(Runtime& rt, Args& a) {
  std::string code = common::CompanyFolders::normalizeCode(text(a, 1));
  if (code.empty()) code = text(a, 1);
  return Value::text(CompanyName::fromCode(rt, text(a, 0), code, flag(a, 2, true), flag(a, 3, true)));
}

Value fnAzienda(Runtime& rt, Args&) { return Value::text(CompanyName::current(rt)); }

Value fnPrgVersion(Runtime&, Args&) { return Value::text(kProgramVersion); }

// The first argument names the program only when it is text, otherwise "kob" is used. The flag
// defaults to false.
Value fnInitAzie(Runtime& rt, Args& a) {
  return Value::logical(UserStart::run(rt, a[0].isText() ? text(a, 0) : "kob", flag(a, 1, false)));
}

// The root defaults to the current data root when the third argument is absent. Argument 0 is the
// year, and argument 1 says whether the code must exist, defaulting to false.
Value fnCtrlAzie(Runtime& rt, Args& a) {
  std::string root = a.has(2) ? text(a, 2) : common::DataPaths(rt).root();
  return Value::logical(CompanyChecks::validateCode(rt, text(a, 0), flag(a, 1, false), root));
}

Value fnCtrlDesAz(Runtime& rt, Args&) { return Value::logical(CompanyChecks::validateName(rt)); }

Value fnLkpAzie(Runtime& rt, Args& a) {
  return Value::logical(CompanyLookups::companyOfForm(rt, flag(a, 0, true), flag(a, 1, false)));
}

// Argument 0 is a flag that defaults to true; arguments 1 and 2 are passed as text to
// companyOfRoot.
Value fnLkpAzieD(Runtime& rt, Args& a) {
  return Value::logical(CompanyLookups::companyOfRoot(rt, flag(a, 0, true), text(a, 1), text(a, 2)));
}

Value fnLkpCronoAz(Runtime& rt, Args&) { return Value::logical(CompanyLookups::rootFromHistory(rt)); }

Value fnLkpFolder(Runtime& rt, Args&) { return Value::logical(CompanyLookups::rootFromDialog(rt)); }

}  // namespace

// Some names are literals and others come from names:: constants. The adapters only unpack Args
// and wrap the results as text or logical Values.
void registerCompanyPathFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("BUILDDATAPATH", fnBuildDataPath);
  f.add(names::kSetDataPath, fnSetDataPath);
  f.add(names::kCommonDataPath, fnCommonDataPath);
  f.add(names::kAzFileName, fnAzFileName);
  f.add("AZIENDA", fnAzienda);
  f.add(names::kPrgVersion, fnPrgVersion);
  f.add("INITAZIE", fnInitAzie);
  f.add("CTRLAZIE", fnCtrlAzie);
  f.add("CTRLDESAZ", fnCtrlDesAz);
  f.add("LKPAZIE", fnLkpAzie);
  f.add("LKPAZIED", fnLkpAzieD);
  f.add("LKPCRONOAZ", fnLkpCronoAz);
  f.add("LKPFOLDER", fnLkpFolder);
}

}  // namespace kob::company
