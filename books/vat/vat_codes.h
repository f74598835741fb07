// VatCodes: what the registers need of a VAT code (`ALIQUO`) while they
// print: its flag letter (WHATFLAGIVA), its rate (`tabe` "I" + code, FILLER
// 1-5) and its description, read once per register run and kept in the
// Runtime; every run starts with clear().
#pragma once

#include <string>
#include <unordered_map>

#include "platform/lang/runtime.h"

namespace kob::vat {

struct VatCodeInfo {
  char flag = ' ';
  double rate = 0;
  int value = 0;  // the number the code stands for (vatCodeValue)
  std::string description;  // trimmed
};

class VatCodes {
 public:
  explicit VatCodes(Runtime& rt) : rt_(rt) {}
  const VatCodeInfo& of(const std::string& code);
  void clear() { codes_.clear(); }

 private:
  Runtime& rt_;
  std::unordered_map<std::string, VatCodeInfo> codes_;
};

// The VAT code of an accumulator key (" 22", "I22", "22I"...) and its
// description from the code table, as "code:description" in 20 characters.
std::string describeVatKey(Runtime& rt, const std::string& key);

}  // namespace kob::vat
