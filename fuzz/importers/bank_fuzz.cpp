// Fuzzes the bank statement import: any bytes give a plan whose documents
// balance, whose texts hold no control byte and whose refusals say why.
#include <cstdint>

#include "fuzz/importers/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::importers;
  static kob::Runtime rt;
  const SourceFile f = fuzz::sourceOf(data, size);
  fuzz::checkPlan(planBankStatement(fuzz::contextOf(rt), f, BankChoice{"P ", "100104", "160201"}, fuzz::someLookups()));
  return 0;
}
