// HeaderFields: the fields of the invoice header forms ("ricmove",
// "ricmoaq" and their re-edit forms "bismove", "bismoaq") handed to the
// editor's shared variables while the form still runs, so that the rows,
// the grid and the save read what was typed:
//   capture()          every header field the running form has (party,
//                      destination, description, total, withholding kind,
//                      payment code, due date, supplier date and number,
//                      warehouse flag);
//   captureWarehouse() PREPRIGMAG: the values the warehouse invoice grid
//                      reads (MTOTFT, the agent MAGENTE, for sales MCODPAG
//                      and MSCONTO, for purchases CNUMFAT), each only when
//                      the form has that field.
// A field the running form does not have leaves its variable as it is.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

class HeaderFields {
 public:
  static void capture(Runtime& rt);
  static void captureWarehouse(Runtime& rt);
};

}  // namespace kob::invoices
