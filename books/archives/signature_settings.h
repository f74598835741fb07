// FIRMAEL and SIGNSAVE: the current user's electronic-signature settings,
// one record of `tabe` (TIPO "F", CODICE the user code): DESCR 1-8 once held
// the smart card's PIN and is now always blank (the signing asks for the PIN
// each time), DESCR 9 which invoices are signed, DESCR 10 the signing
// program, DESCR 11-30 characters 36-55 of its path, FILLER its first 35.
#pragma once

#include <string>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct SignatureSettings {
  char invoices = 'N';  // "T", "P" or "N"
  char program = 'F';   // "F" or "A"
  std::string path;
};

std::string signatureDescr(const SignatureSettings& s);   // 30 characters
std::string signatureFiller(const SignatureSettings& s);  // 35 characters
SignatureSettings parseSignature(const std::string& descr, const std::string& filler);

// Reads or writes the user's record in the open `tabe`.
SignatureSettings readSignature(Runtime& rt, const std::string& userCode);
common::Outcome writeSignature(Runtime& rt, const std::string& userCode, const SignatureSettings& s);

void registerSignatureSettings(Runtime& rt);

}  // namespace kob::archives
