// DailyClosure: one daily closure file of a telematic cash register, read
// as it is (no document type, nothing fetched), and the month's summary of
// the closures a run accepts.
//   merchant VAT number ("Trasmissione/PIVAEsercente"), progressive,
//   device ("Trasmissione/Dispositivo/IdDispositivo"), the day and time of
//   "DataOraRilevazione"; for each "DatiRT/Riepilogo" its VAT code (the
//   rate right-aligned in 3 characters, " 22", as the code table holds it;
//   a "Natura" mapped by the caller, with tax 0), tax and amount.
// A closure of another merchant, year or month is skipped and counted; a
// closure adding up to nothing is counted apart.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::vat {

struct ClosureLine {
  std::string code;
  Cents tax, amount;
};

struct DailyClosure {
  std::string vatNumber, progressive, device, time;
  Date day;
  std::vector<ClosureLine> lines;
  Cents total() const;
  // The sub-account of the cash rows: the device's last 6 characters.
  std::string deviceCode() const;

  // Nothing when the text is not a readable closure.
  static std::optional<DailyClosure> parse(const std::string& xml,
                                           const std::function<std::string(const std::string& nature)>& natureCode);
  // A rate ("22.00", "4") as the code table writes it: right-aligned in 3.
  static std::string rateCode(const std::string& rate);
};

enum class ClosureFate { Accepted, OtherMerchant, OtherMonth, Zero, Unreadable };

// Where a closure goes for the company's VAT number and the run's month.
ClosureFate fateOf(const std::optional<DailyClosure>& c, const std::string& vatNumber, int year, int month);

// The month's sales summary: (device, VAT code) -> tax and amount, in
// that order.
using ClosureSummary = std::map<std::pair<std::string, std::string>, ClosureLine>;
void addToSummary(ClosureSummary& summary, const DailyClosure& c);

}  // namespace kob::vat
