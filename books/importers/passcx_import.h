// The takeover of the other package's exports: its address book
// ("rubr.asc": customers, suppliers and general accounts) and its journal
// ("prim.asc"), both read and checked whole before anything is written.
// With `semnet`, `tabe`, `pdc`, `mov` and `ana` open.
//
//   Result<PassPlan> plan = planPass(ctx, "/spool/rubr.asc", "/spool/prim.asc");
//   if (plan.ok()) PassCounts c = writePass(ctx, plan.value);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/import_writer.h"
#include "books/importers/passcx_journal.h"
#include "vorlan/data/document.h"

namespace kob::importers::passcx {

inline constexpr const char* kAddressBookFile = "rubr.asc";
inline constexpr const char* kJournalFile = "prim.asc";

// What the address book adds: new parties (with their link account), new
// accounts of the chart (code, description), the suspense account when a
// row is booked on it and it is missing, and what is already there.
struct AddressBookPlan {
  std::vector<data::FieldValues> parties;
  std::vector<std::pair<std::string, std::string>> accounts;
  bool suspense = false;
  int partiesKept = 0, accountsKept = 0;
  std::vector<RefusedLine> refused;  // lines not read
  std::vector<RefusedLine> notes;    // accounts that cannot be converted
  std::string file;
  int blankLineAt = 0, linesLeftUnread = 0;  // as the file was read
};

struct PassPlan {
  AddressBookPlan book;
  JournalResult journal;
};

// Both files read and checked; a file that cannot be read, or a link
// account of customers (013) or suppliers (011) not set, is a failure.
Result<PassPlan> planPass(const ImportContext& ctx, const std::string& addressBook, const std::string& journal);
// The plans of the files already read.
Result<PassPlan> planPass(const ImportContext& ctx, const SourceFile& addressBook, const SourceFile& journal);

struct PassCounts {
  common::Outcome book;  // the address book's write
  ImportCounts journal;  // nothing written when the address book failed
};

// The accounts and parties in one write each, then the journal's documents.
PassCounts writePass(const ImportContext& ctx, const PassPlan& plan);

// The lines of the address book's part of a summary.
std::string bookSummary(const AddressBookPlan& book);

}  // namespace kob::importers::passcx
