// The views of "Contabile particolare" (SITCONPAR and its menu entries
// PRG2211, PRG2212 customers complete and with open accounts, PRG2221,
// PRG2222 the same for suppliers, PRG2231 general accounts): the table
// `prs` as last built, printed after the choices of form "tipsta":
// opening balances ("sitcos"), sub-accounts ("sidcon", complete views
// only, optionally one sub-account), and for customers and suppliers the
// parties of one foreign municipality, of one control account, in code or
// alphabetical order.
#pragma once

#include <map>
#include <string>

#include "books/balance/balance_print.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::balance {

// The choices of form "tipsta".
struct ViewChoice {
  bool opening = false;       // "Stampo saldi apertura"
  bool subAccounts = false;   // "Stampo sottoconti"
  std::string onlySub;        // "Solo sottoconto" (6 characters or "")
  std::string nation;         // "Nazionalità": municipality code or ""
  std::string control;        // "Conto riepilogativo": "G" account code or ""
  bool alphabetical = false;  // "In ordine di (C)odice/(A)lfabetico"
};

// What a party view needs of `ana`: name (RAGSOC + ULTRAG), municipality
// and control account, by code.
struct PartyFacts {
  std::string sortName, town, control;
};
std::map<std::string, PartyFacts> partyFacts(dbf::WorkArea& ana, const std::string& type);

// The layout and the lines' options of a view of `type`; `openOnly` for
// the views of open accounts. With sub-accounts the complete views print
// "sidcon" (even with the opening balances asked: the sub-account detail
// has no opening columns), the others the per-account layouts.
StatementPrint viewPrint(const std::string& type, bool openOnly, const ViewChoice& c,
                         const std::map<std::string, PartyFacts>& parties);

// A sub-account typed as digits padded to 6 with leading zeros.
std::string padSubAccount(const std::string& typed);

// SITCONPAR (type, for-condition: ".t." = complete, else open accounts).
void sitConPar(Runtime& rt, const std::string& type, bool openOnly);
void registerPartialViews(Runtime& rt);

}  // namespace kob::balance
