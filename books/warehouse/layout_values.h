// The values the document layouts compute while they print, kept in the
// private variables the document print declares: the VAT summary `AIVA`
// ({taxable, VAT code, VAT} per code, summed to the cent), the quantities
// per article `ATOTQ` ({article, quantity}), and the image paths of the
// company's data folder (an article's picture, the letterhead images), and
// the company's IBAN line of the letterhead.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::warehouse {

// PROGIVAFT: adds the current `mag` row (kind M or G) to `AIVA`; its VAT.
double addToVatSummary(Runtime& rt);
// TOTQUANTFERT: adds the row's quantity to `ATOTQ` under its article.
void addToQuantities(Runtime& rt);
// SETTAHACCP: with `HACCP` above 0, the picture of the current article
// (data folder + "/" + its supplier code + ".jpg"); "" otherwise, and for a
// supplier code that would leave the data folder.
std::string articlePicture(Runtime& rt);
// The file `name` of the company's data folder when it exists; a missing
// one gives "" and is added once to `missing` (names joined by ", "), for
// the print to say at its end.
std::string companyImage(Runtime& rt, const std::string& name, std::string& missing);
// KOB_IBANAZIENDA: "IBAN " + the company's IBAN (company setting "A101",
// FILLER 1-27), "" when the company has none.
std::string companyIbanLine(Runtime& rt);

}  // namespace kob::warehouse
