// What the balance sheets read from `prs` and `pdc`.
#include "books/statements/sheet_source.h"

#include <cstdlib>

#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::statements {
namespace {

Date ymdDate(double n) {
  // The number is read as yyyymmdd: the year is v / 10000, the month v / 100 % 100 and the day v %
  // 100.
  const long v = std::lround(n);
  return Date::fromYmd(static_cast<int>(v / 10000), static_cast<int>(v / 100 % 100), static_cast<int>(v % 100));
}

}  // namespace

std::string SheetPeriod::text() const {
  return "Dal " + first.format("dd/mm/yyyy") + " al " + last.format("dd/mm/yyyy");
}

std::vector<ExcessRecord> excessRecords(dbf::WorkArea& prs) {
  std::vector<ExcessRecord> out;
  prs.setOrder(1);
  prs.seek(Value::text("G"), true, false);
  // Order 1 must begin with CONTIP: the soft seek lands on the first "G" record and the loop stops
  // at the first record of another type.
  for (; !prs.eof() && prs.text("CONTIP") == "G"; prs.skip(1))
    out.push_back({prs.text("CODICE"), prs.text("SCONTO"), prs.cents("EDARE").count(),
                   prs.cents("EAVERE").count()});
  return out;
}

std::optional<SheetPeriod> stampPeriod(dbf::WorkArea& prs) {
  prs.setOrder(1);
  // The stamp must be the first record in order 1, with blank CONTIP and CODICE; its DARE and
  // AVERE hold the first and last day.
  if (!prs.goTop() || prs.eof() || !trimmed(prs.text("CONTIP")).empty() || !trimmed(prs.text("CODICE")).empty())
    return std::nullopt;
  SheetPeriod p{ymdDate(prs.number("DARE")), ymdDate(prs.number("AVERE"))};
  // A period with either day empty counts as no stamp.
  if (p.first.empty() || p.last.empty()) return std::nullopt;
  return p;
}

StampBuild stampBuild(dbf::WorkArea& prs) {
  StampBuild b;
  // Without a valid stamp the defaults stay: blank mode, empty day and time 0.
  if (!stampPeriod(prs)) return b;
  const long mode = std::lround(prs.number("EDARE"));
  // EDARE 1 to 4 maps to "N", "S", "T", "W"; any other value leaves the mode blank.
  if (mode >= 1 && mode <= 4) b.mode = "NSTW"[mode - 1];
  // ADARE of zero or less leaves builtOn empty.
  if (prs.number("ADARE") > 0) b.builtOn = ymdDate(prs.number("ADARE"));
  b.builtAt = static_cast<int>(std::lround(prs.number("AAVERE")));
  return b;
}

std::string chartField(dbf::WorkArea& pdc, const std::string& code, std::string_view field) {
  pdc.setOrder(1);
  // An exact seek in order 1; a missing code gives empty text, and the order and record pointer of
  // `pdc` are changed either way.
  if (!pdc.seek(Value::text(code), false, false) || !pdc.found()) return "";
  return pdc.text(field);
}

SheetChart chartOf(dbf::WorkArea& pdc) {
  SheetChart c;
  // The lambdas capture `pdc` by reference: the chart must not outlive the work area, and each
  // lookup moves its record pointer.
  c.type = [&pdc](const std::string& code) { return trimmed(chartField(pdc, code, "TIPO")); };
  c.name = [&pdc](const std::string& code) { return trimmed(chartField(pdc, code, "DENOMI")); };
  return c;
}

}  // namespace kob::statements
