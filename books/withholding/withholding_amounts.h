// WithholdingAmounts: the amounts of an invoice with a withholding tax, as
// the withholding form computes them, and the three rounding rules they use:
// - VAT and ENASARCO contribution: to 2 decimals (the platform's rounding);
// - income-tax withholding: rounded up, 0.004999999999 added before rounding
//   to 2 decimals;
// - INPS withholding (kind "L"): rounded up, 0.0049999999 added before
//   rounding to 2 decimals.
// "Rounded up" adds the small amount whatever the sign, so a negative amount
// moves towards zero: -12.344 gives -12.34.
#pragma once

#include <string>

namespace kob::withholding {

struct WithholdingValues {
  std::string kind = "S";      // N S E D I L
  std::string taxCode = "1040";
  double fee = 0;              // Lordo: gross fee
  double contribution = 0;     // Inps4: contribution subject to withholding
  double otherContribution = 0;  // Rimb2: contribution not subject to withholding
  double flatRefund = 0;       // RimbForf: flat-rate expense refund
  double documentedRefund = 0; // RimbDocum: documented expense refund
  double vatRate = 0;          // mAliq
  double vat = 0;              // mIva
  double rate = 0;             // mAlRit: withholding rate
  double taxablePercent = 100; // PercIrpef
  double withheld = 0;         // RitAcc
  double otherWithheld = 0;    // RitInps: INPS, ENASARCO, pension funds
};

// What the form shows beside its amounts.
struct WithholdingTotals {
  double total = 0;       // C: everything invoiced
  double vatBase = 0;     // B: the amounts that bear VAT
  double base = 0;        // W x PercIrpef / 100: the part subject to withholding
  double net = 0;         // what the payer pays the invoicing party
};

class WithholdingAmounts {
 public:
  static double toCents(double amount);
  static double roundedUpWithholding(double amount);
  static double roundedUpInps(double amount);

  // A = fee + contribution.
  static double feeAndContribution(const WithholdingValues& v);
  // B = A + other contribution + flat refund.
  static double vatBase(const WithholdingValues& v);
  // W = A + flat refund: the base of the withholding before the percentage.
  static double withholdingBase(const WithholdingValues& v);

  static double vatOf(const WithholdingValues& v);
  static double withheldOf(const WithholdingValues& v);
  static double inpsOf(const WithholdingValues& v);
  static double enasarcoOf(const WithholdingValues& v, double enasarcoRate);
  // The percentage subject to income tax a kind proposes: 75 for "D".
  static double proposedPercent(const std::string& kind);

  static WithholdingTotals totals(const WithholdingValues& v);
  // The invoice total: fee + refunds + other contribution + VAT + contribution.
  static double invoiceTotal(const WithholdingValues& v);
  // The withholding rate read back from a stored invoice: the withholding
  // over its whole base, flat refund included, to 2 decimals; 0 without base.
  static double rateReadBack(const WithholdingValues& v);
};

}  // namespace kob::withholding
