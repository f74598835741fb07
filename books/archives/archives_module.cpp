// The archive functions by name: the backup (ZIPAZ, menu PRG5132), the restore of a company backup chosen in
// the archive folder (UNZIPAZ, menu PRG5133) and the restore itself
// (ESPLODIFILE).
#include "books/archives/archives_module.h"

#include <filesystem>

#include "books/archives/archives_names.h"
#include "books/archives/backup_screen.h"
#include "books/archives/company_restore.h"
#include "books/common/outcome_box.h"
#include "books/company/company_lent.h"
#include "books/company/company_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_presence.h"

namespace kob::archives {

namespace {

constexpr const char* kPrefix = "kob";

RestoreTarget currentTarget(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  return {rt.settings().defaultPath, kPrefix, trimmed(v.text("CODAZ")), trimmed(v.text("CODAN"))};
}

// Only the system's manager, with nobody else at work, may restore.
bool mayRestore(Runtime& rt) {
  if (users::iAmAlone(rt) && callLogicalIfRegistered(rt, "OKUTE", {Value::number(15)}, false)) return true;
  forms::msgStop(rt, "Recupero archivi consentito\nsolo al gestore del sistema.\nConsultare l'assistenza tecnica.");
  return false;
}

Value fnEsplodiFile(Runtime& rt, Args& a) {
  rt.service<dbf::WorkAreas>().closeAll();
  common::Outcome o;
  {
    Ref<forms::Window> w =
        forms::showMessage(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Recupero archivi compressi in corso\xA7\xA7");
    o = restoreArchive(rt, std::string(a[0].asText()), currentTarget(rt), backupPassword(rt));
    if (w) w->close(rt);
  }
  if (!o.ok()) common::tell(rt, o);
  return Value::logical(o.ok());
}

Value fnUnzipAz(Runtime& rt, Args&) {
  if (!mayRestore(rt)) return Value::logical(false);
  auto chosen = forms::chooseFile(rt, {"Scegli il file da recuperare", archiveFolder(rt), "zip"});
  bool restored = false;
  if (chosen) {
    Value path = Value::text(*chosen);
    Args one(&path, nullptr, 1);
    restored = fnEsplodiFile(rt, one).asLogical();
  }
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::logical(restored);
}

Value fnZipAz(Runtime& rt, Args& a) { return Value::logical(zipAz(rt, trimmed(a[0].asText()))); }

Value fnPrg5133(Runtime& rt, Args& a) {
  if (fnUnzipAz(rt, a).asLogical()) callIfRegistered(rt, company::names::kPrg511);
  return Value::nil();
}

}  // namespace

void registerArchives(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kZipAz, fnZipAz);
  rt.service<company::CompanyLent>().zipAz = {names::kZipAz, fnZipAz};
  f.add("PRG5132", [](Runtime& rt, Args&) { return Value::logical(zipAz(rt, kPrefix)); });
  f.add(names::kEsplodiFile, fnEsplodiFile);
  f.add("UNZIPAZ", fnUnzipAz);
  f.add("PRG5133", fnPrg5133);
}

}  // namespace kob::archives
