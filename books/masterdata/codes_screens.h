// The maintenance screens of the code lists (menu "Archivi" > "Tabelle"),
// each needing right 2: the code table opened with `semnet` and the code
// form run through the master driver until Esc; its detail form edits or
// inserts the code.
//
//   TABIVA()       "codiva" / "vidiva"   VAT codes
//   CAUSALI()      "codcau" / "vidcau"   document types
//   TABPAG()       "codpag" / "vidpag"   payment terms
//   TABCONTIANA()  "codcan" / "vidcan"   analytic-accounting codes
// (the company bank accounts, "codiban" / "vidiban", are reached with F4
// from an IBAN field; the automatic accounts have their own screen.)
#pragma once

namespace kob {
class Runtime;
}

namespace kob::masterdata {

bool runCodeList(Runtime& rt, const char* codeForm);

}  // namespace kob::masterdata
