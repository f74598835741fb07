// The maintenance of parties and articles, and the deletion rule.
#include "books/masterdata/party_screens.h"

#include <filesystem>

#include "books/common/data_paths.h"
#include "books/masterdata/attachments.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/open_table.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/command_line.h"

namespace kob::masterdata {
namespace {

// The form field whose default is exactly this expression is the municipality field.
// municipalityTyped finds it by an exact string comparison, so this text must match the form's
// default character for character.
constexpr std::string_view kMunicipalityDefault = "PadR(ana->codcom,25)";
// The tables gestAna opens, joined by the separator netAprFile splits on. Before "com" and "ana"
// the literal is split because a hex escape would otherwise take the following "c" or "a" as more
// hex digits.
constexpr const char* kPartyTables = "semnet\xA7tabe\xA7" "com\xA7" "abi\xA7pdc\xA7mov\xA7" "ana";

// When the logical variable MAGA is true, the warehouse tables art, mag and afa take part in
// opening, deletion checks and deletion.
bool warehouse(Runtime& rt) { return rt.service<Variables>().logical("MAGA"); }

// Asks for the path of the one-letter name "x" and drops its last two characters, the name and the
// one before it, to get the data folder; "" when the path is too short for that.
std::string currentFolder(Runtime& rt) {
  const std::string path = data::filePath(rt, "x");
  return path.size() > 2 ? path.substr(0, path.size() - 2) : std::string();
}

// Writes only when the field exists: fieldPos is 0 for a missing field and otherwise one above the
// index that put takes.
void put(dbf::WorkArea& a, const char* name, const std::string& v) {
  if (a.fieldPos(name) > 0) a.put(a.fieldPos(name) - 1, Value::text(v));
}

// Opens the detail form of `key` (order `order` of `alias`), for editing or
// for insertion; whether the record exists afterwards.
bool openDetail(Runtime& rt, const char* alias, int order, const std::string& key, const char* form) {
  // Without semnet and the detail table, no form is run and the result is false.
  for (const char* t : {"semnet", alias}) {
    if (!openTable(rt, t)) return false;
  }
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find(alias);
  // The selection makes `alias` the current area while the form runs, and `kept` puts its order
  // and record back on return.
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a->number());
  data::TableVisit kept(*a);
  a->setOrder(order);
  const Value k = Value::text(key);
  // An existing key opens the record for editing; a missing one starts an insertion with the key
  // already given.
  if (a->seek(k, false, false) && a->found())
    master::editMasterRecord(rt, k, form);
  else
    master::insertMasterRecord(rt, k, form);
  // The order is set again after the form runs, and the final seek reports whether a record with
  // the key now exists, that is whether an insertion was saved.
  a->setOrder(order);
  return a->seek(k, false, false) && a->found();
}

// Whether `alias` has a row whose key in `order` begins with `key`.
bool hasRows(Runtime& rt, const char* alias, int order, const std::string& key) {
  dbf::WorkArea* a = openTable(rt, alias);
  if (!a) return false;
  data::TableVisit kept(*a);
  a->setOrder(order);
  return a->seek(Value::text(key), false, false) && a->found();
}

// Adds to `doc` the deletion of the records of `alias` whose key in order 1
// (the fields `keyFields` joined) begins with `key`.
void eraseRows(Runtime& rt, data::Document& doc, const char* alias, std::initializer_list<const char*> keyFields,
               const std::string& key) {
  dbf::WorkArea* a = openTable(rt, alias);
  if (!a) return;
  data::TableVisit kept(*a);
  a->setOrder(1);
  // Order 1 keeps the rows that share the prefix adjacent. So the walk starts at the first match
  // and stops at the first row whose joined key fields no longer begin with `key`. A failed seek
  // leaves found() false, and nothing is added.
  for (a->seek(Value::text(key), false, false); a->found() && !a->eof(); a->skip(1)) {
    std::string k;
    for (const char* f : keyFields) k += a->text(f);
    if (k.rfind(key, 0) != 0) break;
    // Only recorded in `doc`; nothing is removed until the caller writes the document.
    doc.erase(alias, a->recno());
  }
}

// The launcher's own tables, "afs" and "sta" + company code, when their
// files exist: opened without index, fields TIPO and CODICE; "afs" loses
// the party's record under a record lock, "sta" every record of the party
// under a file lock.
bool deleteLauncherRows(Runtime& rt, const std::string& key) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::string company = rt.service<Variables>().text("CODAZ");
  for (const char* prefix : {"afs", "sta"}) {
    // The file name is the prefix plus the company code, e.g. company "01" gives "afs01.dbf"; a
    // missing file is skipped.
    const std::string path = data::filePath(rt, prefix + company + ".dbf");
    if (!std::filesystem::exists(path)) continue;
    const int old = areas.currentNumber();
    dbf::WorkArea* a = areas.use(path, std::string("kob_") + prefix, false, false);
    // A file that exists but can't be opened stops the whole deletion with false and no message.
    if (!a) return false;
    const bool fileLock = std::string(prefix) == "sta";
    // For "sta" the whole file is locked first. When that lock fails, the loop never runs and the
    // table is reported as locked.
    bool ok = !fileLock || a->lockFile();
    for (a->goTop(); ok && !a->eof(); a->skip(1)) {
      // The joined fields are compared exactly, untrimmed, so the key must be the kind plus the
      // code padded to 6.
      if (a->text("TIPO") + a->text("CODICE") != key) continue;
      if (!fileLock && !a->lockRecord(a->recno(), false)) {
        ok = false;
        break;
      }
      a->setDeleted(true);
      // Each row is committed as soon as it is marked. This happens outside noMov's all-or-nothing
      // write, so rows of "afs" marked before a later failure stay marked.
      a->commit();
      if (!fileLock) a->unlock(a->recno());
    }
    a->unlock(0);
    areas.close(a->number());
    // Reselects the area that was current before, when it still exists.
    if (areas.area(old)) areas.select(old);
    if (!ok) {
      forms::msgStop(rt, std::string("Archivio ") + prefix + company + " bloccato da un altro utente.");
      return false;
    }
  }
  return true;
}

// The municipality field holds up to 25 typed characters (a code or a name)
// and has no source of its own: its value, "" when the form has none.
std::string municipalityTyped(Runtime& rt) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  // Walks the form's fields from 1 to size(); no current form, or no matching field, gives "". A
  // non-text value also gives "".
  for (int i = 1; form && i <= form->size(); ++i) {
    if (form->get(i).texts().defaultExpr != kMunicipalityDefault) continue;
    const Value v = form->get(i).value();
    return v.isText() ? v.textCopy() : std::string();
  }
  return {};
}

}  // namespace

bool gestAna(Runtime& rt, const std::string& kind) {
  PrivateScope scope(rt);
  // Keeps only the first letter of the trimmed, upper-cased kind, e.g. " c " gives "C"; an empty
  // kind gives "".
  scope.declare("TIPANA", Value::text(upperAscii(trimmed(kind)).substr(0, 1)));
  scope.declare("MPDF", Value::text(""));
  // These private variables live until gestAna returns, so "codana" and the forms it opens see
  // them.
  scope.declare("MALLPATH", Value::text(currentFolder(rt)));
  std::string tables = kPartyTables;
  // With the warehouse on, art, mag and afa are opened too.
  if (warehouse(rt)) tables += "\xA7" "art\xA7mag\xA7" "afa";
  if (!data::netAprFile(rt, tables)) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* ana = areas.find("ana");
  // The relation to afa on tipo+codice is set only when afa is open, which happens only with the
  // warehouse.
  if (dbf::WorkArea* afa = areas.find("afa")) ana->addRelation(afa->number(), "tipo+codice");
  areas.select(ana->number());
  ana->setOrder(1);
  master::runMasterMaintenance(rt, "codana");
  return true;
}

bool mPrg423(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7pdc\xA7pan\xA7" "ana\xA7tabe\xA7" "art")) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* art = areas.find("art");
  areas.select(art->number());
  art->setOrder(1);
  master::runMasterMaintenance(rt, "codart");
  return true;
}

bool salvaAllCf(Runtime& rt) {
  dbf::WorkArea* ana = rt.service<dbf::WorkAreas>().find("ana");
  if (!ana) return false;
  const std::string cod = rt.service<Variables>().text("COD");
  std::string kind, code, owner;
  // Seven characters hold kind and code, e.g. "C000123" gives kind "C" and code "000123".
  if (cod.size() == 7) {
    kind = cod.substr(0, 1);
    code = cod.substr(1, 6);
  } else if (cod.size() == 12) {
    owner = cod.substr(0, 6);
    code = cod.substr(6, 6);
    kind = code == "999999" ? "R" : "D";
  } else {
    return false;
  }
  // The key fields are put before the form's own fields are saved.
  put(*ana, "TIPO", kind);
  put(*ana, "CODICE", code);
  if (!owner.empty()) put(*ana, "AGGANC", owner);
  const std::optional<Value> saved = callIfRegistered(rt, forms::names::kSaveGets);
  // Without a registered save step the result is false: the key fields are already put but not
  // committed.
  if (!saved) return false;
  const std::string comune = municipalityTyped(rt);
  // The typed municipality has no field source of its own, so its first 6 characters go to CODCOM.
  if (!comune.empty()) put(*ana, "CODCOM", comune.substr(0, 6));
  ana->commit();
  // Only a party with no owner gets the attachment linked; destinations and representatives don't.
  if (owner.empty()) pdfLink(rt, kind, "  ", code);
  return true;
}

bool salvaArt(Runtime& rt) {
  dbf::WorkArea* art = rt.service<dbf::WorkAreas>().find("art");
  if (!art) return false;
  // The code is trimmed and padded to 6, e.g. "12" gives "12    ".
  put(*art, "CODICE", padRight(trimmed(rt.service<Variables>().text("COD")), 6));
  const std::optional<Value> saved = callIfRegistered(rt, forms::names::kSaveGets);
  return saved.has_value();
}

bool noMov(Runtime& rt, const std::string& kindAndCode) {
  // Fewer than two characters leave no code, so the deletion is refused.
  if (kindAndCode.size() < 2) return false;
  const std::string kind = kindAndCode.substr(0, 1);
  const std::string code = padRight(kindAndCode.substr(1), 6);
  const bool article = kind == "M";
  // Parties and accounts are sought in mov by kind plus padded code. Articles aren't sought in
  // mov; with the warehouse on, mag is sought by code in order 10 for articles, and by kind plus
  // code in order 2 otherwise.
  const bool movements = (!article && hasRows(rt, "mov", 2, kind + code)) ||
                         (warehouse(rt) && hasRows(rt, "mag", article ? 10 : 2, article ? code : kind + code));
  if (movements) {
    forms::msgStop(rt, kHasMovements);
    return false;
  }
  const std::string attachment = attachmentKey(kind, "  ", code);
  const bool attached = hasRows(rt, "all", 1, attachment);
  const bool custom = hasRows(rt, "pan", 1, kind + code);
  if (attached || custom) {
    // Names what exists, e.g. both give "allegati e dati personalizzati"; answering no refuses the
    // deletion.
    const std::string what = std::string(attached ? "allegati" : "") + (attached && custom ? " e " : "") +
                             (custom ? "dati personalizzati" : "");
    if (!forms::msgNoYes(rt, "Esistono " + what + "\ncollegati al conto\n\nConfermi la cancellazione?")) return false;
  }
  const bool party = kind == "C" || kind == "F" || kind == "V";
  // The launcher's mode is on when the /R: switch value is "DJQ", in any letter case; only then
  // are its own tables cleared.
  const bool launcher = upperAscii(rt.service<util::CommandLine>().switchValue("/R:")) == "DJQ";
  if (party && launcher && !deleteLauncherRows(rt, kind + code)) return false;
  // The dependent records go all together or not at all.
  data::Document doc;
  if (party && !launcher && warehouse(rt)) eraseRows(rt, doc, "afa", {"TIPO", "CODICE"}, kind + code);
  eraseRows(rt, doc, "all", {"TIPO", "SUBCODE", "CODICE"}, attachment);
  eraseRows(rt, doc, "pan", {"TIPANA", "CODICE"}, kind + code);
  const data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
  // A refused write is shown only when it carries a message.
  if (!out.ok() && !out.message.empty()) forms::msgStop(rt, out.message);
  return out.ok();
}

bool ctrlTipPag(Runtime& rt) {
  const std::string typed = trimmed(varText(rt));
  // Accepts 1 to 3 digits only.
  if (typed.empty() || !digitsOnly(typed) || typed.size() > 3) return false;
  // Left-pads with zeros, e.g. "7" gives "007".
  const std::string code = std::string(3 - typed.size(), '0') + typed;
  const std::optional<CodeRecord> r = findCode(rt, "P", code);
  if (!r) return false;
  setVar(rt, Value::text(code));
  // On success the field takes the padded code, and the name, padded to 30, is written beside it.
  writeBesideField(rt, padRight(r->descr, 30));
  return true;
}

bool openParty(Runtime& rt, const std::string& kind, const std::string& code) {
  PrivateScope scope(rt);
  // TIPANA tells "vidana" the party's kind. The opens of tabe, com and pdc are not checked.
  scope.declare("TIPANA", Value::text(kind));
  for (const char* t : {"tabe", "com", "pdc"}) openTable(rt, t);
  // The key is the kind plus the code padded to 6, e.g. ("C", "12") gives "C12    ".
  return openDetail(rt, "ana", 1, kind + padRight(code, 6), "vidana");
}

bool openDestination(Runtime& rt, const std::string& owner, const std::string& code) {
  openTable(rt, "com");
  // Order 5 keys a destination by owner and code, 6 characters each.
  return openDetail(rt, "ana", 5, padRight(owner, 6) + padRight(code, 6), "viddes");
}

bool openRepresentative(Runtime& rt, const std::string& supplier) {
  openTable(rt, "com");
  // A supplier's fiscal representative always has code "999999", the same key that salvaAllCf
  // turns into kind "R".
  return openDetail(rt, "ana", 5, padRight(supplier, 6) + "999999", "vidrap");
}

bool openArticle(Runtime& rt, const std::string& code) {
  for (const char* t : {"tabe", "pdc", "ana"}) openTable(rt, t);
  return openDetail(rt, "art", 1, padRight(code, 6), "vidart");
}

bool openChartAccount(Runtime& rt, const std::string& code) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // The chart is opened from the common folder under the alias "pcs" only once, and the area
  // current before is reselected.
  if (!areas.find("pcs")) {
    const int old = areas.currentNumber();
    data::getAreaAlias(rt, "pdc", "pcs", common::DataPaths(rt).common(""), "pcs", false, false);
    if (areas.area(old)) areas.select(old);
  }
  for (const char* t : {"tabe", "gpd"}) openTable(rt, t);
  return openDetail(rt, "pdc", 1, padRight(code, 6), "vidcon");
}

}  // namespace kob::masterdata
