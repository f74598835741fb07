// The upgrade functions registered by name; a step run by name prints on the
// screen and into the upgrade log like the run of the whole upgrade.
#include "books/archives/upgrade_functions.h"

#include <array>
#include <string>
#include <vector>

#include "books/archives/archive_upgrade.h"
#include "books/archives/archives_names.h"
#include "books/archives/table_restructure.h"
#include "books/archives/upgrade_log.h"
#include "books/archives/upgrade_steps.h"
#include "books/archives/version_test.h"
#include "books/common/data_paths.h"
#include "books/company/company_lent.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::archives {

namespace {

// Keeps only the text items of an array argument, in order: a non-array gives an empty list, and
// {"0.1.000", 5, "0.2.000"} gives "0.1.000" and "0.2.000".
std::vector<std::string> versionsOf(const Value& v) {
  std::vector<std::string> out;
  if (const ArrayData* a = v.isArray() ? v.asArray() : nullptr)
    for (const Value& e : a->items)
      if (e.isText()) out.push_back(e.textCopy());
  return out;
}

// The upgrade's two questions go to message boxes: whether to upgrade only the current folder is
// answered by msgYesNo, and whether to go on after an error by msgNoYes. The lambdas hold `rt` by
// reference, so the answers must not be called after the runtime is gone.
UpgradeAnswers screenAnswers(Runtime& rt) {
  UpgradeAnswers answers;
  answers.onlyCurrent = [&rt](const std::string& q) { return forms::msgYesNo(rt, q); };
  answers.goOnAfterError = [&rt](const std::string& q) { return forms::msgNoYes(rt, q); };
  return answers;
}

// Both arguments are trimmed. A second argument that is missing, not text or blank becomes the
// code "100", so TESTVER(" 0.5.000 ") tests "0.5.000" against "100".
Value fnTestVer(Runtime& rt, Args& a) {
  const std::string code = a[1].isText() && !trimmed(a[1].asText()).empty() ? trimmed(a[1].asText()) : "100";
  return Value::logical(testVer(rt, trimmed(a[0].asText()), code));
}

Value fnAggArch(Runtime& rt, Args&) {
  upgradeCurrentArchives(rt);
  return Value::nil();
}

Value fnAzAggArch(Runtime& rt, Args& a) {
  // A fourth argument that is not a number falls back to 0x17, the same value UpgradeLog takes by
  // default.
  upgradeArchives(rt, versionsOf(a[0]), common::DataPaths::argText(a[1]), common::DataPaths::argText(a[2]),
                  a[3].isNumber() ? static_cast<int>(a[3].asNumber()) : 0x17, screenAnswers(rt));
  return Value::nil();
}

// Returns logical true whatever the folder upgrade did. Its lines go to the screen and are
// appended to the upgrade log file.
Value fnUpdateAzie(Runtime& rt, Args& a) {
  UpgradeLog log(rt, upgradeLogFile(rt));
  upgradeFolder(rt, versionsOf(a[0]), trimmed(a[1].isText() ? a[1].asText() : ""), log, screenAnswers(rt));
  return Value::logical(true);
}

Value fnUpdTabe(Runtime& rt, Args& a) {
  UpgradeLog log(rt, upgradeLogFile(rt));
  return Value::logical(writeArchiveVersion(rt, trimmed(a[0].isText() ? a[0].asText() : ""), log));
}

// The failure message goes to a new UpgradeLog, so it is printed on the screen's first row.
Value fnUpdStruct(Runtime& rt, Args& a) {
  const common::Outcome o = restructureTable(rt, trimmed(a[0].isText() ? a[0].asText() : ""));
  if (!o.ok()) UpgradeLog(rt, upgradeLogFile(rt)).line(o.message);
  return Value::logical(o.ok());
}

Value fnUpdIva(Runtime& rt, Args&) { return Value::logical(restructureAnnualVat(rt).ok()); }

// There is one instantiation per step, so each plain function pointer carries its step number in
// N.
template <int N>
Value fnUpg(Runtime& rt, Args&) {
  UpgradeLog log(rt, upgradeLogFile(rt));
  return Value::logical(runUpgradeStep(rt, N, log));
}

// The sequence 0..k-1 expands to fnUpg<1>..fnUpg<k>, so element i runs step i+1.
template <int... N>
constexpr std::array<NativeFunction, sizeof...(N)> stepFunctions(std::integer_sequence<int, N...>) {
  return {fnUpg<N + 1>...};
}

}  // namespace

void registerUpgradeFunctions(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kTestVer, fnTestVer);
  // The same TESTVER entry is also handed to the CompanyLent service.
  rt.service<company::CompanyLent>().testVer = {names::kTestVer, fnTestVer};
  f.add("AGG_ARCH", fnAggArch);
  f.add("AZAGGARCH", fnAzAggArch);
  f.add("UPDATEAZIE", fnUpdateAzie);
  f.add("UPDTABE", fnUpdTabe);
  f.add("UPDSTRUCT", fnUpdStruct);
  f.add("UPDIVA", fnUpdIva);
  static constexpr auto steps = stepFunctions(std::make_integer_sequence<int, kUpgradeSteps>{});
  // Registers UPG1 to UPGk, where UPGn takes element n-1 of the table built above.
  for (int n = 1; n <= kUpgradeSteps; ++n) f.add("UPG" + std::to_string(n), steps[static_cast<size_t>(n - 1)]);
}

}  // namespace kob::archives
