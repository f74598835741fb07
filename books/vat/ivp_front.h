// The front page of a settlement communication from the company settings
// (code table `tabe`, open) and the accounting office (`studio`, opened
// when it is not):
//   declarant's identifier: "A002" DESCR (the VAT number) for a company
//     that is not a natural person ("A100" FILLER 1 = "N"), else "A002"
//     FILLER (the fiscal code); the VAT number: "A002" DESCR 1-11;
//   representative: "A055" DESCR 1-16; for a company office 1, for a
//     natural person the office code at "A053" DESCR 25-26 unless it is
//     "01" or blank (`personOffice` false: none at all);
//   intermediary: CODFIS of the accounting office; commitment date today.
#pragma once

#include "books/vat/ivp_file.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

IvpFront ivpFront(Runtime& rt, bool personOffice = true);

// The communication's file name: "IT" + the declarant's identifier +
// "_LI_" + key, in capitals.
std::string ivpFileName(const IvpFront& front, const std::string& key);

}  // namespace kob::vat
