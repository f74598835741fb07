// What every importer's plan holds whatever the file: the lines as the
// tables keep them, refusals that say why, documents that balance to the
// cent with texts free of control bytes. A breach aborts the fuzzer.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "books/importers/bank_cash_plan.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/source_text.h"
#include "books/importers/table_lookups.h"
#include "platform/lang/runtime.h"

namespace kob::importers::fuzz {

inline SourceFile sourceOf(const uint8_t* data, size_t size, ReadMode mode = ReadMode::StopAtBlankLine) {
  const SourceFile f = sourceLines("f.txt", std::string_view(reinterpret_cast<const char*>(data), size), mode);
  for (const SourceLine& l : f.lines)
    if (!foreignByte(l.text).empty() || l.text.find_first_of("\r\n") != std::string::npos) std::abort();
  for (const SourceLine& l : f.refused)
    if (l.text.empty()) std::abort();
  return f;
}

// Lookups that know some accounts and documents, as the tables would.
inline Lookups someLookups() {
  Lookups l;
  l.account = [](common::PartyKind, const std::string& code) { return !code.empty() && code[0] != '9'; };
  l.headed = [](const std::string&, const std::string& number) { return number == "000007"; };
  l.headedOn = [](const std::string&, const std::string& number, Date) { return number == "000007"; };
  l.booked = [](const common::JournalRecord& head) { return head.descr.size() % 3 == 0 ? 1 : 0; };
  l.documentType = [](const std::string& type) { return type != "ZZ"; };
  return l;
}

// `signedSides`: whether a reader may write a negative side (an invoice's
// credit note); the bank and cash readers never do.
inline void checkPlan(const ImportPlan& plan, bool signedSides = false) {
  for (const RefusedLine& r : plan.refused)
    if (r.reason.empty() || r.line <= 0) std::abort();
  for (const ImportDocument& d : plan.documents) {
    Cents debit, credit;
    for (const common::JournalRecord& r : d.rows) {
      if (!foreignByte(r.descr).empty() || !foreignByte(r.code).empty()) std::abort();
      if (!signedSides && (r.debit < Cents() || r.credit < Cents())) std::abort();
      const char letter = static_cast<char>(r.letter);
      if (letter == 'B' || letter == 'L' || letter == 'H' || letter == 'P') continue;
      debit += r.debit;
      credit += r.credit;
    }
    if (debit != credit) std::abort();
  }
  if (plan.duplicates < 0) std::abort();
}

// The session of the readers: year 2026.
inline ImportContext contextOf(Runtime& rt) {
  ImportContext ctx{rt};
  ctx.year = 2026;
  ctx.today = Date::fromYmd(2026, 6, 30);
  return ctx;
}

}  // namespace kob::importers::fuzz
