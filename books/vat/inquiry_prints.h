// The prints of the VAT inquiries: "troviva" (the VAT rows of one code with
// the VAT its rate gives), "ventiva" (a ventilation) and "ivaqvt" (the sales
// to final consumers per region). Their lines go to the layouts as the
// private array aRows (nRiga at 1, the layout's skipper moves it on), their
// totals as aTot. Each answers whether the report engine printed it.
#pragma once

#include <string>
#include <vector>

#include "books/vat/vat_inquiries.h"
#include "books/vat/vt_summary.h"
#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

struct InquiryPrint {
  Value device = Value::text("*");
  std::string file;  // without extension; "": the report engine's own
};

struct RateRow {
  Date date;
  std::string document;
  Cents taxable, vat;
  RateCheck check;
};

bool printRateSearch(Runtime& rt, const std::string& code, bool purchases, const std::vector<RateRow>& rows,
                     const InquiryPrint& out);
bool printVentilation(Runtime& rt, const std::string& title, const std::vector<VentilationLine>& lines,
                      const InquiryPrint& out);
bool printVtSummary(Runtime& rt, int year, const std::vector<RegionTotal>& regions, const InquiryPrint& out);

}  // namespace kob::vat
