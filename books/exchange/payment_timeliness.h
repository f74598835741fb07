// The payment-timeliness index of the received invoices (INDTEMPPAG): each
// instalment (DettaglioPagamento) of each received invoice of the register
// whose payments (journal rows referring to its document) exist and refer
// to a date of the period, weighed by the days from its due date to its
// payment: one row of the work table `itp` per instalment, the payments
// paired with the instalments in order, an instalment left unpaid counted
// up to today. The layout "itmppag" prints the rows, their totals and the
// index, total base / total amount, blank when the total amount is 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

struct TimelinessRow {
  std::string invoice;   // FATT: document type and number
  std::string supplier;  // FORN
  Date invoiceDate, due, paid;
  Cents amount;
  int days = 0;          // paid (or today) less due; negative: early
  Cents base;            // amount x days
};

class PaymentTimeliness {
 public:
  // The rows of one received invoice; none without DatiPagamento.
  static std::vector<TimelinessRow> rowsOf(const einvoice::XmlDocument& doc, const std::string& invoice,
                                           const std::vector<Date>& payments, Date today);
  // Total base / total amount; nothing (a blank index) when the total is 0.
  static std::optional<double> index(Cents totalBase, Cents totalAmount);
  // The rows of every received invoice of the register paid in the period
  // (the register and the journal open).
  static std::vector<TimelinessRow> collect(Runtime& rt, Date from, Date to, Date today);
};

void registerPaymentTimeliness(Runtime& rt);

}  // namespace kob::exchange
