// The checks of a restored company's files.
#include "books/archives/restore_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "books/archives/backup_entries.h"
#include "books/common/journal_row.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::archives {

namespace {

namespace fs = std::filesystem;
using common::Outcome;

// The prefixes of the tables every company has (followed by its code).
constexpr const char* kRequired[] = {"tab", "pdc", "mov"};
// The prefixes of the tables named after the year (followed by it).
constexpr const char* kYearNamed[] = {"iva", "f24"};

// Opens the table read-only, without opening its index and not in network mode, so the checks
// below write nothing into the extracted files. It returns null with `err` set when the table
// cannot be opened.
std::unique_ptr<dbf::Table> openTable(Runtime& rt, const std::string& path, Ref<ErrorObject>& err) {
  dbf::TableOptions opt;
  opt.readOnly = true;
  opt.autoOpenIndex = false;
  opt.network = false;
  return dbf::Table::open(rt.service<files::FileSystem>(), path, opt, err);
}

// Puts the engine's description in parentheses on a line of its own. It gives "" when there is no
// error or the error has no description.
std::string reasonOf(const Ref<ErrorObject>& err) {
  return err && !err->description.empty() ? "\n(" + err->description + ")" : std::string();
}

// Every record and every field (memos included) read through the engine.
Outcome readWhole(Runtime& rt, const std::string& path, const std::string& name) {
  Ref<ErrorObject> err;
  auto t = openTable(rt, path, err);
  if (!t) return Outcome::refused("Il file compresso non \xE8 integro:\nla tabella " + name + " non si apre." + reasonOf(err));
  // Records are numbered from 1 to recCount. The first failed go or get stops both loops and
  // leaves `err` set for the refusal below.
  const uint32_t count = t->recCount();
  const int fields = static_cast<int>(t->layout().fields().size());
  for (uint32_t r = 1; r <= count; ++r) {
    if (!t->go(r, err)) break;
    // Each value is read only so that a damaged record or memo raises an error; the value itself
    // is thrown away.
    for (int f = 0; f < fields && !err; ++f) (void)t->get(f, err);
    if (err) break;
  }
  if (err)
    return Outcome::refused("Il file compresso non \xE8 integro:\nla tabella " + name + " (o il suo file dei memo) \xE8 danneggiata." +
                            reasonOf(err));
  return Outcome::done();
}

// Entry names are lowercased before comparing, so `name` must already be lower case to match;
// "TAB001.DBF" then matches "tab001.dbf".
bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lowerAscii(n) == name; });
}

// A table named after a year other than `year`, as "iva2025.dbf" -> "2025".
std::string otherYearInName(const std::string& name, const std::string& year) {
  const std::string lower = lowerAscii(name);
  for (const char* prefix : kYearNamed) {
    const std::string p(prefix);
    // Needs the prefix, four characters and an extension of four. For "iva" the name must be at
    // least 11 characters long: "iva2025.dbf" is exactly 11. A longer name passes this test, but
    // then fails the extension comparison, because `ext` is everything after the digits.
    if (lower.size() < p.size() + 8 || lower.rfind(p, 0) != 0) continue;
    const std::string digits = lower.substr(p.size(), 4), ext = lower.substr(p.size() + 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    // Only tables and memos count. "iva2025.cdx", or any name carrying `year` itself, gives "".
    if ((ext == ".dbf" || ext == ".fpt") && digits != year) return digits;
  }
  return {};
}

// The first year other than `year` a journal row is dated in; "" when none.
std::string otherYearInJournal(Runtime& rt, const std::string& path, const std::string& year) {
  Ref<ErrorObject> err;
  auto t = openTable(rt, path, err);
  if (!t) return {};
  // A table that cannot be opened, or has no date field, gives "" here, so this check alone never
  // refuses on those grounds.
  const int date = t->layout().fieldIndex(common::MovField::kDate);
  if (date < 0) return {};
  const uint32_t count = t->recCount();
  for (uint32_t r = 1; r <= count && t->go(r, err); ++r) {
    const Value v = t->get(date, err);
    if (err) break;
    // Empty dates are skipped. The first dated row in another year decides: a row of 2024 in a
    // 2025 archive returns "2024".
    if (v.isDate() && !v.asDate().empty() && std::to_string(v.asDate().year()) != year)
      return std::to_string(v.asDate().year());
  }
  return {};
}

std::string fieldText(dbf::Table& t, int field, Ref<ErrorObject>& err) {
  // A missing field (index below 0) reads as empty text, and a value that is not text reads as "".
  // A read error is left in `err` for the caller.
  const Value v = field >= 0 ? t.get(field, err) : Value::text("");
  return v.isText() ? v.textCopy() : std::string();
}

}  // namespace

std::optional<CompanyCard> readCompanyCard(Runtime& rt, const std::string& tablePath) {
  Ref<ErrorObject> err;
  std::error_code ec;
  // A file that does not exist gives nullopt before the engine is asked to open it.
  if (!fs::exists(tablePath, ec)) return std::nullopt;
  auto t = openTable(rt, tablePath, err);
  if (!t) return std::nullopt;
  const int kind = t->layout().fieldIndex("TIPO"), code = t->layout().fieldIndex("CODICE"),
            descr = t->layout().fieldIndex("DESCR");
  if (kind < 0 || code < 0 || descr < 0) return std::nullopt;
  std::optional<CompanyCard> card;
  std::string vat;
  const uint32_t count = t->recCount();
  // Only live records of kind "A" count. A later "000" record replaces an earlier one. The VAT
  // number is the first 11 characters of "002", trimmed. An error at any point discards the whole
  // card.
  for (uint32_t r = 1; r <= count && t->go(r, err); ++r) {
    if (t->deleted() || fieldText(*t, kind, err) != "A") continue;
    const std::string c = fieldText(*t, code, err), d = fieldText(*t, descr, err);
    if (c == "000") card = CompanyCard{trimmed(d), {}};
    if (c == "002") vat = trimmed(d.substr(0, std::min<size_t>(11, d.size())));
  }
  if (err || !card) return std::nullopt;
  card->vat = vat;
  return card;
}

bool otherFirm(const CompanyCard& a, const CompanyCard& b) {
  // When both cards have a VAT number, only those numbers compare, so differently spelled names
  // with one VAT number are the same firm. Otherwise the names compare without regard to ASCII
  // case: "Rossi srl" and "ROSSI SRL" are one firm.
  if (!a.vat.empty() && !b.vat.empty()) return a.vat != b.vat;
  return upperAscii(a.name) != upperAscii(b.name);
}

RestoredCompany checkRestoredCompany(Runtime& rt, const std::string& folder, const std::vector<std::string>& names,
                                     const std::string& code, const std::string& year) {
  RestoredCompany out;
  // Stores the refusal in the Outcome base of `out` and returns `out`, whose card is still empty.
  auto refuse = [&](std::string why) {
    static_cast<Outcome&>(out) = Outcome::refused(std::move(why));
    return out;
  };
  // The checks run in a fixed order, and the first failing one gives the only message. The name
  // checks come first and open no table.
  for (const std::string& n : names)
    if (!isBackupEntry(n, true)) return refuse("Il file compresso contiene un file che una copia di sicurezza non contiene:\n" + n);
  for (const char* prefix : kRequired)
    if (const std::string t = std::string(prefix) + code + ".dbf"; !has(names, t))
      return refuse("Il file compresso non contiene gli archivi completi della ditta " + code + ":\nmanca la tabella " + t + ".");
  for (const std::string& n : names)
    if (const std::string other = otherYearInName(n, year); !other.empty())
      return refuse("Il file compresso contiene archivi dell'anno " + other + " (" + n + "),\nnon dell'anno " + year + ".");
  // Only tables are opened. Their memo files are read through them, so damage in a memo file is
  // caught here too.
  for (const std::string& n : names) {
    if (lowerAscii(fs::path(n).extension().string()) != ".dbf") continue;
    if (Outcome o = readWhole(rt, (fs::path(folder) / n).string(), n); !o.ok()) return refuse(o.message);
  }
  const std::string journal = (fs::path(folder) / ("mov" + code + ".dbf")).string();
  if (const std::string other = otherYearInJournal(rt, journal, year); !other.empty())
    return refuse("Il file compresso contiene archivi dell'anno " + other + ":\nla prima nota ha movimenti del " + other +
                  ", non dell'anno " + year + ".");
  // The code table has already been read whole above, so a nullopt here means it has no live
  // "A"/"000" record.
  out.card = readCompanyCard(rt, (fs::path(folder) / ("tab" + code + ".dbf")).string());
  if (!out.card) return refuse("Il file compresso non contiene la scheda della ditta (ragione sociale) nella tabella tab" + code + ".dbf.");
  return out;
}

}  // namespace kob::archives
