// FpaSigner: signing an e-invoice file with the installation's signing
// command, setting FIRMACMD of the site settings: the program and its
// arguments separated by blanks, where "{file}" stands for the file to sign
// and "{dir}" for its folder. The command is started with an argument
// vector in that folder; the signed file is the input's path with ".p7m"
// appended. The PIN goes to the command's standard input only (empty: the
// signer asks for it on its own); it is never put on the command line, in a
// log or in a file.
//
//   FELSIGN(cFile, cPin)   signs the file and stores the signed file in the
//                          register record of that file name; .T. when done
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

class FpaSigner {
 public:
  static constexpr const char* kSetting = "FIRMACMD";

  static std::vector<std::string> command(std::string_view setting, const std::string& file, const std::string& dir);
  // The signed file's bytes; nothing with `problem` in Italian.
  static std::optional<std::string> sign(Runtime& rt, const std::string& file, std::string_view pin,
                                         std::string& problem);
  // Puts the signed bytes into the register record of the file's name.
  static common::Outcome store(Runtime& rt, const std::string& file, const std::string& signedBytes);
};

void registerFpaSigner(Runtime& rt);

}  // namespace kob::fatturapa
