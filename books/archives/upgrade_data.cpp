// The conversions of the upgrade steps over the tables of the open folder.
#include "books/archives/upgrade_data.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "books/archives/einvoice_upgrade.h"
#include "books/archives/table_restructure.h"
#include "books/archives/upgrade_log.h"
#include "books/archives/upgrade_marks.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"

namespace kob::archives {

namespace {

dbf::WorkAreas& areasOf(Runtime& rt) { return rt.service<dbf::WorkAreas>(); }

std::string folderOf(Runtime& rt) { return rt.settings().defaultPath; }

// The table open under its alias (opened exclusively when it was not).
dbf::WorkArea* table(Runtime& rt, const char* alias) {
  // An area already open under the alias is reused in whatever mode it was opened. Only otherwise
  // is the table opened exclusively through dbOpen, then found again by alias.
  if (dbf::WorkArea* a = areasOf(rt).find(alias)) return a;
  data::OpenRequest req;
  req.name = alias;
  req.exclusive = true;
  if (!data::dbOpen(rt, req)) return nullptr;
  return areasOf(rt).find(alias);
}

// Every live record in file order; `each` returns false to stop with a failure.
template <class F>
bool eachRecord(dbf::WorkArea& a, F&& each) {
  // Natural order 0 visits records by record number, not index key, and deleted records are
  // skipped. The commit runs even after a failure, and its result joins `ok`; then unlock(0) runs
  // and the saved order is restored.
  const int order = a.order();
  a.setOrder(0);
  bool ok = true;
  for (a.goTop(); ok && !a.eof(); a.skip(1))
    if (!a.deleted()) ok = each(a);
  ok = a.commit() && ok;
  a.unlock(0);
  a.setOrder(order);
  return ok;
}

// Writes the field only when the value differs (no write, no changed file).
void putText(dbf::WorkArea& a, const char* field, const std::string& value) {
  // Nothing is written for a missing field, for a value equal after trimming trailing blanks
  // ("ABC" against "ABC   "), or for a record that cannot be locked. A lock failure is silent, and
  // the field stays as it was.
  if (a.fieldPos(field) > 0 && trimRight(a.text(field)) != trimRight(value) && a.lockRecord(a.recno(), false))
    a.put(field, Value::text(value));
}

// Empty text for a field the table lacks, so steps can read fields that an older structure does
// not have.
std::string field(dbf::WorkArea& a, const char* name) { return a.fieldPos(name) > 0 ? a.text(name) : std::string(); }

// fieldPos is 1-based, hence pos - 1. A missing field gives length 0.
int fieldLength(dbf::WorkArea& a, const char* name) {
  const int pos = a.fieldPos(name);
  return pos > 0 ? a.table().layout().fields()[static_cast<size_t>(pos - 1)].length : 0;
}

// Returns true whatever the erase did, so callers cannot fail on it.
bool eraseMatching(Runtime& rt, const char* mask) {
  areasOf(rt).fileSystem().eraseMatching(folderOf(rt), mask);
  return true;
}

// Records of the code table with kind `kind` (and code `code` when given).
template <class F>
bool eachCode(Runtime& rt, const char* kind, const char* code, F&& each) {
  // TIPO is compared untrimmed with `kind`, CODICE trimmed with `code`. A null `code` takes every
  // record of the kind.
  dbf::WorkArea* t = table(rt, "tabe");
  if (!t) return false;
  return eachRecord(*t, [&](dbf::WorkArea& a) {
    if (a.text("TIPO") != kind || (code && trimmed(a.text("CODICE")) != code)) return true;
    return each(a);
  });
}

// Bank fields of the parties kept between the two halves of UPG12.
std::vector<std::pair<uint32_t, std::string>>& pendingIbans() {
  // A function-local static, so the record-number/IBAN pairs outlive the first call.
  // keepBankFields fills the list, and writeIbanFromBankFields empties it after a successful
  // commit.
  static std::vector<std::pair<uint32_t, std::string>> pending;
  return pending;
}

// UPG34: the tables whose invoice number was narrower than today's.
std::vector<const char*>& narrowTables() {
  // Filled by noteNarrowInvoiceNumbers and emptied by widenInvoiceNumbers only after all the
  // listed tables were widened. It holds pointers to string literals.
  static std::vector<const char*> tables;
  return tables;
}

}  // namespace

// Opens the table file directly under alias "__OLD", so the structure seen is the one stored on
// disk. The result is nullptr without a definition or a file; callers close "__OLD" themselves.
dbf::WorkArea* storedTable(Runtime& rt, const char* alias) {
  std::optional<data::TableDefinition> def = data::readTableDefinition(rt, alias);
  if (!def) return nullptr;
  const std::string path = dbf::Table::tablePath(data::filePath(rt, def->file));
  if (!areasOf(rt).fileSystem().exists(path)) return nullptr;
  return areasOf(rt).use(path, "__OLD", true, false, areasOf(rt).freeArea());
}

void closeTable(Runtime& rt, const char* alias) {
  if (dbf::WorkArea* a = areasOf(rt).find(alias)) areasOf(rt).close(a->number());
}

bool hasTable(Runtime& rt, const char* alias) {
  std::optional<data::TableDefinition> def = data::readTableDefinition(rt, alias);
  return def && areasOf(rt).fileSystem().exists(dbf::Table::tablePath(data::filePath(rt, def->file)));
}

// Plain string comparison: "0.8.000" < "0.C.000" because '8' sorts before 'C'. An archive with no
// version record is never older, so every step guarded by this is skipped for it.
bool olderThan(Runtime& rt, const char* version) {
  const std::string v = archiveRecordVersion(rt);
  return !v.empty() && v < version;
}

std::string archiveRecordVersion(Runtime& rt) {
  dbf::WorkArea* t = table(rt, "tabe");
  std::string version;
  if (!t) return version;
  eachRecord(*t, [&](dbf::WorkArea& a) {
    // The last record with TIPO "#" and CODICE "100" in file order gives the version.
    if (a.text("TIPO") == "#" && trimmed(a.text("CODICE")) == "100") version = trimmed(a.text("DESCR"));
    return true;
  });
  return version;
}

// Only the index files starting with "mov"; dropOldIndexes erases every .ntx in the folder.
bool dropMovOldIndex(Runtime& rt, UpgradeLog&) { return eraseMatching(rt, "mov*.ntx"); }

bool dropOldIndexes(Runtime& rt, UpgradeLog&) { return eraseMatching(rt, "*.ntx"); }

bool dropOldAnnualVat(Runtime& rt, UpgradeLog&) {
  if (!olderThan(rt, "0.3.000")) return true;
  // The table is closed before its files go; "iva*" erases every file of the folder whose name
  // starts with "iva".
  closeTable(rt, "iva");
  return eraseMatching(rt, "iva*");
}

bool keepBankFields(Runtime& rt, UpgradeLog&) {
  // Cleared first, so that pairs left from an earlier call are never written.
  pendingIbans().clear();
  if (!olderThan(rt, "0.C.000") || !hasTable(rt, "ana")) return true;
  dbf::WorkArea* a = storedTable(rt, "ana");
  if (!a) return false;
  // A stored table without ABI keeps nothing, and the pairs list stays empty.
  const bool old = a->fieldPos("ABI") > 0;
  const bool ok = !old || eachRecord(*a, [](dbf::WorkArea& r) {
    const std::string bank = field(r, "ABI") + field(r, "CAB") + field(r, "CONCOR");
    if (!trimmed(bank).empty()) pendingIbans().emplace_back(r.recno(), "IT???" + bank);
    return true;
  });
  closeTable(rt, "__OLD");
  return ok;
}

bool writeIbanFromBankFields(Runtime& rt, UpgradeLog&) {
  if (!pendingIbans().empty()) {
    dbf::WorkArea* a = table(rt, "ana");
    if (!a) return false;
    // The pairs are addressed by record number, which the rebuild in table_restructure keeps,
    // since it copies deleted records too. A number goTo cannot reach is skipped.
    for (const auto& [recno, iban] : pendingIbans())
      if (a->goTo(recno)) putText(*a, "IBAN", iban);
    if (!a->commit()) return false;
    closeTable(rt, "ana");
    pendingIbans().clear();
  }
  return true;
}

// Records without an INVENT value take CODICE as it, with SUBINV "001". A table without the INVENT
// field is left alone.
bool numberAssets(Runtime& rt, UpgradeLog&) {
  if (!hasTable(rt, "csp")) return true;
  dbf::WorkArea* a = table(rt, "csp");
  if (!a) return false;
  const bool ok = a->fieldPos("INVENT") == 0 || eachRecord(*a, [](dbf::WorkArea& r) {
    if (!trimmed(r.text("INVENT")).empty()) return true;
    putText(r, "INVENT", r.text("CODICE"));
    putText(r, "SUBINV", "001");
    return true;
  });
  closeTable(rt, "csp");
  return ok;
}

bool defaultDocumentType(Runtime& rt, UpgradeLog&) {
  dbf::WorkArea* a = hasTable(rt, "fel") ? table(rt, "fel") : nullptr;
  if (!a || a->fieldPos("TDOC") == 0) return true;
  return eachRecord(*a, [](dbf::WorkArea& r) {
    // Only blank TDOC values become "TD01"; values already set stay.
    if (trimmed(r.text("TDOC")).empty()) putText(r, "TDOC", "TD01");
    return true;
  });
}

bool legalPersonsAndPasswords(Runtime& rt, UpgradeLog& log) {
  if (!olderThan(rt, "0.T.000")) return true;
  dbf::WorkArea* a = table(rt, "ana");
  if (!a) return false;
  const bool ok = eachRecord(*a, [](dbf::WorkArea& r) {
    // A "G" party with no VAT number and an 11-character tax code becomes "A".
    if (r.text("PERSON") == "G" && trimmed(r.text("PARIVA")).empty() && trimmed(r.text("CODFIS")).size() == 11)
      putText(r, "PERSON", "A");
    return true;
  });
  closeTable(rt, "ana");
  // Code-table records of blank kind are deleted. The "$" records are only inspected, never
  // changed.
  return ok && eachCode(rt, " ", nullptr, [](dbf::WorkArea& r) {
           if (r.lockRecord(r.recno(), false)) r.setDeleted(true);
           return true;
         }) &&
         eachCode(rt, "$", nullptr, [&](dbf::WorkArea& r) {
           // min(22, size) keeps substr in range for a DESCR shorter than 22. Anything past
           // position 22 marks a password in the old format, which is only logged.
           if (!trimmed(r.text("DESCR").substr(std::min<size_t>(22, r.text("DESCR").size()))).empty())
             log.line("   Password dell'utente " + trimmed(r.text("CODICE")) +
                      " nel vecchio formato: non convertibile, lasciata com'\xE8 (va reimpostata)");
           return true;
         });
}

bool publicAdministrationCodes(Runtime& rt, UpgradeLog&) {
  dbf::WorkArea* a = table(rt, "ana");
  if (!a) return false;
  const bool ok = eachRecord(*a, [](dbf::WorkArea& r) {
    // rfind("RF", 0) == 0 is a starts-with test. Only "D" parties whose ALIQUO begins with "RF"
    // are moved.
    if (r.text("PERSON") != "D" || r.text("ALIQUO").rfind("RF", 0) != 0) return true;
    // Both values are copied into the new fields before the old ones are blanked below; reversing
    // the order would copy blanks.
    putText(r, "REGFISC", r.text("ALIQUO"));
    putText(r, "CODFTEL", r.text("CPARTE"));
    putText(r, "ALIQUO", "");
    putText(r, "CPARTE", "");
    return true;
  });
  closeTable(rt, "ana");
  return ok;
}

// The continuation is written into 903 before 902 loses it: a run killed
// between the two finds it still in 902 and writes the same again.
bool moveMailContinuation(Runtime& rt, UpgradeLog& log) {
  std::string rest;
  // Record numbers of the 902 and 903 records; they stay 0 when there is no such record. With no
  // 902, `rest` stays empty and the step succeeds doing nothing.
  uint32_t from = 0, to = 0;
  if (!eachCode(rt, "A", "902", [&](dbf::WorkArea& r) {
        rest = std::string(trimRight(r.text("FILLER")));
        from = r.recno();
        return true;
      }) ||
      !eachCode(rt, "A", "903", [&](dbf::WorkArea& r) {
        to = r.recno();
        return true;
      }))
    return false;
  if (rest.empty()) return true;
  // The continuation is cut to the width of DESCR in `tabe`, where it is written.
  rest = rest.substr(0, static_cast<size_t>(fieldLength(*table(rt, "tabe"), "DESCR")));
  data::Document doc;
  if (to != 0) doc.replace("tabe", to, {{"DESCR", Value::text(rest)}});
  else doc.append("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("903")}, {"DESCR", Value::text(rest)}});
  doc.replace("tabe", from, {{"FILLER", Value::text("")}});
  // The 903 write and the clearing of 902's FILLER go in one document, written by a single
  // DocumentWriter call.
  common::Outcome o = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (!o.ok()) log.line("   " + o.message);
  return o.ok();
}

bool defaultEinvoiceKind(Runtime& rt, UpgradeLog&) {
  if (!hasTable(rt, "fel")) return true;
  dbf::WorkArea* a = table(rt, "fel");
  if (!a) return false;
  bool changed = false;
  const bool ok = eachRecord(*a, [&](dbf::WorkArea& r) {
    if (!trimmed(r.text("TIPO")).empty()) return true;
    changed = true;
    putText(r, "TIPO", "V");
    return true;
  });
  // The index path is taken while the area is still open. The index is erased only when some TIPO
  // was changed, so an unchanged table keeps its index.
  const std::string index = dbf::Table::indexPath(a->table().path());
  closeTable(rt, "fel");
  std::error_code ec;
  if (ok && changed) (void)areasOf(rt).fileSystem().eraseIfPresent(index, ec);
  return ok;
}

namespace {

struct Municipality {
  std::string code, name, province, postalCode;
};

// The municipalities by name (upper case) and the codes of each postal code.
struct Municipalities {
  // emplace keeps the first municipality of a repeated name, while byPostalCode keeps every one.
  std::map<std::string, Municipality> byName;
  std::map<std::string, std::vector<Municipality>> byPostalCode;
};

bool readMunicipalities(Runtime& rt, Municipalities* out) {
  dbf::WorkArea* com = table(rt, "com");
  if (!com) return false;
  // The loop's result is not checked: only a failed open makes reading fail.
  eachRecord(*com, [&](dbf::WorkArea& r) {
    Municipality m{trimmed(r.text("CODICE")), trimmed(r.text("COMUNE")), r.text("PROVINCIA"), trimmed(r.text("CAP"))};
    out->byName.emplace(upperAscii(m.name), m);
    out->byPostalCode[m.postalCode].push_back(m);
    return true;
  });
  closeTable(rt, "com");
  return true;
}

// Three cases: a name match sets code, proper name and province, replacing CAP only when its first
// three characters differ; otherwise a CAP of exactly one municipality moves CITTA to LOCALITA and
// fills that municipality; otherwise CITTA moves to LOCALITA and is blanked.
void placeParty(dbf::WorkArea& r, const Municipalities& all) {
  const std::string town = upperAscii(trimmed(r.text("CITTA")));
  const std::string cap = trimmed(r.text("CAP"));
  if (auto it = all.byName.find(town); it != all.byName.end()) {
    putText(r, "CODCOM", it->second.code);
    putText(r, "CITTA", it->second.name);
    putText(r, "PROV", it->second.province);
    if (cap.substr(0, 3) != it->second.postalCode.substr(0, 3)) putText(r, "CAP", it->second.postalCode);
    return;
  }
  auto one = all.byPostalCode.find(cap);
  if (!cap.empty() && one != all.byPostalCode.end() && one->second.size() == 1) {
    const Municipality& m = one->second.front();
    putText(r, "LOCALITA", r.text("CITTA"));
    putText(r, "CODCOM", m.code);
    putText(r, "CITTA", m.name);
    putText(r, "PROV", m.province);
    return;
  }
  putText(r, "LOCALITA", r.text("CITTA"));
  putText(r, "CITTA", "");
}

}  // namespace

bool municipalityCodes(Runtime& rt, UpgradeLog&) {
  if (!olderThan(rt, "0.8.000") || !hasTable(rt, "ana")) return true;
  Municipalities all;
  if (!readMunicipalities(rt, &all)) return false;
  dbf::WorkArea* a = table(rt, "ana");
  if (!a) return false;
  const bool ok = eachRecord(*a, [&](dbf::WorkArea& r) {
    // Only parties with a town and no municipality code are placed, so parties already coded stay
    // as they are.
    if (trimmed(r.text("CODCOM")).empty() && !trimmed(r.text("CITTA")).empty()) placeParty(r, all);
    return true;
  });
  closeTable(rt, "ana");
  return ok;
}

bool nationalities(Runtime& rt, UpgradeLog&) {
  if (!olderThan(rt, "0.X.000")) return true;
  std::map<std::string, std::string> country;  // municipality code -> country
  dbf::WorkArea* com = table(rt, "com");
  if (!com) return false;
  eachRecord(*com, [&](dbf::WorkArea& r) {
    // Municipalities of province "EE" take the first two characters of CODNAZ; every other one
    // "IT".
    country[trimmed(r.text("CODICE"))] = r.text("PROVINCIA") == "EE" ? r.text("CODNAZ").substr(0, 2) : "IT";
    return true;
  });
  closeTable(rt, "com");
  dbf::WorkArea* a = table(rt, "ana");
  if (!a) return false;
  const bool ok = eachRecord(*a, [&](dbf::WorkArea& r) {
    auto it = country.find(trimmed(r.text("CODCOM")));
    // A blank or unknown CODCOM gives "IT". After this, the code-table records of kind "N" are
    // deleted.
    putText(r, "NAZION", it != country.end() ? it->second : "IT");
    return true;
  });
  closeTable(rt, "ana");
  return ok && eachCode(rt, "N", nullptr, [](dbf::WorkArea& r) {
           if (r.lockRecord(r.recno(), false)) r.setDeleted(true);
           return true;
         });
}

bool noteNarrowInvoiceNumbers(Runtime& rt, UpgradeLog&) {
  narrowTables().clear();
  if (!olderThan(rt, "0.Y.000")) return true;
  for (const char* alias : {"mov", "mag"}) {
    if (!hasTable(rt, alias)) continue;
    dbf::WorkArea* a = storedTable(rt, alias);
    if (!a) return false;
    // The width is read from the file as stored, through storedTable. A width of 1 to 13 is
    // narrower than 14 and lists the table; 0 means no NUMFAT field.
    const int length = fieldLength(*a, "NUMFAT");
    if (length > 0 && length < 14) narrowTables().push_back(alias);
    closeTable(rt, "__OLD");
  }
  return true;
}

bool widenInvoiceNumbers(Runtime& rt, UpgradeLog&) {
  for (const char* alias : narrowTables()) {
    dbf::WorkArea* a = table(rt, alias);
    if (!a) return false;
    const bool ok = eachRecord(*a, [](dbf::WorkArea& r) {
      if (r.text("RIGA") == "A" && r.text("CDOC") == "A" && !trimmed(r.text("NUMFAT")).empty())
        putText(r, "NUMFAT", ("    " + r.text("NUMFAT")).substr(0, 14));
      return true;
    });
    closeTable(rt, alias);
    if (!ok) return false;
  }
  narrowTables().clear();
  return true;
}

bool alignSdiNumbers(Runtime& rt, UpgradeLog& log) {
  if (!hasTable(rt, "fel")) return true;
  // einvoices are restructured first, so PROTSDI is padded in the table's new structure.
  if (common::Outcome o = restructureEinvoices(rt, log); !o.ok()) {
    log.line(o.message);
    return false;
  }
  dbf::WorkArea* a = table(rt, "fel");
  if (!a) return false;
  const bool ok = eachRecord(*a, [](dbf::WorkArea& r) {
    const std::string n = trimmed(r.text("PROTSDI"));
    // Right-aligned to 12: "4567" becomes 8 blanks + "4567". Blank numbers and numbers longer than
    // 12 are not touched.
    if (!n.empty() && n.size() <= 12) putText(r, "PROTSDI", std::string(12 - n.size(), ' ') + n);
    return true;
  });
  closeTable(rt, "fel");
  return ok;
}

namespace {

using Rewrite = PendingValues (*)(dbf::WorkArea& tabe);

// The kept values written into `field` of the code table with step n's mark,
// all or nothing.
common::Outcome writeKept(Runtime& rt, int n, const char* field, const PendingValues& values) {
  // Every replacement and the step mark go into one document, so they are written together.
  data::Document doc;
  for (const auto& [recno, text] : values) doc.replace("tabe", recno, {{field, Value::text(text)}});
  addStepMark(doc, n);
  // When killAfterRowsForTests returns 0 or more, only a shortened copy made by takeFrom is
  // written, and the process then kills itself with SIGKILL, like a run dying mid-write.
  if (const int kill = killAfterRowsForTests(); kill >= 0) {
    data::Document first = doc;
    (void)first.takeFrom(static_cast<size_t>(kill));
    (void)data::DocumentWriter(rt).write(first);
    ::kill(::getpid(), SIGKILL);
  }
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

// A step that rewrites codes by what they hold runs once: the values it
// writes are kept first, so that a run killed half-way writes the same
// values again, and the step's mark goes with them.
bool rewriteCodesOnce(Runtime& rt, UpgradeLog& log, int n, const char* version, const char* field, Rewrite rewrite) {
  // A step already recorded does nothing. Values kept by an earlier, interrupted run are written
  // again without the version check; new values are computed only when none are kept.
  if (stepRecorded(rt, n)) return true;
  std::optional<PendingValues> values;
  if (common::Outcome read = pendingValues(rt, n, values); !read.ok()) {
    log.line("   " + read.message);
    return false;
  }
  if (!values) {
    if (!olderThan(rt, version)) return true;
    dbf::WorkArea* t = table(rt, "tabe");
    if (!t) return false;
    values = rewrite(*t);
    if (common::Outcome kept = keepPendingValues(rt, n, *values); !kept.ok()) {
      log.line("   " + kept.message);
      return false;
    }
  }
  common::Outcome o = writeKept(rt, n, field, *values);
  // The kept values are dropped only after the write succeeded, so a failure leaves them for the
  // next run.
  if (o.ok()) o = dropPendingValues(rt, n);
  if (!o.ok()) log.line("   " + o.message);
  return o.ok();
}

// The VAT codes' flags with positions 6 and 7 exchanged, by record.
PendingValues swappedFlags(dbf::WorkArea& t) {
  PendingValues out;
  eachRecord(t, [&](dbf::WorkArea& r) {
    if (r.text("TIPO") != "I") return true;
    std::string f = r.text("FILLER");
    // Only VAT code records whose FILLER is at least 7 long with different 6th and 7th characters:
    // "ABCDEXY" becomes "ABCDEYX". Equal flags produce no entry.
    if (f.size() >= 7 && f[5] != f[6]) {
      std::swap(f[5], f[6]);
      out[r.recno()] = f;
    }
    return true;
  });
  return out;
}

// The REA number of the company card with a blank after its 17th character.
PendingValues widenedRea(dbf::WorkArea& t) {
  PendingValues out;
  eachRecord(t, [&](dbf::WorkArea& r) {
    if (r.text("TIPO") != "A" || trimmed(r.text("CODICE")) != "003") return true;
    std::string d = r.text("DESCR");
    // The blank goes after the 17th character and the result is cut back to the old length, so the
    // last character drops. A DESCR blank from the 18th character on compares equal after trimming
    // and yields no entry.
    if (d.size() >= 17) d = (d.substr(0, 17) + " " + d.substr(17)).substr(0, d.size());
    if (trimRight(d) != trimRight(r.text("DESCR"))) out[r.recno()] = d;
    return true;
  });
  return out;
}

}  // namespace

// Step 26, rewriting DESCR for archives older than "0.Q.000".
bool widenRea(Runtime& rt, UpgradeLog& log) { return rewriteCodesOnce(rt, log, 26, "0.Q.000", "DESCR", widenedRea); }

bool swapVatNatureFlags(Runtime& rt, UpgradeLog& log) {
  // Step 40, rewriting FILLER for archives older than "1.4.000".
  return rewriteCodesOnce(rt, log, 40, "1.4.000", "FILLER", swappedFlags);
}

}  // namespace kob::archives
