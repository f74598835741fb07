// The XBRL instance's data read from the open tables: the company facts
// from the company settings (A000 name, A001 seat, A002 fiscal code, A003
// capital, REA and legal form, A101 statement type) and the municipalities
// `com`; the statement items from `rcx`; the notes from `nix`. Also the
// companion file for mail merge ("istanza.txt", TXTMERGE): field names on
// the first line, values on the second, tab-separated, CR LF ended.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/statements/xbrl_instance.h"
#include "books/statements/xbrl_items.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// Needs `tabe` and `com` open.
XbrlCompany companyFacts(Runtime& rt);
// The statement type of setting A101 (position 5) as a variant.
std::string companyVariant(Runtime& rt);

// The items of the open `rcx` in element-name order.
std::vector<XbrlFact> rcxItems(Runtime& rt);
// Replaces the records of the open `rcx` with the items.
common::Outcome writeRcx(Runtime& rt, const std::vector<XbrlFact>& items);
// The model records of a table with the structure of `rcx`.
std::vector<XbrlModelRow> modelRows(dbf::WorkArea& m);

// The notes of the open `nix` in key order: text items with a comment,
// other items with an element name and a value.
std::vector<XbrlNote> nixNotes(Runtime& rt);

// An amount in the picture "@E 999,999,999,999,999", trimmed: whole euros
// with "." between thousands.
std::string mergeAmount(Cents amount);

// One account of the companion's tail: its name and the debit and credit
// the scheme used.
struct MergeAccount {
  std::string name;
  Cents total;
};

// The companion file's two lines.
std::string mergeText(const XbrlDocument& doc, const std::vector<MergeAccount>& accounts);

}  // namespace kob::statements
