// The company name from its folder.
#include "books/company/company_name.h"

#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_company.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/users_names.h"

namespace kob::company {
namespace {

// After the stop message, the reinstallation runs through the users module's update test when it
// is registered; otherwise every work area is closed. Either way the program ends with exit code
// 1.
[[noreturn]] void pilotMissing(Runtime& rt) {
  forms::msgStop(rt, "Azienda pilota non presente nell'anno corrente\n\xC8 necessario ripetere l'installazione");
  if (forms::msgYesNo(rt, "Vuoi eseguire ora l'installazione?")) {
    callIfRegistered(rt, users::names::kTestForUpdate, {Value::text("KOB"), Value::logical(true)});
  } else {
    rt.service<dbf::WorkAreas>().closeAll();
  }
  throw ProgramExit(1);
}

// The text is padded to at least 8 characters only when `pad` is set.
std::string padded(std::string s, bool pad) { return pad ? padAtLeast(s, 8) : s; }

}  // namespace

std::string CompanyName::fromCode(Runtime& rt, std::string_view year, std::string_view code, bool pad,
                                  bool report) {
  auto found = common::CompanyFolders::withCode(rt.service<files::FileSystem>(), common::DataPaths(rt).yearFolder(year), code);
  // Only a single folder with the code counts as found; none or several fall through.
  if (found.size() == 1) return padded(found.front().name, pad);
  // For "999", only a missing pilot is created. A duplicated pilot, or a failed creation, goes to
  // pilotMissing, which never returns.
  if (code == kPilotCode) {
    // A year without its pilot gets the shipped one, as a reinstallation would.
    std::string problem;
    if (found.empty() && PilotCompany::create(rt, year, problem)) return padded(PilotCompany::kName, pad);
    pilotMissing(rt);
  }
  // Without report, the result is empty, or 8 blanks with pad.
  if (!report) return padded("", pad);
  forms::msgStop(rt, "Azienda non trovata o duplicata", "ERRORE");
  return padded(kNotFound, pad);
}

std::string CompanyName::current(Runtime& rt) {
  // Trailing slashes are dropped, then everything up to the last slash or colon, so
  // "/data/2024/pilota.999/" gives "pilota.999". A missing or non-text CODAN leaves only the
  // trailing blank.
  std::string folder = rt.settings().defaultPath;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  size_t slash = folder.find_last_of("/:");
  if (slash != std::string::npos) folder.erase(0, slash + 1);
  Value* codan = rt.service<Variables>().find("CODAN");
  return folder + " " + (codan && codan->isText() ? codan->textCopy() : std::string());
}

}  // namespace kob::company
