// The F24 telematic file: the ready forms of table `f24` of the companies of
// one person in charge, due in a range of dates, in the sub-folder "f24tel"
// of the data root: record "A" (the sender of `studio`, the companies
// written), per company one "M" (taxpayer, representative, bank, total) and
// one "V" per form (its five sections, amounts in cents), and "Z" (the
// counts). The forms written become "T" once the file is whole. A form with
// more lines in a section than the record holds is named and no file is
// written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/taxfiles/tax_run.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

struct F24Line {
  char section = 'E';  // E, I, J, K, L
  std::string tributo, rateaz, anno, sede, matrinps, perini, perfin;
  Cents debit, credit;
};

struct F24Form {
  std::string code;
  Date due;
  std::vector<F24Line> lines;
  std::vector<uint32_t> recnos;  // the header row and its lines
};

// The line of the current row of `f24`.
F24Line f24LineOf(dbf::WorkArea& f24);

// The lines a section of record "V" holds.
size_t f24SectionLimit(char section);

// Record "V" of `form`; "" with `problem` (naming the form) when a section
// has too many lines or a value does not fit.
std::string f24RecordV(const F24Form& form, std::string_view taxpayer, long progressive, std::string& problem);
// Record "Z" with the counts of "V" and "M".
std::string f24RecordZ(size_t vCount, size_t mCount);
// Record "A" from `studio`, the e-mail of the first company written and the
// number of companies.
std::string f24RecordA(Runtime& rt, std::string_view email, size_t companies, std::string& problem);
// Record "M" of the current company (its settings in `tabe`, municipalities
// in `com`).
std::string f24RecordM(Runtime& rt, long progressive, Cents total, Date due, std::string& problem);

// The ready forms of the current company's open `f24` due from `from` to `to`.
std::vector<F24Form> readyF24Forms(Runtime& rt, Date from, Date to);

struct F24Request {
  std::string fileName;  // as typed, without ".f24"
  std::string responsible;
  Date from, to;
};

TaxFileResult writeF24File(Runtime& rt, const F24Request& request);

}  // namespace kob::taxfiles
