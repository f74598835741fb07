// The parties of a tax file: the taxpayer (the current company, by its
// fiscal code or VAT number), the software producer (setting CFPRODUTTORE)
// and the sender of table `studio`; the sender record "A" of the
// communications and the positional head of their detail records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

inline constexpr const char* kProducerSetting = "CFPRODUTTORE";

// The taxpayer identifier of the current company (16): the fiscal code of
// setting A002 FILLER 1-16, or when it is empty the VAT number of A002
// DESCR 1-11 padded with blanks.
std::string taxpayerId(Runtime& rt);
// The producer's VAT number (11) and five blanks; 16 blanks when unset.
std::string producerCode(Runtime& rt);

struct Sender {
  std::string type;        // studio TIPO
  std::string fiscalCode;  // studio CODFIS
};
// The single record of `studio` (opened when it is not); nothing when the
// table cannot be read or is empty.
std::optional<Sender> readSender(Runtime& rt);

// GENERARECA: the sender record of the communication `supply` ("IVC10",
// "NSP00"); "" with `problem` when a field does not fit.
std::string communicationA(std::string_view supply, const Sender& sender, std::string& problem);

// RECORDPOSIZ: type (1), taxpayer (16), progressive (8 digits), 48 blanks,
// producer (16): 89 characters.
std::string recordPosiz(char type, long progressive, std::string_view taxpayer, std::string_view producer);
// The same 89 characters appended to `out`, with no text made on the way.
void appendRecordPosiz(std::string& out, char type, long progressive, std::string_view taxpayer,
                       std::string_view producer);

}  // namespace kob::taxfiles
