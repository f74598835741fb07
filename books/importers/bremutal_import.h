// The client's address book ("ana.txt") and purchase invoices ("mov.txt")
// from its local spool folder, both read and checked whole before anything
// is written. With `semnet`, `tabe`, `com`, `mov` and `ana` open.
//
//   Result<BremutalPlan> plan = planBremutal(ctx, "/spool/");
//   if (plan.ok()) BremutalCounts c = writeBremutal(ctx, plan.value);
#pragma once

#include <map>
#include <string>
#include <vector>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/import_writer.h"
#include "vorlan/data/document.h"

namespace kob::importers::bremutal {

inline constexpr const char* kClient = "BREMUTAL";
// The installation's setting naming the client's local spool folder.
inline constexpr const char* kSpoolSetting = "BREMUTALSPOOL";
inline constexpr const char* kAddressBookFile = "ana.txt";
inline constexpr const char* kPurchasesFile = "mov.txt";

struct PartyPlan {
  std::vector<data::FieldValues> parties;  // new, with their codes drawn
  int kept = 0;                            // found among the company's
  std::vector<RefusedLine> refused;
  // Kind + the other program's code -> party code, for every party line.
  std::map<std::string, std::string> map;
};

struct BremutalPlan {
  PartyPlan book;
  ImportPlan purchases;
};

// A link account of customers (013) or suppliers (011) not set for a new
// party, or the VAT account (003), is a failure.
Result<BremutalPlan> planBremutal(const ImportContext& ctx, const SourceFile& addressBook, const SourceFile& purchases);
// The files of `folder` read: the address book to its end, the purchases
// to the first empty line.
Result<BremutalPlan> planBremutal(const ImportContext& ctx, const std::string& folder);

struct BremutalCounts {
  common::Outcome book;
  ImportCounts purchases;  // nothing written when the address book failed
};

BremutalCounts writeBremutal(const ImportContext& ctx, const BremutalPlan& plan);

std::string bookSummary(const PartyPlan& book);

}  // namespace kob::importers::bremutal
