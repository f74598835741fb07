// The journal rows of an issued invoice.
#include "books/felimport/sales_rows.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "books/einvoice/xml_paths.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::felimport {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// An amount that does not fit ten characters becomes ten asterisks, so the description always
// holds four fields of ten characters.
std::string amount10(Cents c) { return c.fieldText(10).value_or(std::string(10, '*')); }

}  // namespace

std::string SalesRows::text(const char* path, xml::Node from) const {
  // A missing path gives "", and the text found is trimmed.
  return trimmed(einvoice::textAt(doc_, path, from).value_or(""));
}

double SalesRows::number(const char* path, xml::Node from) const {
  const std::string t = text(path, from);
  // Empty text gives 0. Any absent amount or rate therefore counts as zero in every computation
  // below.
  return t.empty() ? 0.0 : parseNumber(t);
}

std::vector<xml::Node> SalesRows::children(xml::Node parent, const char* name) const {
  std::vector<xml::Node> out;
  // Only direct children with exactly this name are kept; deeper descendants are not visited.
  for (xml::Node n = parent.first_child(); n; n = n.next_sibling())
    if (std::string_view(n.name()) == name) out.push_back(n);
  return out;
}

bool SalesRows::creditNote() const { return text("DatiGenerali/DatiGeneraliDocumento/TipoDocumento", body_) == "TD04"; }

// The rate is rounded first. 22 with due "S" gives "22Y", 4 with due "D" gives " 4S", and 22 with
// any other due gives " 22". The modulo keeps the field within its width for rates of 100 or more.
std::string SalesRows::rateCode(double rate, const std::string& due) {
  const long whole = std::lround(rate);
  char buf[16];
  if (due == "S" || due == "D")
    std::snprintf(buf, sizeof(buf), "%2ld%c", whole % 100, due == "S" ? 'Y' : 'S');
  else
    std::snprintf(buf, sizeof(buf), "%3ld", whole % 1000);
  return buf;
}

Cents SalesRows::total() const {
  Cents sum;
  for (xml::Node r : children(doc_.first("DatiBeniServizi", body_), "DatiRiepilogo"))
    sum += Cents::of(number("ImponibileImporto", r)) + Cents::of(number("Imposta", r));
  // Adds taxable plus tax over every summary, e.g. 100 + 22 = 122. The sign written in the file is
  // dropped and the document kind sets it, so a credit note gives -122 however its amounts are
  // written.
  return creditNote() ? -Cents::of(std::fabs(sum.amount())) : Cents::of(std::fabs(sum.amount()));
}

JournalRecord SalesRows::withholding(const JournalRecord& base, const std::string& customer) const {
  xml::Node general = doc_.first("DatiGeneraliDocumento", body_);
  xml::Node rit = doc_.first("DatiRitenuta", general);
  xml::Node fund = doc_.first("DatiCassaPrevidenziale", general);
  // Every amount below is taken as an absolute value and then given this sign.
  const double sign = creditNote() ? -1 : 1;
  const double withheld = std::fabs(number("ImportoRitenuta", rit));
  const double rate = number("AliquotaRitenuta", rit);
  // The gross is derived from the withholding, e.g. 20 withheld at rate 20 gives 100. A rate of 0
  // leaves the gross at 0.
  double gross = rate != 0 ? withheld * 100 / rate : 0;
  // Without a fund block, kind "S" and code "  0" stay.
  std::string fundKind = "S", fundCode = "  0";
  Cents contribution;
  if (fund) {
    const std::string t = text("TipoCassa", fund);
    // TC07 maps to E, TC22 to I, TC14 and TC16 to D, and any other type to S.
    fundKind = t == "TC07" ? "E" : t == "TC22" ? "I" : (t == "TC14" || t == "TC16") ? "D" : "S";
    contribution = Cents::of(sign * std::fabs(number("ImportoContributoCassa", fund)));
    const double fundRate = number("AlCassa", fund);
    double fundBase = number("ImponibileCassa", fund);
    // The test is on the text, so an explicit 0 base stays 0. A missing base is derived from the
    // contribution, e.g. 4 at 4 percent gives 100.
    if (text("ImponibileCassa", fund).empty()) fundBase = fundRate != 0 ? std::fabs(contribution.amount()) * 100 / fundRate : 0;
    const double vatRate = number("AliquotaIVA", fund);
    // A nonzero VAT rate gives the rate code. Otherwise the fund's Natura goes through the
    // caller's code table.
    fundCode = vatRate != 0 ? rateCode(vatRate, "") : natureCode_(text("Natura", fund));
    // The withholding's own amount already covers the fund when the fund is
    // subject to it: its base counts only where no rate gives the gross.
    if (text("Ritenuta", fund) == "SI" && gross == 0) gross = fundBase;
  }
  JournalRecord b = base;
  b.letter = RowLetter::Withholding;
  b.kind = PartyKind::Customer;
  b.code = customer;
  b.sub = "1040" + fundKind;
  b.debit = Cents::of(sign * gross);
  b.credit = Cents::of(sign * withheld);
  b.vatCode = fundCode;
  // The first field holds the fund contribution; the other three are zero amounts.
  b.descr = amount10(contribution) + amount10(Cents()) + amount10(Cents()) + amount10(Cents());
  b.invoiceNumber = "100";
  return b;
}

std::vector<JournalRecord> SalesRows::invoice(const SalesSetup& s, Date date, const std::string& docNumber,
                                              const std::string& customer) const {
  JournalRecord base;
  base.date = date;
  base.type = s.type;
  base.cls = 'V';
  base.number = docNumber;
  base.user = s.user;
  // The withholding row exists exactly when DatiRitenuta is present under DatiGeneraliDocumento.
  const bool withheld = bool(doc_.first("DatiRitenuta", doc_.first("DatiGeneraliDocumento", body_)));
  const std::vector<xml::Node> summaries = children(doc_.first("DatiBeniServizi", body_), "DatiRiepilogo");
  std::vector<JournalRecord> rows;
  // Room is reserved for the head, the withholding row and the VAT total besides the summaries, so
  // no push reallocates while `head` or `v` refers into the vector.
  rows.reserve(summaries.size() + 3);
  JournalRecord& head = rows.emplace_back(base);
  head.letter = RowLetter::Head;
  head.kind = PartyKind::Customer;
  head.code = customer;
  // The head debit is total(), which equals the summaries' taxable credits plus the VAT total row,
  // so the document balances.
  head.debit = total();
  if (withheld) head.vatCode = "*";
  if (withheld) rows.push_back(withholding(base, customer));
  const double sign = creditNote() ? -1 : 1;
  Cents tax;
  for (xml::Node r : summaries) {
    JournalRecord j = base;
    j.letter = RowLetter::SalesVat;
    j.kind = PartyKind::Account;
    j.code = s.revenue;
    const double rate = number("AliquotaIVA", r);
    const std::string due = text("EsigibilitaIVA", r);
    // A zero rate takes the Natura code; any other rate takes the rate code with its due kind.
    j.vatCode = rate == 0 ? natureCode_(text("Natura", r)) : rateCode(rate, due);
    j.credit = Cents::of(sign * std::fabs(number("ImponibileImporto", r)));
    j.vat = Cents::of(sign * std::fabs(number("Imposta", r)));
    j.descr = "C" + customer;
    // Sums the signed VAT amounts, so for a credit note `tax` is negative.
    tax += j.vat;
    rows.push_back(std::move(j));
  }
  // The VAT row is added only when the summed tax is nonzero; an invoice whose summaries are all
  // exempt gets none.
  if (tax != Cents()) {
    JournalRecord& v = rows.emplace_back(base);
    v.kind = PartyKind::Account;
    v.code = s.vatAccount;
    v.credit = tax;
    v.descr = "C" + customer;
  }
  return rows;
}

std::vector<data::FieldValues> SalesRows::warehouse(const SalesSetup& s, Date date, const std::string& docNumber,
                                                   const std::string& customer) const {
  // The journal rows are built first, so the head amount and the VAT total here come from the same
  // computation as the journal's.
  const std::vector<JournalRecord> journal = invoice(s, date, docNumber, customer);
  const double sign = creditNote() ? -1 : 1;
  const data::FieldValues cross = {{"DATAX", Value::date(date)}, {"CAUSX", Value::text(s.type)}, {"NDOCX", Value::text(docNumber)}};
  // Every warehouse row carries the same date, type, class and number, plus DATAX, CAUSX and NDOCX
  // pointing back at the invoice.
  auto row = [&](const char* letter, const char* kind) {
    data::FieldValues v = {{"DATA", Value::date(date)}, {"CAUS", Value::text(s.type)}, {"CDOC", Value::text("V")},
                           {"NDOC", Value::text(docNumber)}, {"RIGA", Value::text(letter)}, {"CONTIP", Value::text(kind)},
                           {"USER", Value::text(s.user)}};
    v.insert(v.end(), cross.begin(), cross.end());
    return v;
  };
  std::vector<data::FieldValues> rows;
  data::FieldValues head = row("A", "C");
  head.insert(head.end(), {{"CODICE", Value::text(customer)}, {"NMAGAZ", Value::text("01")},
                           {"DARE", Value::number(journal.front().debit.amount(), 12, 2)}});
  rows.push_back(head);
  for (xml::Node line : children(doc_.first("DatiBeniServizi", body_), "DettaglioLinee")) {
    data::FieldValues d = row("J", "D");
    // Descriptions are cut to 40 characters. A second description row appears only when
    // RiferimentoTesto is not empty.
    d.push_back({"DESCR", Value::text(text("Descrizione", line).substr(0, 40))});
    rows.push_back(d);
    if (const std::string ref = text("AltriDatiGestionali/RiferimentoTesto", line); !ref.empty()) {
      data::FieldValues r = row("J", "D");
      r.push_back({"DESCR", Value::text(ref.substr(0, 40))});
      rows.push_back(r);
    }
    // The amount is signed like the journal rows. The line's VAT is its amount's percent at the
    // line's own rate, computed here rather than read from the file.
    const Cents amount = Cents::of(sign * std::fabs(number("PrezzoTotale", line)));
    const double rate = number("AliquotaIVA", line);
    data::FieldValues g = row("J", "G");
    g.insert(g.end(), {{"CODICE", Value::text(s.revenue)},
                       {"CLIFOR", Value::text("C" + customer)},
                       {"NMAGAZ", Value::text("01")},
                       {"QUANT", Value::number(number("Quantita", line), 11, 2)},
                       {"LORDO", Value::number(amount.amount(), 12, 2)},
                       {"AVERE", Value::number(amount.amount(), 12, 2)},
                       {"ALIQUO", Value::text(rateCode(rate, ""))},
                       {"IVA", Value::number(amount.percent(rate).amount(), 9, 2)}});
    rows.push_back(g);
  }
  // The VAT total row is copied only when the last journal row has the Row letter, and that row's
  // credit becomes AVERE.
  if (journal.back().letter == RowLetter::Row) {
    data::FieldValues v = row("R", "G");
    v.insert(v.end(), {{"CODICE", Value::text(s.vatAccount)},
                       {"AVERE", Value::number(journal.back().credit.amount(), 12, 2)},
                       {"DESCR", Value::text("C" + customer)}});
    rows.push_back(v);
  }
  return rows;
}

std::vector<JournalRecord> SalesRows::payment(const SalesSetup& s, Date date, const std::string& number,
                                              const std::string& paymentNumber, const std::string& customer) const {
  JournalRecord head;
  head.date = date;
  head.type = s.paymentType;
  head.cls = 'P';
  head.number = paymentNumber;
  head.user = s.user;
  head.letter = RowLetter::Head;
  head.kind = PartyKind::Account;
  head.code = s.paymentAccount;
  head.debit = total();
  // Payment rows are dated as the invoice. For example, type "V " with number "000002" gives
  // "Pagata ft. V 000002".
  head.descr = "Pagata ft. " + s.type + number;
  // The row starts as a copy of the head so it shares date, type, number and user; the debit is
  // cleared and the total moves to the credit.
  JournalRecord row = head;
  row.letter = RowLetter::Row;
  row.kind = PartyKind::Customer;
  row.code = customer;
  row.debit = Cents();
  row.credit = total();
  // The reference gives the invoice's type, number and date.
  row.refType = s.type;
  row.refNumber = number;
  row.refDate = date;
  return {head, row};
}

}  // namespace kob::felimport
