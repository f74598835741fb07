// The export of stored e-invoices into a zip archive.
#include "books/exchange/export_zip.h"

#include <zip.h>

#include <ctime>
#include <memory>

#include "books/common/data_paths.h"
#include "books/common/form_field.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "books/exchange/register_lines.h"
#include "books/exchange/register_session.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::exchange {

namespace {

// Left-pads an all-digit protocol to five characters so that text order matches numeric order:
// "42" gives "00042". Text that is empty, longer than five characters or not all digits comes back
// only trimmed.
std::string fiveDigits(std::string s) {
  s = trimmed(s);
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return s;
  return std::string(5 - s.size(), '0') + s;
}

// Lets the unique_ptr close the archive on every early return from write. The success path
// releases it and closes it itself so the result of zipClose can be checked.
struct ZipCloser {
  void operator()(void* z) const { zipClose(z, nullptr); }
};

}  // namespace

// Comparison ignores ASCII case, so "A.xml" and "a.XML" collide. Each name returned is added to
// taken, so later calls avoid it too.
std::string ExportZip::uniqueName(const std::string& name, std::vector<std::string>& taken) {
  std::string out = einvoice::FileNames::numbered(name, [&](const std::string& n) {
    for (const std::string& t : taken)
      if (upperAscii(t) == upperAscii(n)) return true;
    return false;
  });
  taken.push_back(out);
  return out;
}

// The VAT number is the first 11 characters of company setting "002". The year is the last two
// characters of CODAN, or all of it when it has two or fewer. Kind "V" with CODAN "ab12" gives
// "IT" + VAT + "_12V.zip".
std::string ExportZip::archiveName(const std::string& kind) const {
  const std::string vat = companySetting(rt_, "002").substr(0, 11);
  std::string year = common::DataPaths::variableText(rt_, "CODAN");
  if (year.size() > 2) year = year.substr(year.size() - 2);
  return "IT" + vat + "_" + year + kind + ".zip";
}

// Relies on order 1 keeping a kind's records together by protocol. The walk stops at end of file,
// at the first record of another kind, or at the first protocol above last, compared as text.
bool ExportZip::inRange(const std::string& kind, const std::string& last) const {
  return !fel_.eof() && fel_.text("TIPO") == kind && fel_.text("PROTINV") <= last;
}

int ExportZip::count(const std::string& kind, const std::string& first, const std::string& last) {
  // Order 1 is set and left in place. The seek starts at kind+first, and each skip moves one
  // record forward while inRange holds.
  fel_.setOrder(1);
  int n = 0;
  for (bool ok = fel_.seek(Value::text(kind + first), true, false); ok && inRange(kind, last); ok = fel_.skip(1)) ++n;
  return n;
}

std::optional<std::string> ExportZip::write(const std::string& kind, const std::string& first,
                                            const std::string& last, std::string& problem) {
  std::string folder = data::appMember(rt_, "cOutPath");
  // With no cOutPath, the folder returned by WorkFolders::ensure is used; problem is filled only
  // on that branch.
  if (folder.empty()) folder = einvoice::WorkFolders(rt_).ensure("", problem);
  folder = common::DataPaths::normalize(folder);
  const std::string path = folder + archiveName(kind);
  std::unique_ptr<void, ZipCloser> zip(zipOpen64(path.c_str(), APPEND_STATUS_CREATE));
  if (!zip) {
    problem = "Impossibile creare il file zip.\nL'elaborazione viene interrotta";
    return std::nullopt;
  }
  // The clock is read once, so every entry shares the same time of day. Only the date comes from
  // the document, or from today when it has none.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::vector<std::string> taken;
  fel_.setOrder(1);
  for (bool ok = fel_.seek(Value::text(kind + first), true, false); ok && inRange(kind, last); ok = fel_.skip(1)) {
    const std::optional<std::string> bytes = einvoice::FelRegister::storedFile(fel_);
    std::string name = einvoice::FileNames::baseName(fel_.text("NOMEFILE"));
    // One unreadable or unnamed record aborts the whole archive and names its protocol; ZipCloser
    // closes what was written so far.
    if (!bytes || name.empty()) {
      problem = "Fattura elettronica n. " + fel_.text("PROTINV") + " illeggibile o senza nome di file";
      return std::nullopt;
    }
    name = uniqueName(name, taken);
    zip_fileinfo info{};
    const Date d = RegisterLines(rt_).documentDate();
    const Date day = d.empty() ? Date::today() : d;
    info.tmz_date.tm_year = static_cast<uInt>(day.year());
    info.tmz_date.tm_mon = static_cast<uInt>(day.month() - 1);
    info.tmz_date.tm_mday = static_cast<uInt>(day.day());
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    // Zip64 is requested when the file reaches 0xffffffff bytes. Entries are deflated at the
    // default level, and each is opened, written and closed before the next record.
    if (zipOpenNewFileInZip64(zip.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, bytes->size() >= 0xffffffffu) != ZIP_OK ||
        zipWriteInFileInZip(zip.get(), bytes->data(), static_cast<unsigned>(bytes->size())) != ZIP_OK ||
        zipCloseFileInZip(zip.get()) != ZIP_OK) {
      problem = "Impossibile scrivere nel file zip " + path;
      return std::nullopt;
    }
  }
  // Released before closing so ZipCloser does not close the archive a second time.
  if (zipClose(zip.release(), nullptr) != ZIP_OK) {
    problem = "Impossibile completare il file zip " + path;
    return std::nullopt;
  }
  return path;
}

namespace {

constexpr const char* kNotInRegister = "Protocollo non presente nel registro delle fatture elettroniche";

// The kind as it stands in the form: the field being checked, or the one
// typed before (the form assigns CCLASSE only when it is confirmed).
std::string typedKind(Runtime& rt, int which) {
  // For the kind field itself, the value being typed, held in _VAR, is used.
  if (which == 1) return upperAscii(trimmed(rt.service<Variables>().text("_VAR")));
  if (forms::FormEngine* form = common::currentForm(rt))
    if (const int pos = form->getPos("CCLASSE"); pos > 0 && pos != form->activePos()) {
      const Value v = form->get(pos).value();
      return v.isText() ? upperAscii(trimmed(v.textCopy())) : std::string();
    }
  return upperAscii(trimmed(rt.service<Variables>().text("CCLASSE")));
}

// FTELEXPVALID(n): 1 the kind, 2 the first number, 3 the last one.
Value fnExpValid(Runtime& rt, Args& a) {
  const int which = a.size() > 0 && a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0;
  Variables& vars = rt.service<Variables>();
  const std::string kind = typedKind(rt, which);
  if (which == 1) return Value::logical(kind == "A" || kind == "V");
  const char* name = which == 2 ? "START" : "STOP";
  // Padded so it forms the register's key: kind "V" with "42" seeks "V00042".
  const std::string number = fiveDigits(rt.service<Variables>().text("_VAR"));
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  if (!fel) return Value::logical(false);
  // The register's order is put back after the seek, whatever the outcome.
  const int order = fel->order();
  fel->setOrder(1);
  const bool found = fel->seek(Value::text(kind + number), false, false) && !fel->eof();
  fel->setOrder(order);
  if (!found) {
    forms::msgExclamation(rt, kNotInRegister);
    return Value::logical(false);
  }
  // Both sides are padded to five digits, so comparing them as text compares them as numbers.
  if (which == 3 && number < fiveDigits(rt.service<Variables>().text("START"))) {
    forms::msgExclamation(rt, "L'ultima fattura non pu\xF2 precedere la prima");
    return Value::logical(false);
  }
  // The padded number replaces what was typed and is copied to START or STOP.
  vars.assign("_VAR", Value::text(number));
  vars.assign(name, Value::text(number));
  return Value::logical(true);
}

Value fnLkpProtFel(Runtime& rt, Args& a) {
  const std::string kind = a.size() > 0 && a[0].isText() ? upperAscii(trimmed(a[0].textCopy())) : "V";
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  if (!fel) return Value::logical(false);
  forms::TablePickSpec pick;
  pick.table = Value::text("fel");
  pick.order = Value::integer(1);
  pick.line = Value::text("fel->protinv + ' ' + fel->caus + ' ' + fel->ndoc + ' ' + DToC(fel->dtrasm)");
  // The start and both scope ends are the kind, so the list offers only that kind's records.
  pick.start = Value::text(kind);
  pick.scopeTop = pick.start;
  pick.scopeBottom = pick.start;
  forms::PickOptions opts;
  opts.header = "Selezione fattura elettronica|Prot. Documento Data trasm.";
  // The current record is remembered and restored after the chosen protocol is read, so picking
  // does not move the register.
  const uint32_t back = fel->recno();
  if (!forms::TablePickList(rt, pick, opts).run()) return Value::logical(false);
  const std::string chosen = fel->text("PROTINV");
  fel->goTo(back);
  rt.service<Variables>().assign("_VAR", Value::text(chosen));
  // The choice is left in _VAR and an Enter key is queued on the console; the function itself
  // returns .F. in every case.
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(false);
}

Value fnExportFel(Runtime& rt, Args&) {
  RegisterSession session(rt);
  if (!session.open()) return Value::logical(false);
  // The mov area is opened only when it is not already open; if it cannot be opened, the export
  // ends.
  if (!rt.service<dbf::WorkAreas>().find("mov") && !data::getArea(rt, "mov", false, false)) return Value::logical(false);
  PrivateScope scope(rt);
  // Private variables read and written by the expftel form: kind "V", first "00001", last blank.
  Value& kind = scope.declare("CCLASSE", Value::text("V"));
  Value& first = scope.declare("START", Value::text("00001"));
  Value& last = scope.declare("STOP", Value::text("     "));
  bool any = false;
  for (;;) {
    // The form is reached by name. When no data-entry function is registered, a message is shown
    // and the loop ends.
    const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("expftel")});
    if (!done) {
      forms::msgExclamation(rt, "Funzione non ancora disponibile in questa versione del programma");
      break;
    }
    // Anything but .T. from the form ends the export.
    if (!done->isLogical() || !done->asLogical()) break;
    const std::string k = upperAscii(trimmed(kind.isText() ? kind.textCopy() : ""));
    const std::string from = fiveDigits(first.isText() ? first.textCopy() : "");
    const std::string to = fiveDigits(last.isText() ? last.textCopy() : "");
    ExportZip exporter(rt, session.fel());
    // An empty range shows a message and brings the form back for another try.
    if (exporter.count(k, from, to) == 0) {
      forms::msgExclamation(rt, "Non trovate fatture nell'intervallo richiesto");
      continue;
    }
    std::string problem;
    if (!exporter.write(k, from, to, problem)) {
      forms::msgStop(rt, problem, "ERRORE");
      break;
    }
    // After a successful archive the form is shown again; the result tells whether any archive was
    // written.
    any = true;
    forms::msgInfo(rt, "Esportazione terminata con successo.\n\nI file prodotti sono stati depositati\nnella cartella TMP");
  }
  return Value::logical(any);
}

}  // namespace

void registerExportZip(Runtime& rt) {
  rt.functions().add("EXPORTFEL", fnExportFel);
  rt.functions().add("FTELEXPVALID", fnExpValid);
  rt.functions().add("LKPPROTFEL", fnLkpProtFel);
}

}  // namespace kob::exchange
