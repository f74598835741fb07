// Files attached to records.
#include "books/masterdata/attachments.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/masterdata/form_values.h"
#include "books/masterdata/open_table.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::masterdata {
namespace {

namespace fs = std::filesystem;

// The only extensions isViewerType accepts, compared in lower case. The refusal messages in
// showFile and viewAttachment list the same set, so a change here must be matched in those texts.
constexpr const char* kViewerTypes[] = {"pdf", "png", "jpg", "jpeg", "gif", "xml", "txt", "p7m", "xlsx", "csv"};

// Gives the extension without its dot, in lower case, and "" when there is none; for example
// "/tmp/Fattura.PDF" gives "pdf".
std::string extensionOf(const std::string& path) {
  std::string e = fs::path(path).extension().string();
  return lowerAscii(e.empty() ? e : e.substr(1));
}

// Reads the whole file in binary mode. Returns nothing when the file cannot be opened or the
// stream reports a read failure, so pdfLink never stores a partial file.
std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

// Writes a private copy (read and write for the owner only, never a link
// followed); false when it cannot be written.
bool writePrivateCopy(const std::string& path, const std::string& bytes) {
  ::unlink(path.c_str());
  // The unlink just above removes any leftover file of the same name. O_EXCL then fails rather
  // than reuse a file created in between, and O_NOFOLLOW refuses a symbolic link at the path. The
  // new file gets mode 0600.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write of zero bytes or an error ends the loop, and the short count makes the result false.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The result is true only when the close succeeds and every byte was written.
  return ::close(fd) == 0 && done == bytes.size();
}

// A "mem:" name from tempName is turned into a file of the same name in the system temporary
// folder, so the copy is a real file. The stored extension is appended; for example "mem:x1" with
// "pdf" gives "<temp>/x1.pdf".
std::string viewerCopyPath(Runtime& rt, const std::string& extension) {
  std::string base = data::tempName(rt, "_tmp_all");
  if (base.rfind("mem:", 0) == 0) base = (fs::temp_directory_path() / base.substr(4)).string();
  return base + "." + extension;
}

// Presets KOB_DESCALL in a private scope and runs form "pdfdesc". Returns "" when the user leaves
// the form, which pdfLink treats as a cancel. Without that form, the proposal is returned
// unchanged.
std::string describedAs(Runtime& rt, const std::string& proposal) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "pdfdesc");
  if (!form) return proposal;
  PrivateScope scope(rt);
  scope.declare("KOB_DESCALL", Value::text(proposal));
  if (!forms::dataEntry(rt, *form)) return {};
  // The variable is read while the private scope still holds it. A non-text value falls back to
  // the proposal.
  const Value* v = rt.service<Variables>().find("KOB_DESCALL");
  return v && v->isText() ? padRight(v->asText(), 70) : proposal;
}

// Assigns to the variable when one is visible, and otherwise creates it as a public variable.
void assignVariable(Runtime& rt, const char* name, const std::string& value) {
  Variables& vars = rt.service<Variables>();
  if (vars.find(name))
    vars.assign(name, Value::text(value));
  else
    vars.setPublic(name, Value::text(value));
}

// Whether the desktop's opener program is on the PATH.
bool openerInstalled() {
  // Splits PATH on colons and skips empty entries. Returns true at the first directory holding an
  // executable xdg-open, and false when PATH is unset or no entry has it.
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    if (!dir.empty() && ::access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

// Builds a 9-character key: kind 1, subcode 2 and code 6, each padded with blanks and cut to its
// width. For example "C", "" and "123" give "C" + two blanks + "123" + three blanks.
std::string attachmentKey(const std::string& kind, const std::string& subcode, const std::string& code) {
  return padRight(kind, 1).substr(0, 1) + padRight(subcode, 2).substr(0, 2) + padRight(code, 6).substr(0, 6);
}

bool isViewerType(const std::string& extension) {
  // Trimming and lower-casing the extension make " PDF " match "pdf".
  const std::string e = lowerAscii(trimmed(extension));
  for (const char* t : kViewerTypes)
    if (e == t) return true;
  return false;
}

std::optional<Attachment> readAttachment(Runtime& rt, const std::string& key) {
  dbf::WorkArea* all = openTable(rt, "all");
  if (!all) return std::nullopt;
  data::TableVisit kept(*all);
  all->setOrder(1);
  // An exact seek on the key in order 1; nothing is returned when the key has no record.
  if (!(all->seek(Value::text(key), false, false) && all->found())) return std::nullopt;
  const Value item = all->get(all->fieldPos("ITEM") - 1);
  // The extension comes back trimmed. A non-text ITEM gives empty bytes.
  return Attachment{trimmed(all->text("TIPOFILE")), all->text("DESCR"), item.isText() ? item.textCopy() : ""};
}

bool writeAttachment(Runtime& rt, const std::string& key, const Attachment& a) {
  dbf::WorkArea* all = openTable(rt, "all");
  if (!all) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  // Selects `all` for the call, because recLock and appendBlank take only the runtime and work on
  // the selected area.
  dbf::WorkAreas::Selection sel(areas, all->number());
  data::TableVisit kept(*all);
  all->setOrder(1);
  const bool exists = all->seek(Value::text(key), false, false) && all->found();
  // Locks the existing record, or appends a blank record for a new key. A refusal returns false
  // before any field is written.
  if (exists ? !data::recLock(rt) : !data::appendBlank(rt)) return false;
  // Splits the key back into its fields at offsets 0, 1 and 3, the widths attachmentKey builds.
  all->put(all->fieldPos("TIPO") - 1, Value::text(key.substr(0, 1)));
  all->put(all->fieldPos("SUBCODE") - 1, Value::text(key.substr(1, 2)));
  all->put(all->fieldPos("CODICE") - 1, Value::text(key.substr(3, 6)));
  // Lower-cased and cut to 4 characters, which keeps "jpeg" and "xlsx" whole.
  all->put(all->fieldPos("TIPOFILE") - 1, Value::text(lowerAscii(a.extension).substr(0, 4)));
  all->put(all->fieldPos("DESCR") - 1, Value::text(padRight(a.description, 70).substr(0, 70)));
  all->put(all->fieldPos("ITEM") - 1, Value::text(a.bytes));
  all->commit();
  all->unlock(all->recno());
  return true;
}

bool showFile(Runtime& rt, const std::string& path) {
  // Checks run in order: the path's extension, then the opener on PATH, then the desktop open.
  // Each refusal shows a message and returns false.
  if (!isViewerType(extensionOf(path))) {
    forms::msgStop(rt, "Tipo di file non ammesso per la visualizzazione:\n" + fs::path(path).filename().string() +
                           "\nSono ammessi: pdf, png, jpg, jpeg, gif, xml, txt, p7m, xlsx, csv.");
    return false;
  }
  if (!openerInstalled()) {
    forms::msgStop(rt, kNoOpener);
    return false;
  }
  std::string why;
  if (!rt.service<os::Desktop>().open(path, why)) {
    forms::msgStop(rt, "Impossibile aprire il file\n" + path + "\n" + why);
    return false;
  }
  return true;
}

bool getPdf(Runtime& rt) {
  // The chooser opens at the folder in MALLPATH, with "pdf" as its third setting.
  const std::optional<std::string> path =
      forms::chooseFile(rt, {"Scegli il file da allegare", rt.service<Variables>().text("MALLPATH"), "pdf"});
  if (!path) return false;
  assignVariable(rt, "MPDF", *path);
  assignVariable(rt, "MALLPATH", fs::path(*path).parent_path().string());
  showFile(rt, *path);
  // Returns false even after a file was chosen. Only pdfLink stores the file.
  return false;
}

bool pdfLink(Runtime& rt, const std::string& kind, const std::string& subcode, const std::string& code) {
  const std::string path = trimmed(rt.service<Variables>().text("MPDF"));
  // An empty MPDF returns true and stores nothing.
  if (path.empty()) return true;
  const std::string key = attachmentKey(kind, subcode, code);
  // The proposed description is the file name without its extension, padded to 70;
  // "/home/u/fattura 12.pdf" proposes "fattura 12". An empty answer means the user cancelled.
  const std::string description = describedAs(rt, padRight(fs::path(path).stem().string(), 70));
  if (description.empty()) return false;
  // A key that already has an attachment needs the user's confirmation before it is replaced.
  if (const std::optional<Attachment> old = readAttachment(rt, key)) {
    if (!forms::msgNoYes(rt, "Esiste gi\xE0 il file\xA7" + trimmed(old->description) + "." + old->extension +
                                 "\xA7" "associato al record corrente.\xA7\xA7" "Confermi la sostituzione con il file " +
                                 path + "?\xA7"))
      return false;
  }
  const std::optional<std::string> bytes = fileBytes(path);
  if (!bytes) {
    forms::msgStop(rt, "Impossibile leggere il file\n" + path);
    return false;
  }
  if (!writeAttachment(rt, key, {extensionOf(path), description, *bytes})) return false;
  // MPDF is cleared only after a successful write, so a refused lock or an unreadable file leaves
  // the chosen path for another try.
  assignVariable(rt, "MPDF", "");
  return true;
}

bool viewAttachment(Runtime& rt, const std::string& key) {
  const std::optional<Attachment> a = readAttachment(rt, key);
  if (!a) {
    forms::msgInfo(rt, "Nessun file allegato al record.");
    return false;
  }
  // The stored extension is checked again before any copy is written, since the table may hold a
  // file of any type.
  if (!isViewerType(a->extension)) {
    forms::msgStop(rt, "Tipo di file non ammesso per la visualizzazione: " + a->extension +
                           "\nSono ammessi: pdf, png, jpg, jpeg, gif, xml, txt, p7m, xlsx, csv.");
    return false;
  }
  const std::string copy = viewerCopyPath(rt, lowerAscii(a->extension));
  // The bytes go to a private temporary copy, which is what gets opened. The stored record is
  // never handed to the opener.
  if (!writePrivateCopy(copy, a->bytes)) {
    forms::msgStop(rt, "Impossibile scrivere la copia temporanea del file\n" + copy);
    return false;
  }
  showFile(rt, copy);
  // Returns false even when the file was shown.
  return false;
}

}  // namespace kob::masterdata
