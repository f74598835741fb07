// The lines of the invoice-total prints by layout.
#include "books/ledgers/invoice_lines.h"

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/row_fields.h"
#include "books/ledgers/row_print.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// The fields of the record of `alias` whose first order's key is `key`
// ("" each when not found).
std::vector<std::string> fieldsOf(Runtime& rt, const char* alias, const std::string& key,
                                  std::initializer_list<const char*> fields) {
  std::vector<std::string> out(fields.size());
  data::TableVisit t(rt, alias);
  // An empty key returns the blank fields without seeking. The vector is already sized, so callers
  // can index every field.
  if (!t || key.empty()) return out;
  t->setOrder(1);
  if (!t->seek(Value::text(key), false, false)) return out;
  size_t i = 0;
  for (const char* f : fields) out[i++] = trimmed(t->text(f));
  return out;
}

std::string financingCode(Runtime& rt, const std::string& account) {
  // Only a "G" account of at least 7 characters has a financing code. It is looked up in `pdc` by
  // the code after the kind letter; for example "G123456" gives the key "123456".
  if (account.size() < 7 || account[0] != 'G') return "";
  return fieldsOf(rt, "pdc", account.substr(1), {"CODFIN"})[0];
}

}  // namespace

std::string projectName(Runtime& rt, const std::string& type) {
  const std::string t = trimmed(type);
  // The key is "L00" plus the last character of the trimmed type. For example, "FA" gives "L00A",
  // and an empty type gives "L00 ".
  return trimmed(common::codeRecordField(rt, "L00" + (t.empty() ? std::string(" ") : t.substr(t.size() - 1)), "DESCR")
                     .value_or(""));
}

std::vector<Value> expenseLines(Runtime& rt, const std::vector<InvoiceDocument>& docs) {
  std::vector<Value> lines;
  for (const InvoiceDocument& d : docs) {
    // A cost account shorter than 7 characters has no kind-plus-code, so no name is looked up for
    // it.
    const std::string account =
        d.costAccount.size() < 7 ? "" : accountName(rt, d.costAccount.substr(0, 1), d.costAccount.substr(1));
    std::string what = account;
    // Account name, cost description and party name are joined with single spaces, skipping empty
    // parts, so no leading or doubled space appears.
    for (const std::string& part : {d.costText, d.name})
      if (!part.empty()) what += (what.empty() ? "" : " ") + part;
    lines.push_back(Value::array({Value::date(d.date), text("RICEVUTA"), text(financingCode(rt, d.costAccount)),
                                  text(padRight(what, 92)), money(d.amount)}));
  }
  return lines;
}

std::vector<Value> partyLines(Runtime& rt, const std::vector<InvoiceDocument>& docs) {
  std::vector<Value> lines;
  for (const InvoiceDocument& d : docs) {
    // The party's fiscal code and VAT number come from `ana`. Both are blank when the party is not
    // found there.
    const std::vector<std::string> ids = fieldsOf(rt, "ana", d.party, {"CODFIS", "PARIVA"});
    lines.push_back(Value::array({Value::date(d.date), text(d.type), text(d.number), text(d.name), text(ids[0]),
                                  text(ids[1]), money(d.taxable), money(d.vat), money(d.amount),
                                  money(d.progressive)}));
  }
  return lines;
}

std::vector<Value> vatRowLines(Runtime& rt, const InvoiceTotalsRequest& r) {
  std::vector<Value> lines;
  Cents progressive;
  // The progressive adds up only the rows that pass the test, in date order. It is therefore the
  // running total of taxable plus VAT over the printed lines.
  walkPeriod(rt, r, [&](dbf::WorkArea& mov) {
    if (common::rowLetterAt(mov) != common::RowLetter::PurchaseVat || !documentAsked(rt, r, mov)) return;
    // The row's DESCR holds the party as kind letter plus code in its first 7 characters. It is
    // split below the same way as a journal account.
    const std::string party = mov.text(MovField::kDescr).substr(0, 7);
    const Cents taxable = mov.cents(MovField::kDebit) + mov.cents(MovField::kCredit);
    const Cents vat = mov.cents(MovField::kVat);
    progressive += taxable + vat;
    lines.push_back(
        Value::array({Value::date(dateField(mov, MovField::kDate)), text(mov.text(MovField::kType)),
                      text(mov.text(MovField::kNumber)), text(accountName(rt, party.substr(0, 1), party.substr(1))),
                      text(trimmed(mov.text(MovField::kVatCode))), money(taxable), money(vat), money(taxable + vat),
                      money(progressive)}));
  });
  return lines;
}

}  // namespace kob::ledgers
