// SalesRows: the journal rows of one issued invoice (one body of a file) and
// of its automatic payment. Rows of the invoice:
//   A  head: the customer, DARE the total (the sum of the VAT summaries, so
//      that the document balances), ALIQUO "*" when a withholding row follows;
//   B  withholding (only with DatiRitenuta): SCONTO "1040" and the fund's
//      kind, DARE the gross subject to withholding (amount x 100 / rate; at
//      rate 0 the fund base when the fund is subject to it), AVERE the
//      withholding,
//      ALIQUO the fund's VAT code, DESCR the fund contribution and three
//      zero amounts (10 characters each), NUMFAT "100";
//   J  one per DatiRiepilogo: the revenue account, the VAT code (the rate in
//      3 characters, at rate 0 the code of its Natura, deferred "S" or split
//      payment "Y" after the rate in 2), AVERE the taxable amount, IVA the
//      tax, DESCR "C" and the customer;
//   R  the VAT total on automatic account 005 when not zero.
// A credit note (TD04) has every amount negative. A rate of 0 never
// divides: the amount it would give stays 0.
// Payment (type "P "): head A on the payment account, DARE the total, and
// row R on the customer, AVERE the total, with the invoice's reference.
// Warehouse rows (table `mag`, warehouse "01"): the head like the
// journal's; per DettaglioLinee a description row (and one more with its
// RiferimentoTesto) and a goods row on the revenue account with quantity,
// amount, rate and its VAT; the VAT total row; each carrying the invoice's
// date, type and number in DATAX, CAUSX, NDOCX.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/einvoice/xml_document.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/data/document.h"

namespace kob::felimport {

struct SalesSetup {
  std::string type = "V ";       // MTDOC
  std::string revenue;           // CCODTEMP
  std::string vatAccount;        // automatic account 005
  std::string user;
  std::string paymentType = "P ";
  std::string paymentAccount;    // CCONTO; "" for no payment
  bool warehouse = false;        // MAGA: the warehouse rows too
};

// The VAT code of a Natura ("" when the code table has none).
using NatureCode = std::function<std::string(const std::string& nature)>;

class SalesRows {
 public:
  SalesRows(const einvoice::XmlDocument& doc, xml::Node body, NatureCode natureCode)
      : doc_(doc), body_(body), natureCode_(std::move(natureCode)) {}

  bool creditNote() const;
  Cents total() const;
  std::vector<common::JournalRecord> invoice(const SalesSetup& s, Date date, const std::string& number,
                                             const std::string& customer) const;
  std::vector<common::JournalRecord> payment(const SalesSetup& s, Date date, const std::string& number,
                                             const std::string& paymentNumber, const std::string& customer) const;

  std::vector<data::FieldValues> warehouse(const SalesSetup& s, Date date, const std::string& number,
                                           const std::string& customer) const;

  // " 22", "22Y", " 4S": the code of a rate and its VAT due kind.
  static std::string rateCode(double rate, const std::string& due);

 private:
  std::string text(const char* path, xml::Node from) const;
  double number(const char* path, xml::Node from) const;
  std::vector<xml::Node> children(xml::Node parent, const char* name) const;
  common::JournalRecord withholding(const common::JournalRecord& base, const std::string& customer) const;

  const einvoice::XmlDocument& doc_;
  xml::Node body_;
  NatureCode natureCode_;
};

}  // namespace kob::felimport
