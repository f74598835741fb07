// SdiChecks: the exchange system's own checks that the schema does not
// make, run by the program on every invoice it stores or sends, so that a
// refusal is said at once instead of days later:
//   00426  PECDestinatario only beside CodiceDestinatario "0000000";
//   00415  Ritenuta "SI" (on a line or a fund block) only in a document
//          that carries DatiRitenuta;
//   FPA12  an invoice to a public administration leaves signed.
// Each problem is one Italian message that names the rule.
#pragma once

#include <string>
#include <vector>

namespace kob::fatturapa {

class SdiChecks {
 public:
  // The rules on the invoice's content (00426, 00415); empty when it passes.
  static std::vector<std::string> content(const std::string& xml);
  // The file as it would leave (plain XML or signed envelope): the content
  // rules and, for FPA12, the signature. `name` names the file in the messages.
  static std::vector<std::string> beforeSending(const std::string& stored, const std::string& name);
  // Whether the file is an FPA12 invoice without a signature.
  static bool unsignedPublicAdmin(const std::string& stored);
  // How to sign an invoice to a public administration.
  static std::string unsignedMessage(const std::string& name);
};

}  // namespace kob::fatturapa
