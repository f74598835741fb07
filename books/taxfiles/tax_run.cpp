// The walk over the companies, the whole file, then the statuses.
#include "books/taxfiles/tax_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include "books/archives/archives_names.h"
#include "books/common/data_paths.h"
#include "books/taxfiles/company_walk.h"
#include "kob_version.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"

namespace kob::taxfiles {
namespace {

constexpr size_t kRowLocksAtMost = 64;
constexpr const char* kCannotCreate = "\xA7Impossibile creare il file per l'invio telematico\xA7";

// TESTVER on every company; the first failure's text.
common::Outcome testVersions(Runtime& rt, CompanyWalk& walk, const std::vector<common::CompanyFolder>& all) {
  for (const common::CompanyFolder& c : all) {
    walk.enter(c);
    if (common::Outcome v = TaxFileRun::versionTest(rt, c.folder); !v.ok()) return v;
  }
  return common::Outcome::done();
}

// The pieces written one after another from the start of the file `path`,
// created or emptied first.
bool writePieces(files::FileSystem& fs, const std::string& path, const std::vector<std::string_view>& pieces,
                 std::error_code& ec) {
  std::error_code local;
  files::File f = fs.open(path, files::kWrite | files::kCreate | files::kTruncate, local);
  uint64_t at = 0;
  for (const std::string_view piece : pieces) {
    if (!f.isOpen() || local) break;
    if (f.writeAt(at, piece.data(), piece.size(), local) != piece.size() && !local) local = std::error_code(EIO, std::generic_category());
    at += piece.size();
  }
  if (f.isOpen() && !f.close(local)) ec = local;
  if (local) ec = local;
  return !local;
}

// Whether the file `path` holds the pieces one after another and nothing
// more, read in parts of a bounded size.
bool holdsPieces(files::FileSystem& fs, const std::string& path, const std::vector<std::string_view>& pieces) {
  constexpr size_t kPart = 1 << 20;
  std::error_code ec;
  files::File f = fs.open(path, files::kRead, ec);
  if (ec || !f.isOpen()) return false;
  uint64_t total = 0;
  size_t largest = 0;
  for (const std::string_view piece : pieces) {
    total += piece.size();
    largest = std::max(largest, piece.size());
  }
  if (f.size(ec) != total || ec) return false;
  const std::unique_ptr<char[]> part(new char[std::min(largest, kPart) + 1]);
  uint64_t at = 0;
  for (const std::string_view piece : pieces)
    for (size_t done = 0; done < piece.size();) {
      const size_t n = std::min(kPart, piece.size() - done);
      if (f.readAt(at, part.get(), n, ec) != n || ec || std::memcmp(part.get(), piece.data() + done, n) != 0)
        return false;
      at += n;
      done += n;
    }
  return true;
}

// The pieces written whole to a temporary file of the folder, put in the
// place of `path` once whole; a file that holds them already is left as it
// is (a run that finds nothing changed).
common::Outcome writeWhole(Runtime& rt, const std::string& folder, const std::string& path,
                           const std::vector<std::string_view>& pieces) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  if (holdsPieces(fs, path, pieces)) return common::Outcome::done();
  std::error_code ec;
  if (!fs.makeDirs(folder, ec)) return common::Outcome::refused(std::string(kCannotCreate) + folder + ": " + ec.message());
  const std::string part = path + ".tmp";
  if (!writePieces(fs, part, pieces, ec)) {
    std::error_code ignored;
    (void)fs.eraseIfPresent(part, ignored);
    return common::Outcome::refused(std::string(kCannotCreate) + path + ": " + ec.message());
  }
  if (!fs.replace(part, path, ec)) {
    std::error_code ignored;
    (void)fs.eraseIfPresent(part, ignored);
    return common::Outcome::refused(std::string(kCannotCreate) + path + ": " + ec.message());
  }
  return common::Outcome::done();
}

// The entries of `tables` ("\xA7"-joined, "*" in front: exclusively) whose
// alias (upper case) is among `aliases` (`among` true) or is not (false),
// in their order.
std::string entriesOf(std::string_view tables, const std::vector<std::string>& aliases, bool among) {
  std::string out;
  for (size_t start = 0; start <= tables.size();) {
    size_t end = tables.find('\xA7', start);
    if (end == std::string_view::npos) end = tables.size();
    const std::string_view entry = trimmedView(tables.substr(start, end - start));
    const std::string alias = upperAscii(entry.starts_with('*') ? entry.substr(1) : entry);
    if (!alias.empty() && (std::find(aliases.begin(), aliases.end(), alias) != aliases.end()) == among)
      out.append(out.empty() ? "" : "\xA7").append(entry);
    start = end + 1;
  }
  return out;
}

// The tables of `tables` whose rows `doc` changes, in their order: the
// others are not opened again.
std::string tablesWritten(std::string_view tables, const data::Document& doc) {
  std::vector<std::string> aliases;
  const std::string* last = nullptr;  // a document's rows come table by table
  for (const data::RowChange& r : doc.rows()) {
    if (last && r.alias == *last) continue;
    last = &r.alias;
    if (std::find(aliases.begin(), aliases.end(), upperAscii(r.alias)) == aliases.end())
      aliases.push_back(upperAscii(r.alias));
  }
  return entriesOf(tables, aliases, true);
}

// The names of a "\xA7"-joined list, upper case.
std::vector<std::string> namesOf(std::string_view list) {
  std::vector<std::string> out;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find('\xA7', start);
    if (end == std::string_view::npos) end = list.size();
    if (const std::string_view name = trimmedView(list.substr(start, end - start)); !name.empty())
      out.push_back(upperAscii(name));
    start = end + 1;
  }
  return out;
}

// Each part's status changes in its company, one all-or-nothing write each,
// with the tables it writes open.
void markStatuses(Runtime& rt, CompanyWalk& walk, const std::vector<common::CompanyFolder>& all,
                  const TaxFileRequest& request, const std::vector<CompanyPart>& parts, TaxFileResult& result) {
  for (const CompanyPart& p : parts) {
    if (p.statuses.empty()) continue;
    const auto c = std::find_if(all.begin(), all.end(), [&](const common::CompanyFolder& f) { return f.folder == p.folder; });
    if (!walk.open(*c, tablesWritten(request.tables, p.statuses))) {
      result.failed = true;
      result.message += "Stato non aggiornato nell'azienda " + p.folder + ": archivi in uso\xA7";
      continue;
    }
    // A company's kept communication is thousands of rows: its tables are
    // locked whole rather than row by row.
    data::WriterOptions options;
    options.lockWholeTables = p.statuses.size() > kRowLocksAtMost;
    const common::Outcome marked = common::Outcome::of(data::DocumentWriter(rt, options).write(p.statuses));
    if (!marked.ok()) {
      result.failed = true;
      result.message += "Stato non aggiornato nell'azienda " + p.folder + ": " + marked.message + "\xA7";
    }
    if (marked.error) result.error = marked.error;
  }
}

}  // namespace

common::Outcome TaxFileRun::versionTest(Runtime& rt, const std::string& folder) {
  const std::optional<Value> stop =
      callIfRegistered(rt, archives::names::kTestVer, {Value::text(kProgramVersion), Value::text("100")});
  if (!stop) return common::Outcome::refused("Controllo della versione degli archivi: funzione non ancora disponibile.");
  if (!stop->isLogical() || stop->asLogical())
    return common::Outcome::refused("Versione degli archivi non corretta nell'azienda " + folder +
                                    ":\xA7nessun file scritto.");
  return common::Outcome::done();
}

std::string TaxFileRun::folderPath(Runtime& rt, std::string_view folder) {
  return common::DataPaths(rt).root() + std::string(folder) + "/";
}

std::string TaxFileRun::nameProblem(std::string_view fileName) {
  const std::string name = trimmed(fileName);
  if (name.empty()) return "Nome del file obbligatorio";
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
    return "Nome del file non valido: " + name;
  return {};
}

std::string TaxFileRun::doneMessage(const std::vector<std::string>& processed) {
  std::string text = "Operazione eseguita correttamente:\xA7\xA7Sono state processate le seguenti ditte:\xA7\xA7";
  for (const std::string& f : processed) text += f + "\xA7";
  return text;
}

TaxFileResult TaxFileRun::run(Runtime& rt, const TaxFileRequest& request, const Collect& collect, const Edge& head,
                              const Edge& tail) {
  TaxFileResult result;
  const auto fail = [&](common::Outcome why) {
    static_cast<common::Outcome&>(result) = std::move(why);
    result.processed.clear();
    result.path.clear();
    return result;
  };
  if (const std::string why = nameProblem(request.fileName); !why.empty()) return fail(common::Outcome::refused(why));
  CompanyWalk walk(rt);
  std::vector<common::CompanyFolder> all = walk.companies();
  if (!trimmed(request.onlyCode).empty())
    std::erase_if(all, [&](const common::CompanyFolder& c) { return c.code != trimmed(request.onlyCode); });
  if (common::Outcome v = testVersions(rt, walk, all); !v.ok()) return fail(v);

  std::vector<CompanyPart> parts, quiet;
  const std::string wanted = trimmed(request.responsible);
  // The tables read in record order alone are opened without their index files.
  const std::vector<std::string> inOrder = namesOf(request.readInOrder);
  const std::string indexed = entriesOf(request.tables, inOrder, false), plain = entriesOf(request.tables, inOrder, true);
  for (const common::CompanyFolder& c : all) {
    if (!walk.open(c, indexed, plain)) {
      result.notes.push_back(CompanyWalk::inUse(c));
      continue;
    }
    if (!walk.inCharge(wanted)) continue;
    std::optional<CompanyPart> part;
    if (common::Outcome got = collect(rt, c, part); !got.ok()) return fail(got);
    if (!part) continue;
    part->folder = c.folder;
    (part->records.empty() && part->framed.empty() ? quiet : parts).push_back(std::move(*part));
  }
  if (parts.empty()) {
    markStatuses(rt, walk, all, request, quiet, result);
    return result;
  }

  const EdgeRecord first = head(parts);
  if (first.record.empty())
    return fail(common::Outcome::refused(std::string(kCannotCreate) + "record di testata non valido:\xA7" +
                                         (first.problem.empty() ? "record vuoto" : first.problem)));
  const EdgeRecord closing = tail(parts);
  if (closing.record.empty())
    return fail(common::Outcome::refused(std::string(kCannotCreate) + "record di coda non valido:\xA7" +
                                         (closing.problem.empty() ? "record vuoto" : closing.problem)));
  // The records are written where they stand, never joined into a copy.
  std::vector<std::string_view> pieces{first.record};
  for (const CompanyPart& p : parts) {
    pieces.insert(pieces.end(), p.records.begin(), p.records.end());
    if (!p.framed.empty()) pieces.push_back(p.framed);
  }
  pieces.push_back(closing.record);
  const std::string folder = folderPath(rt, request.folder);
  const std::string path = folder + trimmed(request.fileName);
  if (common::Outcome w = writeWhole(rt, folder, path, pieces); !w.ok()) return fail(w);
  result.path = path;

  markStatuses(rt, walk, all, request, parts, result);
  markStatuses(rt, walk, all, request, quiet, result);
  for (const CompanyPart& p : parts) result.processed.push_back(p.folder);
  return result;
}

}  // namespace kob::taxfiles
