// The archive functions by name: the backup (ZIPAZ, menu PRG5132), the restore of a company backup chosen in
// the archive folder (UNZIPAZ, menu PRG5133) and the restore itself
// (ESPLODIFILE), and the restore of a copy on the FTP server (RESTOREFROMFTP).
#include "books/archives/archives_module.h"

#include "books/archives/archives_names.h"
#include "books/archives/backup_screen.h"
#include "books/archives/copy_screen.h"
#include "books/archives/delete_screen.h"
#include "books/archives/migration_screen.h"
#include "books/archives/municipality_update.h"
#include "books/archives/page_numbering.h"
#include "books/archives/restore_screen.h"
#include "books/archives/service_screens.h"
#include "books/archives/signature_settings.h"
#include "books/archives/start_logo.h"
#include "books/archives/user_copy.h"
#include "books/archives/upgrade_functions.h"
#include "books/company/company_lent.h"
#include "books/company/company_names.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"

namespace kob::archives {

namespace {

// The archive prefix used by menu PRG5132 and by the server restore.
constexpr const char* kPrefix = "kob";

// ESPLODIFILE restores the archive named in its first argument and returns whether that worked.
Value fnEsplodiFile(Runtime& rt, Args& a) { return Value::logical(restoreShown(rt, std::string(a[0].asText()))); }

Value fnDispLogo(Runtime& rt, Args&) {
  drawLogo(rt);
  return Value::nil();
}

Value fnUnzipAz(Runtime& rt, Args&) { return Value::logical(unzipAz(rt)); }

// ZIPAZ takes its prefix, trimmed, from the first argument. PRG5132 always uses kPrefix.
Value fnZipAz(Runtime& rt, Args& a) { return Value::logical(zipAz(rt, trimmed(a[0].asText()))); }

Value fnPrg5132(Runtime& rt, Args&) { return Value::logical(zipAz(rt, kPrefix)); }

// The kPrg511 company function is called only after a successful restore, and only if it is
// registered. The result is nil either way.
Value fnPrg5133(Runtime& rt, Args&) {
  if (unzipAz(rt)) callIfRegistered(rt, company::names::kPrg511);
  return Value::nil();
}

Value fnInterruptedRestore(Runtime& rt, Args&) {
  return Value::logical(tellInterruptedRestore(rt, rt.settings().defaultPath));
}

// Follows the same rule as PRG5133: kPrg511 is called only when the server restore succeeds.
Value fnRestoreFromFtp(Runtime& rt, Args&) {
  if (restoreFromFtp(rt, kPrefix)) callIfRegistered(rt, company::names::kPrg511);
  return Value::nil();
}

}  // namespace

// ZIPAZ is added to the function table and also handed to CompanyLent. The interrupted-restore
// check goes only to CompanyLent, under "RIPRISTINOINTERROTTO".
void registerArchives(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kZipAz, fnZipAz);
  rt.service<company::CompanyLent>().zipAz = {names::kZipAz, fnZipAz};
  f.add(names::kEsplodiFile, fnEsplodiFile);
  rt.service<company::CompanyLent>().interruptedRestore = {"RIPRISTINOINTERROTTO", fnInterruptedRestore};
  f.add("UNZIPAZ", fnUnzipAz);
  f.add("PRG5132", fnPrg5132);
  f.add("PRG5133", fnPrg5133);
  f.add("RESTOREFROMFTP", fnRestoreFromFtp);
  registerCopyScreen(rt);
  registerDeleteScreen(rt);
  registerUserCopy(rt);
  registerMigrationScreen(rt);
  registerServiceScreens(rt);
  registerSignatureSettings(rt);
  registerPageNumbering(rt);
  registerMunicipalityUpdate(rt);
  f.add(names::kDispLogo, fnDispLogo);
  registerUpgradeFunctions(rt);
}

}  // namespace kob::archives
