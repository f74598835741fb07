// IssuedActions: what the generation does around an invoice already issued
// or just stored:
// - ask: the box "Fattura elettronica già emessa" with " Rigenera ",
//   " Visualizza ", " Apri allegati " and " Esci ";
// - apply: "Visualizza" writes the stored invoice (FELXML) to "fattura.xml"
//   in the company's e-invoice folder and opens it in the browser
//   (VRL_XMLOPENINBROWSER), then asks the intermediary's check; "Apri
//   allegati" opens its attachment (XMLESTRAIALLEGATO); "Esci" nothing;
// - askPin: the PIN of the signing device typed in the form "pinfel" each
//   time, for the signing by the user's mode (fpa_sign_mode.h); it is
//   cleared from the form's variable at once;
// - validate: with the intermediary's account (company setting A058) the
//   file goes to its check, SF_VALIDATE, when that is there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::fatturapa {

enum class IssuedChoice { Regenerate, View, Attachments, Leave };

inline constexpr const char* kIssuedTitle = "Fattura elettronica gi\xE0 emessa";

class IssuedActions {
 public:
  static IssuedChoice ask(Runtime& rt);
  static void apply(Runtime& rt, IssuedChoice choice, uint32_t record, const std::string& account);
  // The PIN typed; nothing when the form is left with Esc or missing (a
  // message says so).
  static std::optional<std::string> askPin(Runtime& rt);
  static void validate(Runtime& rt, const std::string& file, const std::string& account);
};

}  // namespace kob::fatturapa
