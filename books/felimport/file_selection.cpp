// The files an import of e-invoices considers.
#include "books/felimport/file_selection.h"

#include <algorithm>

#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/zip_unpack.h"
#include "books/intermediary/intermediary_names.h"
#include "platform/core/text.h"
#include "books/einvoice/xml_document.h"
#include "platform/files/bounded_read.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::felimport {
namespace {

constexpr const char* kMemory = "mem:";

// Matches the lower-cased name's suffix, so extensions are found in any case. A name must be
// longer than four characters, so a file called just ".xml" is never taken.
bool hasExtension(const std::string& name, std::initializer_list<const char*> exts) {
  const std::string l = lowerAscii(name);
  for (const char* e : exts)
    if (l.size() > 4 && l.ends_with(e)) return true;
  return false;
}

// Lists only plain files (subfolders are skipped) that carry one of the extensions. The names are
// sorted, so the files come back in the same order every time the folder is read.
std::vector<std::string> filesOf(Runtime& rt, const std::string& folder, std::initializer_list<const char*> exts) {
  std::vector<std::string> out;
  for (const files::DirEntry& e : rt.service<files::FileSystem>().list(folder, "*"))
    if (!e.isDir && hasExtension(e.name, exts)) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

// A chosen file copied into the import's folder: a package within the bound
// of packages, any other file within the bound of a received file.
bool copyFile(Runtime& rt, const std::string& from, const std::string& to) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // The bound follows the source's extension: a ".zip" may be as large as a package, any other
  // file only as large as one received invoice.
  const uint64_t limit = hasExtension(from, {".zip"}) ? ZipUnpack::kMaxPackage : einvoice::XmlDocument::kMaxFileBytes;
  const files::BoundedRead read = files::readBounded(fs, from, limit);
  // An unreadable or oversized source is reported with the read's own reason, and nothing is
  // written to the target.
  if (!read.ok()) {
    forms::msgStop(rt, "Impossibile copiare il file " + from + "\n" + read.reason, "ERRORE");
    return false;
  }
  std::error_code ec;
  if (fs.writeAll(to, *read.bytes, ec)) return true;
  forms::msgStop(rt, "Impossibile copiare il file " + from + "\n" + files::italianMessage(ec), "ERRORE");
  return false;
}

// A reply item's field ({name, text} pairs), "" when missing.
std::string itemField(const Value& item, const std::string& name) {
  // The item is an array of two-element arrays. The first pair whose key is text equal to `name`
  // decides the result; if its value is not text, that gives "" without looking at later pairs.
  const ArrayData* pairs = item.asArray();
  for (size_t i = 0; pairs && i < pairs->items.size(); ++i) {
    const ArrayData* p = pairs->items[i].asArray();
    if (p && p->items.size() == 2 && p->items[0].isText() && p->items[0].textCopy() == name)
      return p->items[1].isText() ? trimmed(p->items[1].textCopy()) : std::string();
  }
  return "";
}

// "dd/mm/yyyy..." as a date; empty when it is none.
Date dayOf(const std::string& stamp) {
  // Only the first ten characters count, with slashes at positions 2 and 5, so any time after the
  // date is ignored. The digit check runs before `std::stoi`, so the conversions always get digits
  // only.
  if (stamp.size() < 10 || stamp[2] != '/' || stamp[5] != '/') return Date();
  const std::string d = stamp.substr(0, 2), m = stamp.substr(3, 2), y = stamp.substr(6, 4);
  if (!digitsOnly(d + m + y)) return Date();
  return Date::fromYmd(std::stoi(y), std::stoi(m), std::stoi(d));
}

// The items of the service's last reply (SF_REPLY).
std::vector<FetchedItem> lastReply(Runtime& rt) {
  std::vector<FetchedItem> out;
  // The empty array goes in as the only argument and is read back from `args[0]` after the call,
  // so SF_REPLY has to fill it in place. A missing result, a result other than logical true, or an
  // argument that is no longer an array all give no items.
  std::vector<Value> args = {Value::array(std::vector<Value>{})};
  const Value ok = callRegisteredOn(rt, intermediary::names::kSfReply, args).value_or(Value());
  const ArrayData* list = args[0].asArray();
  if (!ok.isLogical() || !ok.asLogical() || !list) return out;
  for (const Value& item : list->items)
    out.push_back({einvoice::FileNames::baseName(itemField(item, "nomeFile")), itemField(item, "identificativoSDI"),
                   dayOf(itemField(item, "dataora"))});
  return out;
}

// The intermediary's service fills "mem:" when the user goes on; the items
// it gave.
std::vector<FetchedItem> fromService(Runtime& rt, const std::string& folder) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // The user is asked only when the folder already holds invoices or packages. Otherwise the fetch
  // goes ahead straight away.
  if (!filesOf(rt, folder, {".xml", ".p7m", ".zip"}).empty()) {
    const int choice = forms::Alert(rt, {"Nella cartella da acquisire esistono gi\xE0 delle fatture\xA7Si vuole procedere "
                                         "comunque con l'acquisizione dal canale SDI?",
                                         {" S\xEC ", " S\xEC, ed elimina le fatture dalla cartella ", " No "}, 1, 0xE0})
                           .run();
    // 3 is the third button ("No") and 0 is a dismissed alert: both leave without asking the
    // service. 1 keeps the files, and 2 erases them first.
    if (choice == 3 || choice == 0) return {};
    if (choice == 2)
      for (const std::string& n : filesOf(rt, folder, {".xml", ".p7m", ".zip"})) {
        std::error_code ec;
        // A file that cannot be erased is reported by itself, and the fetch still goes on.
        if (!fs.erase(folder + n, ec)) forms::msgStop(rt, "Impossibile eliminare il file " + n, "ERRORE");
      }
  }
  // How many months back from the registration date (form "msdiimp", default 4).
  int months = 4;
  if (std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "msdiimp")) {
    // NMESI exists only for as long as `scope` lives. That is why the value is read back inside
    // this block: reading it after the block ends would not find the form's answer.
    PrivateScope scope(rt);
    scope.declare("NMESI", Value::number(months));
    if (!forms::dataEntry(rt, *form)) return {};
    const Value* v = rt.service<Variables>().find("NMESI");
    // A non-number or a value below 1 leaves the default of 4 months.
    if (v && v->isNumber() && v->asNumber() >= 1) months = static_cast<int>(v->asNumber());
  }
  const Date registration = rt.service<Variables>().value("MDATA").asDate();
  // Each month is taken as 31 days. With 4 months the period starts 124 days before MDATA, or
  // before today when MDATA is empty. The period always ends today, not at the registration date.
  const Date from = (registration.empty() ? Date::today() : registration).plusDays(-31 * months);
  // The period goes with the request only as a selection.
  const std::optional<Value> fetched = callIfRegistered(
      rt, intermediary::names::kSfGetFta,
      {Value::logical(true), Value::text(""), Value::date(from), Value::date(Date::today()), Value::text(kMemory)});
  // `callIfRegistered` gives nothing when SF_GET_FTA is not registered. This case is shown as a
  // missing feature, not as an error.
  if (!fetched) {
    forms::msgInfo(rt, "Acquisizione dal canale SDI: funzione non ancora disponibile.", "ATTENZIONE");
    return {};
  }
  // The items come from SF_REPLY after the fetch, not from the fetch's own result.
  return lastReply(rt);
}

Value fnSelezionaFtelImport(Runtime& rt, Args& a) {
  auto text = [&](int i) { return a[i].isText() ? a[i].textCopy() : std::string(); };
  // Arguments 0 to 3 are texts (anything else counts as ""), and argument 4 turns the service on
  // only when it is logical true. The folder actually used is written back into argument 1, so the
  // caller may get "mem:" in place of its own folder.
  Selection s = FileSelection::select(rt, text(0), text(1), text(2), text(3), a[4].isLogical() && a[4].asLogical());
  a.assign(1, Value::text(s.folder));
  std::vector<Value> names;
  for (const std::string& n : s.files) names.push_back(Value::text(n));
  return Value::array(std::move(names));
}

Value fnEstraiDaZipSdi(Runtime& rt, Args& a) {
  auto text = [&](int i) { return a[i].isText() ? trimmed(a[i].textCopy()) : std::string(); };
  // Unpacks the package named by argument 0 into the folder named by argument 1; both texts are
  // trimmed first.
  return Value::logical(extractPackage(rt, text(0), text(1)));
}

}  // namespace

std::vector<std::string> FileSelection::invoiceFiles(Runtime& rt, const std::string& folder) {
  return filesOf(rt, folder, {".xml", ".p7m"});
}

Selection FileSelection::select(Runtime& rt, const std::string& kind, const std::string& folder,
                                const std::string& doneFolder, const std::string& zipPath, bool service) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  // Both folders are created first, and an empty name is skipped. A failure stops the selection
  // with no files.
  for (const std::string& f : {folder, doneFolder})
    if (!f.empty() && !fs.makeDirs(f, ec)) {
      forms::msgStop(rt, "Impossibile creare la cartella " + f + "\n" + ec.message(), "ERRORE");
      return {folder, {}};
    }
  // Invoices already in "mem:" win over everything else, and the service is not asked.
  if (!invoiceFiles(rt, kMemory).empty()) return {kMemory, invoiceFiles(rt, kMemory)};
  if (service && kind == "acquisto") {
    std::vector<FetchedItem> fetched = fromService(rt, folder);
    // The fetched items are returned only when the fetch left invoices in "mem:". Otherwise the
    // selection falls through to the disk folder and the items are dropped.
    if (!invoiceFiles(rt, kMemory).empty()) return {kMemory, invoiceFiles(rt, kMemory), std::move(fetched)};
  }
  if (invoiceFiles(rt, folder).empty()) {
    if (fs.exists(zipPath)) {
      // A package at `zipPath` is used only when the folder holds no invoices. If unpacking it
      // fails, the result has no files.
      if (!extractPackage(rt, zipPath, kMemory)) return {folder, {}};
      return {kMemory, invoiceFiles(rt, kMemory)};
    }
    if (!forms::msgYesNo(rt, "Non trovate fatture elettroniche\nda acquisire dell'azienda corrente\n\nRecuperare file "
                             "telematici fatture di " + kind + "?", "ATTENZIONE"))
      return {folder, {}};
    std::optional<std::string> chosen = forms::chooseFile(rt, {"Seleziona fatture", "", "xml"});
    if (!chosen) return {folder, {}};
    const std::string name = einvoice::FileNames::baseName(nameOf(*chosen));
    // A chosen ".zip" replaces the package at `zipPath` and is unpacked into "mem:".
    if (hasExtension(name, {".zip"})) {
      if (!copyFile(rt, *chosen, zipPath) || !extractPackage(rt, zipPath, kMemory)) return {folder, {}};
      return {kMemory, invoiceFiles(rt, kMemory)};
    }
    // Any other chosen file is copied into the folder and then listed at the end. A copied file
    // that is neither ".xml" nor ".p7m" is therefore not among the files returned.
    if (name.empty() || !copyFile(rt, *chosen, folder + name)) return {folder, {}};
  }
  return {folder, invoiceFiles(rt, folder)};
}

void registerFileSelection(Runtime& rt) {
  // Registers SELEZIONAFTELIMPORT and ESTRAIDAZIPSDI as script functions.
  rt.functions().add("SELEZIONAFTELIMPORT", fnSelezionaFtelImport);
  rt.functions().add("ESTRAIDAZIPSDI", fnEstraiDaZipSdi);
}

}  // namespace kob::felimport
