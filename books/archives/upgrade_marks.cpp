// The marks of the upgrade steps and the values a step keeps before writing.
#include "books/archives/upgrade_marks.h"

#include <cstdlib>
#include <sstream>

#include "platform/core/text.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/bounded_read.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"

namespace kob::archives {

namespace {

// The values a step keeps are a few per code-table record: far below this.
constexpr uint64_t kMaxPendingBytes = 16u * 1024u * 1024u;

// Pads the step number to two digits: 7 gives "S07" and 12 gives "S12". A three-digit step would
// give "S100".
std::string markCode(int n) { return "S" + std::string(n < 10 ? "0" : "") + std::to_string(n); }

// Adds a slash to the default path only when one is missing: "/data" and step 34 give
// "/data/aggiornamento.S34". An empty default path leaves a bare relative name.
std::string pendingPath(Runtime& rt, int n) {
  std::string folder = rt.settings().defaultPath;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "aggiornamento." + markCode(n);
}

files::FileSystem& fileSystem(Runtime& rt) { return rt.service<dbf::WorkAreas>().fileSystem(); }

// Reuses the work area already open under "tabe". Otherwise it opens the table exclusively and
// returns null when the open fails.
dbf::WorkArea* codeTable(Runtime& rt) {
  if (dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find("tabe")) return a;
  data::OpenRequest req;
  req.name = "tabe";
  req.exclusive = true;
  if (!data::dbOpen(rt, req)) return nullptr;
  return rt.service<dbf::WorkAreas>().find("tabe");
}

}  // namespace

// Scans in natural order (order 0) so that every record is visited whatever index is active.
// Deleted records do not count. The caller's order and record position are put back before
// returning, even though the scan moved the pointer.
bool stepRecorded(Runtime& rt, int n) {
  dbf::WorkArea* t = codeTable(rt);
  if (!t) return false;
  const int order = t->order();
  const uint32_t at = t->recno();
  t->setOrder(0);
  bool found = false;
  for (t->goTop(); !found && !t->eof(); t->skip(1))
    found = !t->deleted() && t->text("TIPO") == "#" && trimmed(t->text("CODICE")) == markCode(n);
  t->setOrder(order);
  t->goTo(at);
  return found;
}

void addStepMark(data::Document& doc, int n) {
  // The mark's description holds the step number, for example "Eseguito passo 12".
  doc.append("tabe", {{"TIPO", Value::text("#")}, {"CODICE", Value::text(markCode(n))},
                      {"DESCR", Value::text("Eseguito passo " + std::to_string(n))}});
}

// Refused without writing when the code table cannot be opened. Otherwise the mark goes through
// the same document writer as a step's rows.
common::Outcome recordStep(Runtime& rt, int n) {
  if (!codeTable(rt)) return common::Outcome::refused("Tabella tabe non disponibile: passo " + std::to_string(n) + " non registrato.");
  data::Document doc;
  addStepMark(doc, n);
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

// A missing file is a success with `out` left empty. A line is used only when it starts with 1 to
// 9 digits followed by a tab, so "17\tABC" sets record 17 to "ABC". Lines without a tab, with a
// non-digit before it, or with ten digits are skipped. Nine digits stay below the uint32_t limit.
// When a record number appears twice, the later line wins.
common::Outcome pendingValues(Runtime& rt, int n, std::optional<PendingValues>& out) {
  out.reset();
  if (!fileSystem(rt).exists(pendingPath(rt, n))) return common::Outcome::done();
  const files::BoundedRead read = files::readBounded(fileSystem(rt), pendingPath(rt, n), kMaxPendingBytes);
  if (!read.ok()) return common::Outcome::refused(read.reason + "\nPasso " + std::to_string(n) + " non eseguito.");
  PendingValues values;
  std::istringstream in(*read.bytes);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab > 9 || line.find_first_not_of("0123456789") != tab) continue;
    values[static_cast<uint32_t>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
  }
  out = std::move(values);
  return common::Outcome::done();
}

common::Outcome keepPendingValues(Runtime& rt, int n, const PendingValues& values) {
  std::string bytes;
  // One "record<TAB>text" line per entry, in ascending record order because the values are in a
  // map. This is the format pendingValues reads back.
  for (const auto& [recno, text] : values) bytes += std::to_string(recno) + "\t" + text + "\n";
  const std::string path = pendingPath(rt, n);
  std::error_code ec;
  // Written aside and renamed: the file is there whole or not at all.
  if (!fileSystem(rt).writeAll(path + ".tmp", bytes, ec) || !fileSystem(rt).rename(path + ".tmp", path, ec))
    return common::Outcome::refused("Impossibile scrivere il file " + path + ": " + files::italianMessage(ec) + ".");
  return common::Outcome::done();
}

common::Outcome dropPendingValues(Runtime& rt, int n) {
  std::error_code ec;
  // The refusal carries the file's path and the system's message in Italian.
  if (fileSystem(rt).eraseIfPresent(pendingPath(rt, n), ec)) return common::Outcome::done();
  return common::Outcome::refused("Impossibile eliminare il file " + pendingPath(rt, n) + ": " + files::italianMessage(ec) + ".");
}

// Returns -1 when the variable is unset or empty. A value that is not a number gives 0 through
// atoi.
int killAfterRowsForTests() {
  const char* v = std::getenv("KOB_TEST_UPGRADE_KILL_AFTER");
  return v && *v ? std::atoi(v) : -1;
}

}  // namespace kob::archives
