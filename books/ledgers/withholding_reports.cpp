// The withholding reports: selections and lines.
#include "books/ledgers/withholding_reports.h"

#include <algorithm>
#include <map>

#include "books/common/journal_row.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/row_fields.h"
#include "books/ledgers/row_print.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// The loop below stops at the first row past `to`, so order 1 of mov must sort by date.
constexpr int kRowsByDate = 1;


// The withholding rows dated in the period that `keep` accepts, in date order.
template <class Keep>
std::vector<WithholdingEntry> entriesIn(Runtime& rt, Date from, Date to, Keep keep) {
  std::vector<WithholdingEntry> out;
  data::TableVisit mov(rt, "mov");
  if (!mov) return out;
  mov->setOrder(kRowsByDate);
  (void)mov->seek(Value::text(from.dtos()), true, false);
  for (; !mov->eof() && dateField(*mov, MovField::kDate) <= to; mov->skip(1))
    if (common::rowLetterAt(*mov) == common::RowLetter::Withholding && mov->text(MovField::kType) != "BA" && keep(*mov))
      out.push_back(withholdingEntry(*mov));
  return out;
}

// The key is the kind followed by the code padded to 6. The result is "" when ana cannot be opened
// or the party is not found.
std::string partyField(Runtime& rt, const std::string& kind, const std::string& code, const char* field) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return "";
  ana->setOrder(1);
  return ana->seek(Value::text(kind + padRight(code, 6)), false, false) ? ana->text(field) : "";
}

// The taxable column uses summaryTaxable (75% for authors' rights), not the certificate's
// percentage.
struct Sums {
  Cents gross, contribution, taxable, withheld, social, reimbursement, documented, flatRate, vat;
  void add(const WithholdingEntry& e) {
    gross += e.figures.gross;
    contribution += e.figures.contribution;
    taxable += summaryTaxable(e.figures);
    withheld += e.figures.withheld;
    social += e.social;
    reimbursement += e.reimbursement;
    documented += e.documented;
    flatRate += e.flatRate;
    vat += e.vat;
  }
  std::vector<Value> cells() const {
    return {money(gross),  money(contribution),  money(taxable),    money(withheld), money(social),
            money(reimbursement), money(documented), money(flatRate), money(vat)};
  }
};

// The tribute code and the authors' rights mark: what the summary groups by.
std::string sconto(const WithholdingEntry& e) { return e.tribute + (e.figures.authorsRights ? "D" : " "); }

// Four label cells followed by the nine sums make 13 cells; headings pass an empty Sums, so their
// money cells are zero.
Value summaryLine(const char* kind, const std::string& label, Value date, const std::string& number, const Sums& s) {
  std::vector<Value> cells{text(kind), text(label), std::move(date), text(number)};
  for (Value& v : s.cells()) cells.push_back(std::move(v));
  return Value::array(std::move(cells));
}

}  // namespace

std::vector<WithholdingEntry> paidWithholdings(Runtime& rt, Date from, Date to) {
  const int year = from.year();
  return entriesIn(rt, from, to, [&](dbf::WorkArea& m) {
    // A payment row counts when the settled type's class starts with 'A', or when the invoice is
    // from a year before `from`.
    return m.text(MovField::kClass) == "P" && settlesClass(rt, m, year, 'A');
  });
}

std::vector<Value> periodicLines(Runtime& rt, const std::vector<WithholdingEntry>& rows) {
  std::vector<Value> lines;
  for (const WithholdingEntry& e : rows) {
    // The three cells start at zero and only the tribute's column gets the withholding; tribute
    // "1041" fills the first, "1040" the second, any other code the third.
    Cents column[3];
    column[static_cast<int>(tributeColumn(e.tribute))] = e.figures.withheld;
    lines.push_back(Value::array({Value::date(e.date), text(e.type + " " + e.number), Value::date(e.settledDate),
                                  text(e.settledType + " " + e.settledNumber), money(column[0]), money(column[1]),
                                  money(column[2]), money(e.figures.gross + e.figures.contribution),
                                  text(accountName(rt, e.kind, e.code).substr(0, 34))}));
  }
  return lines;
}

std::vector<Value> summaryLines(Runtime& rt, const SummaryRequest& r) {
  // Customers ('V') are read under party kind "C"; any other side is read under "F".
  const std::string kind(1, r.side == 'V' ? 'C' : 'F'), side(1, r.side);
  const int year = r.from.year();
  std::vector<WithholdingEntry> rows = entriesIn(rt, r.from, r.to, [&](dbf::WorkArea& m) {
    // Parties whose PERSON field is "P" are left out of the summary.
    if (m.text(MovField::kKind) != kind || partyField(rt, kind, m.text(MovField::kCode), "PERSON") == "P") return false;
    // With paidOnly set, only payment rows of class "P" count; otherwise the row's class must
    // equal the side letter.
    if (m.text(MovField::kClass) != (r.paidOnly ? std::string("P") : side)) return false;
    return settlesClass(rt, m, year, r.side);
  });
  std::map<std::string, std::vector<WithholdingEntry>> ordered;
  for (WithholdingEntry& e : rows) {
    // The map orders entries by name padded to 40, then code, tribute plus mark, and date; entries
    // with equal keys stay in date order inside one vector.
    const std::string key = padRight(accountName(rt, e.kind, e.code), 40) + e.code + sconto(e) + e.date.dtos();
    ordered[key].push_back(std::move(e));
  }
  std::vector<Value> lines;
  Sums grand, party, tribute;
  // The empty string can mean "none yet" because sconto always has at least the mark character.
  std::string lastParty, lastTribute;  // "" none yet
  auto closeTribute = [&] {
    if (lastTribute.empty()) return;
    lines.push_back(summaryLine("T", "Tot.Cod." + trimmed(lastTribute), text(""), "", tribute));
    tribute = Sums();
  };
  // The party's open tribute total is closed first, so a "T" line always comes before the "P" line
  // it belongs to.
  auto closeParty = [&] {
    if (lastParty.empty()) return;
    closeTribute();
    lines.push_back(summaryLine("P", "Totale", text(""), "", party));
    party = Sums();
  };
  for (const auto& [key, group] : ordered)
    for (const WithholdingEntry& e : group) {
      // A change of party also clears lastTribute, so every party's first row opens with an "S"
      // heading.
      if (e.code != lastParty) {
        closeParty();
        lastParty = e.code;
        lastTribute.clear();
        lines.push_back(summaryLine("H", accountName(rt, e.kind, e.code) + "   Cod." + e.code, text(""), "", Sums()));
      }
      if (sconto(e) != lastTribute) {
        closeTribute();
        lastTribute = sconto(e);
        lines.push_back(summaryLine("S", "Cod." + trimmed(lastTribute), text(""), "", Sums()));
      }
      Sums one;
      one.add(e);
      // With paidOnly set, the row shows the date and number of the invoice it settles rather than
      // its own.
      lines.push_back(r.paidOnly ? summaryLine("D", "", Value::date(e.settledDate), e.settledNumber, one)
                                 : summaryLine("D", "", Value::date(e.date), e.number, one));
      tribute.add(e);
      party.add(e);
      grand.add(e);
    }
  // Without this return, an empty selection would still produce a grand-total line, and the caller
  // tests for emptiness.
  if (lines.empty()) return lines;
  // Closes the last tribute code and the last party before the grand total.
  closeParty();
  lines.push_back(summaryLine("G", "TOTALE GENERALE:", text(""), "", grand));
  return lines;
}

std::vector<Value> irapLines(Runtime& rt, Date from, Date to) {
  std::vector<WithholdingEntry> rows =
      entriesIn(rt, Date::fromYmd(to.year(), 1, 1), to, [&](dbf::WorkArea& m) {
        const std::string sconto = padRight(m.text(MovField::kSub), 5);
        // The sub field is padded to 5 so that index 4 exists. Tribute 1040 and authors' rights
        // rows are left out.
        return m.text(MovField::kClass) == "P" && sconto.substr(0, 4) != "1040" && sconto[4] != 'D';
      });
  struct Party {
    std::string code, name;
    Cents progressive, period;
  };
  std::map<std::string, Party> parties;
  for (const WithholdingEntry& e : rows) {
    const std::string name = accountName(rt, e.kind, e.code);
    // Keyed by name and then code, so the lines come out in name order and two parties with the
    // same name stay apart.
    Party& p = parties[padRight(name, 40) + e.code];
    p.code = e.code;
    p.name = name;
    p.progressive += e.figures.gross;
    if (e.date >= from) p.period += e.figures.gross;
  }
  std::vector<Value> lines;
  for (const auto& [key, p] : parties)
    lines.push_back(Value::array({text(p.code), text(p.name), money(p.progressive), money(p.period),
                                  money(Cents::of(p.period.amount() * 0.085))}));
  return lines;
}

}  // namespace kob::ledgers
