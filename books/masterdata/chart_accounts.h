// The chart of accounts `pdc` as other code lists and screens read it: a
// group is 2 digits followed by 4 blanks, a ledger 4 digits followed by 2
// blanks, an account 6 digits; order 1 by code, order 2 by name. The
// standard chart (`pcs`) and the outside package's chart (`gpd`) live in
// the common folder.
//
//   LKPGRUPPI(), LKPMASTRI()  F2 lists of the groups and ledgers: by code
//        when the typed value is empty or a number, else by name
//   LKPCONTI([filter])  F2 list "Selezione conto" of the accounts (and the
//        filter, an expression of the calling form): by code without a
//        filter when the typed value is empty or a number, else by name;
//        a middle dot marks an account without an outside-package code
//   (the Ctrl+F2 list of the account fields) the accounts whose name
//        contains the typed text, in name order
//   LKPPCS(), LKPGENYA()  F2 lists of the standard chart's accounts and of
//        the outside package's chart, by code; after Ctrl+F2 by name,
//        limited to the names that contain the typed text
//   LKPTIPGRU(), LKPREFIN()  the account types and classes (TAB_TG, TAB_RE)
//   KOB_CTRLCONTO()  blank, or an account (6 digits) of the chart
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::masterdata {

// The chart open (opened when it is not); nullptr when it cannot be.
dbf::WorkArea* chartTable(Runtime& rt);

// The record of `code` (padded to 6) in an open chart-shaped table `alias`:
// its name, type and class; nothing when missing. Position kept.
struct ChartEntry {
  std::string code;
  std::string name;
  std::string type;
  std::string statementClass;
};
std::optional<ChartEntry> findChartEntry(Runtime& rt, std::string_view alias, std::string_view code);

// Whether `code` is an account (6 digits, no blank) of the chart.
bool isChartAccount(Runtime& rt, std::string_view code);

bool lkpGruppi(Runtime& rt, int significant);
bool lkpConti(Runtime& rt, const Value& filter);
// The accounts whose name contains the typed text, in name order.
bool lkpContiContaining(Runtime& rt);
bool lkpPcs(Runtime& rt);
bool lkpGenya(Runtime& rt);
bool lkpTipGru(Runtime& rt);
bool lkpRefin(Runtime& rt);
bool ctrlConto(Runtime& rt);

}  // namespace kob::masterdata
