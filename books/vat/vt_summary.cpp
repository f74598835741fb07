// The sales to final consumers per region.
#include "books/vat/vt_summary.h"

#include <map>

#include "books/common/journal_row.h"
#include "books/vat/vat_accumulator.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::vat {
namespace {

// Running totals of one party's counted sales rows: the taxable amount and its tax.
struct PartyTotal {
  Cents taxable, tax;
};

// Sales rows of the year per party (kind + code).
std::map<std::string, PartyTotal> partyTotals(dbf::WorkArea& mov, int year) {
  // A std::map keyed by party, so run() meets the parties in key order and each party's rows add
  // into one entry.
  std::map<std::string, PartyTotal> out;
  data::TableVisit visit(mov);
  mov.setOrder(1);
  const Date last = Date::fromYmd(year, 12, 31);
  // The scan starts where the seek on the text of the year's first day leaves order 1. It stops at
  // the first row dated after 31 December, so it treats order 1 as date order.
  for (mov.seek(Value::text(Date::fromYmd(year, 1, 1).dtos()), true, false); !mov.eof(); mov.skip(1)) {
    const common::JournalRecord r = common::journalRecordOf(mov);
    if (r.date > last) break;
    if (r.letter != common::RowLetter::SalesVat || !VtSummary::counted(r.vatCode)) continue;
    // The party key is the first 7 characters of DESCR. A shorter DESCR is taken whole. A party's
    // first row creates its entry with zero totals.
    PartyTotal& t = out[r.descr.substr(0, 7)];
    t.taxable += r.credit;
    t.tax += r.vat;
  }
  return out;
}

// The region code of a final consumer's municipality; nothing when the
// party is not a final consumer.
std::optional<std::string> consumerRegion(dbf::WorkArea& ana, dbf::WorkArea& com, const std::string& party) {
  ana.setOrder(1);
  // A party shorter than 2 characters, or one not found in ana, gives nothing, so its sales are
  // not counted.
  if (party.size() < 2 || !(ana.seek(Value::text(party), false, false) && ana.found())) return std::nullopt;
  const std::string person = trimmed(ana.text("PERSON"));
  // A VAT number, or a person kind of "G", "A" or "E", marks the party as not a final consumer.
  if (!trimmed(ana.text("PARIVA")).empty() || person == "G" || person == "A" || person == "E") return std::nullopt;
  com.setOrder(1);
  const std::string municipality = ana.text("CODCOM");
  // A final consumer with no municipality, or with one missing from com, is still counted, under
  // the empty region.
  if (trimmed(municipality).empty() || !(com.seek(Value::text(municipality), false, false) && com.found()))
    return std::string();
  return com.text("CODREG");
}

std::string regionName(dbf::WorkArea& com, const std::string& region) {
  // The empty region gets an empty name without a seek.
  if (trimmed(region).empty()) return {};
  com.setOrder(4);
  // Walks the com records of order 4 while CODREG equals the region. The first with PROVINCIA "IT"
  // or "EE" gives the name; if none matches, the name is empty.
  for (com.seek(Value::text(region), true, false); !com.eof() && com.text("CODREG") == region; com.skip(1)) {
    const std::string province = com.text("PROVINCIA");
    if (province == "IT" || province == "EE") return trimmed(com.text("COMUNE"));
  }
  return {};
}

}  // namespace

bool VtSummary::counted(const std::string& vatCode) {
  const std::string code = vatCode.substr(0, 3);
  // The code counts when all three tests pass. "22 " counts if vatCodeValue is below 50. "220"
  // fails because it has no blank. "   " fails because it trims to empty.
  return code.find(' ') != std::string::npos && !trimmed(code).empty() && vatCodeValue(code) < 50;
}

std::vector<RegionTotal> VtSummary::run(Runtime& rt, int year) {
  data::TableVisit mov(rt, "mov"), ana(rt, "ana"), com(rt, "com");
  std::vector<RegionTotal> out;
  // If any of the three tables fails to open, the result is an empty list.
  if (!mov || !ana || !com) return out;
  std::map<std::string, RegionTotal> regions;
  for (const auto& [party, total] : partyTotals(*mov, year)) {
    const std::optional<std::string> region = consumerRegion(*ana, *com, party);
    if (!region) continue;
    // The first party of a region creates its entry with zero totals. Setting the code again on
    // later parties leaves it the same.
    RegionTotal& r = regions[*region];
    r.region = *region;
    r.taxable += total.taxable;
    r.tax += total.tax;
  }
  // The map's order makes the output follow region code order, with the empty region first.
  for (auto& [code, r] : regions) {
    r.name = regionName(*com, code);
    out.push_back(r);
  }
  return out;
}

}  // namespace kob::vat
