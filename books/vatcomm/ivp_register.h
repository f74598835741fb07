// IvpRegister: what the register of the settlement communications does to
// its records, on `liq` open (exclusively, as the register opens it), each
// change written all-or-nothing:
//   merge   the three months of a quarter into one file of up to three
//           modules (numbered in month order), from the record of the
//           quarter's last month; the months found are renamed
//           "ACCORPATA NEL PROT. " + the new key;
//   remove  a communication; a merged one first gives its months their own
//           names back;
//   change  rebuilds a one-module communication from its changed figures
//           with the company's current data (key, date and name kept);
//   acquire the agency's receipt (RICINV) or the signed file (FILEP7M) of a
//           file chosen by the user, named for this company and a key the
//           register holds.
// Every refusal is an Italian text; nothing is changed then.
#pragma once

#include <cstdint>
#include <string>

#include "books/common/outcome.h"
#include "books/vat/ivp_file.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

inline constexpr const char* kMergedPrefix = "ACCORPATA NEL PROT. ";

class IvpRegister {
 public:
  explicit IvpRegister(Runtime& rt) : rt_(rt) {}

  common::Outcome merge(uint32_t recno);
  common::Outcome remove(uint32_t recno);
  common::Outcome change(uint32_t recno, const vat::IvpModule& module);
  // Whether the record's communication may be changed; the refusal otherwise.
  common::Outcome changeable(uint32_t recno);

  enum class Kind { Receipt, Signed };
  // The file at `path` stored on the record its name names; `overwrite`
  // asked when one is stored already.
  common::Outcome acquire(Kind kind, const std::string& path, const common::Confirm& overwrite);

 private:
  Runtime& rt_;
};

}  // namespace kob::vatcomm
