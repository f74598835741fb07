// IssuedActions: what the generation does around an invoice already issued
// or just stored:
// - ask: the box "Fattura elettronica già emessa" with " Rigenera ",
//   " Visualizza ", " Apri allegati " and " Esci ";
// - apply: "Visualizza" writes the stored invoice (FELXML) to "fattura.xml"
//   in the company's e-invoice folder and opens it in the browser
//   (VRL_XMLOPENINBROWSER), then asks the intermediary's check; "Apri
//   allegati" opens its attachment (XMLESTRAIALLEGATO); "Esci" nothing;
// - signByUserMode: the user's signing mode (code table "F" + user code,
//   DESCR 9: "T" every invoice, "P" those to public administrations) signs
//   the stored file with the installation's signing command (fpa_signer.h);
//   the PIN is typed in the form "pinfel" each time and goes to the
//   command's standard input only (a PIN kept in DESCR 1-8 by older
//   settings is never read: it would be a secret stored in clear);
// - validate: with the intermediary's account (company setting A058) the
//   file goes to its check, SF_VALIDATE, when that is there.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::fatturapa {

enum class IssuedChoice { Regenerate, View, Attachments, Leave };

inline constexpr const char* kIssuedTitle = "Fattura elettronica gi\xE0 emessa";

class IssuedActions {
 public:
  static IssuedChoice ask(Runtime& rt);
  static void apply(Runtime& rt, IssuedChoice choice, uint32_t record, const std::string& account);
  // True when the file was signed and the signed file stored.
  static bool signByUserMode(Runtime& rt, const std::string& file, bool publicAdmin);
  static void validate(Runtime& rt, const std::string& file, const std::string& account);
};

}  // namespace kob::fatturapa
