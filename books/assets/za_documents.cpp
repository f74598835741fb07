// The depreciation's adjusting documents ZA 000001 and 000002.
#include "books/assets/za_documents.h"

#include <map>
#include <utility>

#include "books/assets/asset_data.h"
#include "books/journal/journal_gateway.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::assets {

namespace {

constexpr size_t kDescrWidth = 40;

struct DocumentStart {
  Date date;
  std::string number;
  std::string user;
};

// Only the first row of a document is the head. Descriptions are cut to 40 characters.
common::JournalRecord row(const DocumentStart& s, size_t index, const std::string& account, Cents debit,
                          Cents credit, const std::string& descr) {
  common::JournalRecord r;
  r.date = s.date;
  r.type = kZaType;
  r.cls = 'P';
  r.number = s.number;
  r.letter = index == 0 ? common::RowLetter::Head : common::RowLetter::Row;
  r.kind = common::PartyKind::Account;
  r.code = account;
  r.debit = debit;
  r.credit = credit;
  r.descr = descr.substr(0, kDescrWidth);
  r.user = s.user;
  return r;
}

void addPair(std::vector<common::JournalRecord>& rows, const DocumentStart& s, const std::string& debitAccount,
             const std::string& creditAccount, Cents amount, const std::string& descr) {
  // The debit row first, then the credit row of the same amount, so each pair balances.
  rows.push_back(row(s, rows.size(), debitAccount, amount, Cents(), descr));
  rows.push_back(row(s, rows.size(), creditAccount, Cents(), amount, descr));
}

// The year's quotas other than 0 per category code, in code order.
std::map<std::string, Cents> quotasByCategory(dbf::WorkArea& sfa, dbf::WorkArea& csp, int year, bool& any) {
  std::map<std::string, Cents> out;
  data::TableVisit sv(sfa), cv(csp);
  // Order 2 is read from the year onward, and the loop stops at the first record of another year.
  sfa.setOrder(2);
  csp.setOrder(1);
  const std::string y = std::to_string(year);
  any = false;
  for (sfa.seek(Value::text(y), true, false); !sfa.eof() && sfa.text("ANNO") == y; sfa.skip(1)) {
    // Any record of the year counts, even one with a zero quota.
    any = true;
    const Cents q = sfa.cents("QUOTA");
    if (q == Cents()) continue;
    // Quotas of assets missing from `csp` are left out.
    if (!csp.seek(Value::text(sfa.text("CODICE")), false, false) || !csp.found()) continue;
    // The map keeps category codes in order, so the depreciation rows come out sorted.
    out[csp.text("CATEGO")] += q;
  }
  return out;
}

std::string blankAccount(const Category& c, bool transfer) {
  // The transfer needs only the asset account. Depreciation needs both the expense and the fund
  // accounts.
  const bool missing = transfer ? trimmed(c.assetAccount).empty()
                                : trimmed(c.expenseAccount).empty() || trimmed(c.fundAccount).empty();
  return missing ? "Categoria " + trimmed(c.code) + " senza conti di ammortamento." : std::string();
}

}  // namespace

ZaEntries ZaDocuments::plan(Runtime& rt, const RunDate& when, const std::string& transit, const std::string& user) {
  ZaEntries e;
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) {
    e.problem = "Archivi dei cespiti non aperti.";
    return e;
  }
  const std::string year = std::to_string(when.year);
  const DocumentStart transfer{when.date, kTransferNumber, user};
  {
    data::TableVisit visit(*csp);
    csp->setOrder(1);
    for (csp->goTop(); !csp->eof(); csp->skip(1)) {
      // Only assets protocolled in the run's year are transferred.
      if (csp->date("DATAPROT").empty() || csp->date("DATAPROT").year() != when.year) continue;
      if (csp->text("CALCAMM") == "N" || csp->date("DATINI").empty()) continue;
      // An unknown category still yields rows; its blank accounts set the problem.
      const Category c = findCategory(rt, csp->text("CATEGO")).value_or(Category{csp->text("CATEGO"), "", 0, "", "", ""});
      // The last problem found is the one kept. The rows are still planned, but write refuses any
      // plan that has a problem.
      if (const std::string p = blankAccount(c, true); !p.empty()) e.problem = p;
      // Each asset's cost is debited to its category's asset account and credited to the transit
      // account.
      addPair(e.transfer, transfer, c.assetAccount, transit, csp->cents("STORICO"),
              "G.to beni ammortizzabili dell'" + year + " " + c.name);
    }
  }
  const DocumentStart depreciation{when.date, kDepreciationNumber, user};
  // yearQuotas is filled as a side effect of the loop.
  for (const auto& [code, total] : quotasByCategory(*sfa, *csp, when.year, e.yearQuotas)) {
    const Category c = findCategory(rt, code).value_or(Category{code, "", 0, "", "", ""});
    if (const std::string p = blankAccount(c, false); !p.empty()) e.problem = p;
    addPair(e.depreciation, depreciation, c.expenseAccount, c.fundAccount, total, "Ammortamento " + year + " " + c.name);
  }
  return e;
}

std::vector<uint32_t> ZaDocuments::storedRows(Runtime& rt) {
  std::vector<uint32_t> out;
  data::TableVisit mov(rt, "mov");
  if (!mov) return out;
  for (const char* number : {kDepreciationNumber, kTransferNumber}) {
    const std::string head = std::string(kZaType) + number;
    std::vector<Date> dates;
    // First the dates of the document are gathered by type and number, then order 1 (date, type,
    // number) is used to collect the record numbers.
    mov->setOrder(3);
    for (mov->seek(Value::text(head), true, false); !mov->eof() && mov->text("CAUS") + mov->text("NDOC") == head;
         mov->skip(1))
      dates.push_back(mov->date("DATA"));
    mov->setOrder(1);
    for (const Date d : dates) {
      const std::string key = d.dtos() + head;
      for (mov->seek(Value::text(key), true, false);
           !mov->eof() && mov->date("DATA").dtos() + mov->text("CAUS") + mov->text("NDOC") == key; mov->skip(1))
        out.push_back(mov->recno());
    }
  }
  return out;
}

common::Outcome ZaDocuments::write(Runtime& rt, const ZaEntries& entries, const std::vector<uint32_t>& old) {
  // Nothing is written when the plan has a problem.
  if (!entries.problem.empty()) return common::Outcome::refused(entries.problem + "\n\nScritture non generate.");
  journal::Posting posting;
  posting.frozen = journal::FrozenMonths::KeepProgressives;
  // The writer does not ask about locks and waits 2 seconds for them.
  posting.options.askOnLock = false;
  posting.options.lockSeconds = 2;
  if (!old.empty()) {
    journal::PostedDocument earlier;
    // The old rows are removed in the same write that adds the new documents, so both happen or
    // neither does.
    earlier.removed = old;
    posting.documents.push_back(std::move(earlier));
  }
  for (const std::vector<common::JournalRecord>* rows : {&entries.transfer, &entries.depreciation}) {
    if (rows->empty()) continue;
    journal::PostedDocument d;
    d.added = *rows;
    posting.documents.push_back(std::move(d));
  }
  // With nothing to remove and nothing to add, there is no write.
  if (posting.documents.empty()) return common::Outcome::done();
  common::Outcome out = journal::JournalGateway::post(rt, posting);
  if (!out.ok()) out.endWith("Scritture non generate.");
  return out;
}

}  // namespace kob::assets
