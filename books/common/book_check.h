// BookCheck: the checker of the books. Reads the journal and the monthly
// progressives of one company and year (book_data.h, nothing written) and
// reports every broken invariant, one Italian line each naming the
// document ("Doc. P  000012 del 05/03/2024: ..."):
// - a document (date + type + number) has exactly one head row "A", and no
//   live row is without its head row;
// - every document balances to the cent (rows B, L, H and P left out);
// - a row carries debit or credit, not both (withholding rows B aside);
// - a row with an amount names its account (rows B, L, H and P left out);
// - the class is the same on every row of a document;
// - dates fall in the year;
// - numbers of an annual type are unique in the year, of a monthly type in
//   the month;
// - for annual types of classes A and V, numbers follow dates;
// - the freeze flags exist; each frozen month's progressives equal its rows
//   (as the freeze counts them) and an open month has none;
// - every customer and supplier of `ana` has a link account (AGGANC) that is
//   a 6-digit account of the chart: the trial balance sums each of them up
//   under that account;
// - a year with closing entries "BC" leaves no customer, supplier or account
//   of chart types 1 to 4 with a balance.
// Between two years, the opening of the later one ("BA" rows of customers,
// suppliers and accounts of chart types 1 and 2) reverses the closing of the
// earlier one, account by account.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "books/common/book_data.h"

namespace kob::books {

struct BookReport {
  std::vector<std::string> violations;
  std::string problem;  // the books could not be read (Italian); empty when read
  bool clean() const { return problem.empty() && violations.empty(); }
};

class BookCheck {
 public:
  // Checks the company of `folder` with code `code` for `year`.
  static BookReport run(files::FileSystem& fs, const std::string& folder, const std::string& code, int year);
  // Checks data already read.
  static std::vector<std::string> check(const BookData& data, int year);
  // The opening of `next` against the closing of `previous`.
  static std::vector<std::string> checkOpening(const BookData& previous, const BookData& next);
  // Per customer, supplier and account of chart types 1 and 2 (kind +
  // trimmed code) the debit less credit of the counted rows of `type`.
  static std::map<std::string, Cents> yearEndSums(const BookData& data, const std::string& type);
};

}  // namespace kob::books
