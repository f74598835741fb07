// SignMode: an invoice just stored signed by the user's signing mode (code
// table "F" + user code, DESCR 9: "T" every invoice, "P" those to public
// administrations) with the installation's signing command (fpa_signer.h),
// the signed file stored in the register. The PIN is asked each time
// through the caller's PinAsk and goes to the command's standard input only
// (a PIN kept in DESCR 1-8 by older settings is never read: it would be a
// secret stored in clear). Nothing is shown.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

// The PIN of the signing device; nothing when the user does not give it.
using PinAsk = std::function<std::optional<std::string>()>;

inline constexpr const char* kSigningLeft = "Firma annullata: la fattura elettronica \xE8 archiviata senza firma.";

class SignMode {
 public:
  // Whether the current user's mode signs this invoice.
  static bool wanted(Runtime& rt, bool publicAdmin);
  // Signs `file` and stores the signed file; `signedNow` tells whether it
  // was. Without a PIN: done with the note kSigningLeft; a signing or a
  // store that fails: failed with its text, under "ATTENZIONE".
  static common::Outcome sign(Runtime& rt, const std::string& file, const PinAsk& pin, bool& signedNow);
};

}  // namespace kob::fatturapa
