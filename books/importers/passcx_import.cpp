// The takeover of the other package's exports.
#include "books/importers/passcx_import.h"

#include <set>

#include "books/importers/book_import.h"
#include "books/importers/import_summary.h"
#include "books/importers/passcx_accounts.h"
#include "books/importers/passcx_address_book.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers::passcx {

namespace {

// Whether the open table `alias` holds `key` in `order`.
bool holds(Runtime& rt, std::string_view alias, int order, const std::string& key) {
  data::TableVisit visit(rt, alias);
  // A table that is not open counts as not holding the key.
  if (!visit) return false;
  visit->setOrder(order);
  return visit->seek(Value::text(key), false, false) && visit->found();
}

// The codes the run adds, seen before they are written.
struct NewCodes {
  // Filled while the address book is read, so that duplicates within the file are caught and the
  // journal's lookups see the codes that are still unwritten.
  std::set<std::string> parties;  // kind letter + code
  std::set<std::string> accounts;
};

class BookReader {
 public:
  // The context is held by reference and must outlive the reader.
  BookReader(const ImportContext& ctx, const std::string& file) : ctx_(ctx), file_(file) {}

  // The problem that stops the import ("" when none).
  std::string read(const SourceLine& l) {
    const AddressLine a = readAddressLine(l.text);
    if (!a.problem.empty()) {
      // A bad line is only recorded as refused and reading goes on; the only text that stops the
      // import is the one party() returns for a missing automatic account.
      plan.refused.push_back({file_, l.number, a.problem});
      return {};
    }
    return common::isParty(a.kind) ? party(a) : account(a, l.number);
  }

  AddressBookPlan plan;
  NewCodes added;

 private:
  std::string party(const AddressLine& a) {
    const std::string key = common::fieldText(a.kind) + a.partyCode;
    // A party already stored, or added earlier in this file, is counted as kept; the first line
    // with that code wins.
    if (holds(ctx_.rt, "ana", 1, key) || added.parties.count(key)) {
      ++plan.partiesKept;
      return {};
    }
    const char* automatic = a.kind == common::PartyKind::Customer ? "013" : "011";
    const std::string link = trimmed(journal::DocumentTypes::autoAccount(ctx_.rt, automatic, false));
    // Without the link account no new party of this kind could be written, so the whole import
    // stops.
    if (link.empty())
      return std::string("Conto automatico ") + automatic +
             (a.kind == common::PartyKind::Customer ? " (clienti)" : " (fornitori)") + " non impostato.";
    data::FieldValues fields = a.partyFields;
    fields.emplace_back("AGGANC", Value::text(link));
    plan.parties.push_back(std::move(fields));
    added.parties.insert(key);
    return {};
  }

  std::string account(const AddressLine& a, int line) {
    if (a.chartCode.empty()) {
      plan.notes.push_back({file_, line, "conto \"" + a.packageAccount + "\" non convertibile: non aggiunto al piano dei conti"});
      // Raising the flag makes writeAccounts create the suspense account, which receives what such
      // an account would have booked.
      plan.suspense = true;
      return {};
    }
    // The same kept-or-first rule as for parties applies, keyed by chart code.
    if (holds(ctx_.rt, "pdc", 1, a.chartCode) || added.accounts.count(a.chartCode)) {
      ++plan.accountsKept;
      return {};
    }
    plan.accounts.emplace_back(a.chartCode, a.description);
    added.accounts.insert(a.chartCode);
    return {};
  }

  const ImportContext& ctx_;
  std::string file_;
};

JournalLookups lookupsOf(const ImportContext& ctx, const NewCodes& added) {
  JournalLookups look;
  look.year = ctx.year;
  // The lambdas capture ctx and added by reference, so the lookups are valid only while both live;
  // planPass keeps them alive through readJournal.
  look.partyExists = [&ctx, &added](common::PartyKind kind, const std::string& code) {
    const std::string key = common::fieldText(kind) + code;
    return added.parties.count(key) > 0 || holds(ctx.rt, "ana", 1, key);
  };
  look.accountExists = [&ctx, &added](const std::string& code) {
    return added.accounts.count(code) > 0 || holds(ctx.rt, "pdc", 1, code);
  };
  look.documentExists = [&ctx](const std::string& type, const std::string& number, Date date) {
    // The key of order 3 of `mov` is the type padded to 2, then the number, then the date in dtos
    // form.
    return holds(ctx.rt, "mov", 3, padRight(type, 2) + number + date.dtos());
  };
  return look;
}

common::Outcome writeAccounts(const ImportContext& ctx, const AddressBookPlan& book) {
  // Copied so the suspense account can be appended without touching the plan.
  std::vector<std::pair<std::string, std::string>> accounts = book.accounts;
  // The suspense account is added only when the flag is set and `pdc` does not already hold it.
  if (book.suspense && !holds(ctx.rt, "pdc", 1, std::string(kSuspenseCode)))
    accounts.emplace_back(kSuspenseCode, kSuspenseName);
  if (accounts.empty()) return common::Outcome::done();
  data::Document doc;
  for (const auto& [code, name] : accounts)
    doc.append("pdc", {{"CODICE", Value::text(code)}, {"DENOMI", Value::text(name)}});
  data::WriterOptions options;
  options.askOnLock = false;
  data::DocumentWriter writer(ctx.rt, options);
  // Checked again under the lock: if any of the accounts is now present, nothing is written.
  writer.addCheck([&accounts](Runtime& rt) -> std::string {
    for (const auto& account : accounts)
      if (holds(rt, "pdc", 1, account.first)) return "Conto " + account.first + " gi\xE0 presente";
    return {};
  });
  common::Outcome out = common::Outcome::of(writer.write(doc));
  if (!out.ok()) out.endWith("Piano dei conti non aggiornato.");
  return out;
}

}  // namespace

Result<PassPlan> planPass(const ImportContext& ctx, const SourceFile& addressBook, const SourceFile& journal) {
  Result<PassPlan> out;
  BookReader book(ctx, addressBook.name);
  // Lines that were refused while the file was being read are carried into the plan with their
  // text as the reason.
  for (const SourceLine& l : addressBook.refused) book.plan.refused.push_back({addressBook.name, l.number, l.text});
  for (const SourceLine& l : addressBook.lines) {
    const std::string stop = book.read(l);
    if (stop.empty()) continue;
    // The first stop abandons the whole plan, so nothing is written.
    return failedAs<PassPlan>(common::Outcome::refused(stop + "\nImportazione non eseguita."));
  }
  out.value.book = std::move(book.plan);
  out.value.book.file = addressBook.name;
  out.value.book.blankLineAt = addressBook.blankLineAt;
  out.value.book.linesLeftUnread = addressBook.linesLeftUnread;
  // The journal is read only after the whole address book, so its lookups see every party and
  // account the run is about to add.
  out.value.journal = readJournal(journal, lookupsOf(ctx, book.added));
  // Journal rows booked on the suspense account also require that account to be created.
  if (!out.value.journal.suspense.empty()) out.value.book.suspense = true;
  return out;
}

Result<PassPlan> planPass(const ImportContext& ctx, const std::string& addressBook, const std::string& journal) {
  const Result<FilePair> files =
      readFilePair(ctx.rt, addressBook, ReadMode::StopAtBlankLine, journal, ReadMode::StopAtBlankLine);
  if (!files.ok()) return failedAs<PassPlan>(files);
  return planPass(ctx, files.value.first, files.value.second);
}

PassCounts writePass(const ImportContext& ctx, const PassPlan& plan) {
  PassCounts counts;
  // Accounts first, then parties, then the journal, because later steps book on codes created by
  // earlier ones; each step runs only if the one before succeeded, otherwise its count keeps its
  // default.
  counts.book = writeAccounts(ctx, plan.book);
  if (counts.book.ok()) counts.book = writeParties(ctx, plan.book.parties);
  if (counts.book.ok()) counts.journal = writePlan(ctx, plan.journal.plan);
  return counts;
}

std::string bookSummary(const AddressBookPlan& book) {
  std::string s = partiesSummary(book.parties.size(), book.partiesKept) + "\nConti nuovi: " +
                  std::to_string(book.accounts.size()) + "\nConti gi\xE0 presenti: " + std::to_string(book.accountsKept);
  if (book.suspense)
    s += "\nConti non convertibili: registrati su " + std::string(kSuspenseCode) + " " + std::string(kSuspenseName);
  for (const RefusedLine& r : book.refused) s += "\n" + refusedText(r);
  for (const RefusedLine& r : book.notes) s += "\n" + refusedText(r);
  // A positive value means reading stopped at that blank line, and the lines after it are reported
  // as unread.
  if (book.blankLineAt > 0)
    s += "\n" + book.file + ": la riga " + std::to_string(book.blankLineAt) + " \xE8 vuota e chiude il file, " +
         std::to_string(book.linesLeftUnread) + " righe seguenti non lette.";
  return s;
}

}  // namespace kob::importers::passcx
