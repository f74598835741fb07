// The totals of the article rows of `mag` of a period per document type:
// per article and type (quantity, debit, credit) or per party and type
// (debit, credit), written to the temporary table `tcau` (opened
// exclusively) in key order. Shows nothing.
#pragma once

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::stock {

enum class TotalsBy { Article, Party };

// How many keys were written; -1 when the table could not be written.
int writeTypeTotals(dbf::WorkArea& mag, dbf::WorkArea& tcau, Date from, Date to, TotalsBy by);

}  // namespace kob::stock
