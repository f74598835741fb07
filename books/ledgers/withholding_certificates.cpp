// The lines of the withholding certificates: one group per supplier and kind
// of income, ordered by name and kept apart by supplier code.
#include <algorithm>
#include <map>

#include "books/ledgers/statement.h"
#include "books/ledgers/withholding_export.h"
#include "books/ledgers/withholding_reports.h"
#include "books/ledgers/row_print.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {
namespace {


struct Figures {
  // The ten totals in the order of the line's figure columns.
  Cents gross, social4, taxable, withheld, social, vat, contribution, documented, flatRate, net;
  void add(const WithholdingEntry& e) {
    gross += e.figures.gross;
    // social4 takes the figures' contribution, while contribution takes the entry's reimbursement.
    social4 += e.figures.contribution;
    // The taxable figure is the one certificateTaxable derives from the figures, not a stored
    // field.
    taxable += certificateTaxable(e.figures);
    withheld += e.figures.withheld;
    social += e.social;
    vat += e.vat;
    contribution += e.reimbursement;
    documented += e.documented;
    flatRate += e.flatRate;
    net += e.netPaid();
  }
};

// {group key, kind "D" row or "T" totals, supplier's name, address line,
// fiscal code or VAT number, income words, invoice number, invoice date,
// then the ten figures}.
Value line(const std::string& key, const char* kind, const CertificateRow& s, const std::string& number, Value date,
           const Figures& f) {
  // Both name parts are joined and trimmed, so a blank second part leaves no trailing space.
  const std::string who = trimmed(s.name + " " + s.name2);
  return Value::array({Value::text(key), Value::text(kind), Value::text(who),
                       Value::text(s.fiscalCode.empty() ? s.vatNumber : s.fiscalCode),
                       Value::text(s.authorsRights ? "diritti d'autore" : "compensi di lavoro autonomo."),
                       Value::text(number), std::move(date), money(f.gross), money(f.social4), money(f.taxable),
                       money(f.withheld), money(f.social), money(f.vat), money(f.contribution), money(f.documented),
                       money(f.flatRate), money(f.net)});
}

}  // namespace

std::vector<Value> certificateLines(Runtime& rt, int year, const std::string& code) {
  struct Group {
    CertificateRow supplier;
    std::vector<WithholdingEntry> rows;
  };
  std::map<std::string, Group> groups;
  for (WithholdingEntry& e : paidWithholdings(rt, Date::fromYmd(year, 1, 1), Date::fromYmd(year, 12, 31))) {
    // An empty code takes every supplier; otherwise the entry's code must equal `code` padded to
    // 6.
    if (!code.empty() && e.code != padRight(code, 6)) continue;
    CertificateRow s = certificateSupplier(rt, e.code, e.figures.authorsRights);
    // Unlike the export's key, this one includes the tribute.
    const std::string key = certificateKey(s.name, s.name2, s.code, s.authorsRights, e.tribute, Date());
    // Only the first 87 characters of the key form the group, so entries whose keys differ only
    // beyond them share one group.
    Group& g = groups[key.substr(0, 87)];
    // The supplier's data is overwritten by each entry of the group; the last one read stays.
    g.supplier = std::move(s);
    g.rows.push_back(std::move(e));
  }
  std::vector<Value> lines;
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  // The map walks the groups in ascending key order.
  for (auto& [key, g] : groups) {
    // stable_sort orders the entries by tribute and keeps the reading order among entries of the
    // same tribute.
    std::stable_sort(g.rows.begin(), g.rows.end(),
                     [](const WithholdingEntry& a, const WithholdingEntry& b) { return a.tribute < b.tribute; });
    Figures total;
    for (const WithholdingEntry& e : g.rows) {
      Figures one;
      one.add(e);
      total.add(e);
      std::optional<SupplierDocument> doc;
      // The settled document's key is causal + number + yyyymmdd date, the key of the order by
      // head; without the journal no lookup is made.
      if (mov) doc = supplierDocument(*mov, e.settledType + e.settledNumber + e.settledDate.dtos());
      // When there is no head row, the entry's own settled number and date are used.
      const std::string number = doc ? trimmed(doc->number) : trimmed(e.settledNumber);
      lines.push_back(line(key, "D", g.supplier, number, Value::date(doc ? doc->date : e.settledDate), one));
    }
    // Each group ends with a "T" line of its totals, labelled "TOTALI" and without a date.
    lines.push_back(line(key, "T", g.supplier, "TOTALI", Value::text(""), total));
  }
  return lines;
}

}  // namespace kob::ledgers
