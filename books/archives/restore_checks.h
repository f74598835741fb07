// The checks of a restored archive's files, before anything of the company
// is touched: they must be a company of this code and this year.
//  - every entry is a kind of file a backup holds (tables, memos, images,
//    signed files), never an index or anything else;
//  - the tables every company has are there: the code table, the chart of
//    accounts and the journal (tab, pdc and mov followed by the code);
//  - every table opens and each of its records and memos reads through the
//    table engine;
//  - the year: no table named after another year (iva, f24 followed by the
//    year) and no journal row dated in another year;
//  - the company card (settings A000 name, A002 VAT number) is present.
// Whether the card is another firm's is said apart: the screen asks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct CompanyCard {
  std::string name;  // A000 DESCR, trimmed
  std::string vat;   // A002 DESCR 1-11, trimmed
};

// The card of the code table at `tablePath`; nullopt when it cannot be read
// or has no name record.
std::optional<CompanyCard> readCompanyCard(Runtime& rt, const std::string& tablePath);
// Whether two cards are of different firms (VAT numbers when both have
// one, else the names).
bool otherFirm(const CompanyCard& a, const CompanyCard& b);

struct RestoredCompany : common::Outcome {
  std::optional<CompanyCard> card;  // the archive's
};

// Checks the extracted `names` of `folder` as company `code` of `year`.
RestoredCompany checkRestoredCompany(Runtime& rt, const std::string& folder, const std::vector<std::string>& names,
                                     const std::string& code, const std::string& year);

}  // namespace kob::archives
