// RegisterLines: what the registers show and print of the current record
// of `fel`: the journal document it belongs to (the header row "A" of the
// journal `mov`, found by type and number in tag mov3) and its party (the
// header's row kind and code in `ana`), the list lines of the sales and
// purchase registers and the status letters. Tables that are not open give
// blanks.
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class RegisterLines {
 public:
  explicit RegisterLines(Runtime& rt) : rt_(rt) {}

  // Document date and party name (trimmed name, a blank and the
  // continuation) of the current fel record's journal document.
  Date documentDate() const;
  std::string partyName() const;
  // The register list lines.
  std::string salesLine() const;
  std::string purchaseLine() const;
  // "I" when a delivery receipt is stored, "E" an outcome one, "F" signed.
  std::string status() const;
  bool isSigned() const;
  // The lines' last column: "F" for a signature verified, "F firma non
  // verificata" for one whose signer is not trusted, else blank.
  std::string signedColumn() const;
  // The current record's first receipt is a rejection ("NS").
  bool rejected() const;
  // FTELPRESENTE: the record just before the current one in tag fel2 has the
  // same kind, type and number and a lower PROTINV.
  bool resent() const;

 private:
  bool seekHeader() const;
  Runtime& rt_;
};

void registerRegisterLines(Runtime& rt);

}  // namespace kob::exchange
