// CustomerImport: the customer of an issued invoice in the parties table.
//   find()    the customer (kind "C") whose VAT number is the buyer's VAT
//             identifier or whose fiscal code is the buyer's fiscal code;
//   identity() those two, as find() looks them up;
//   data()    the new customer's record from the file: a 16-character
//             fiscal code is a natural person (first name in ULTRAG, last
//             name or company name in RAGSOC; kind "P" without a VAT
//             number, else "F"); otherwise the name's first 40 characters
//             in RAGSOC and the rest in ULTRAG, kind "A" for a recipient
//             code of 6 characters (a public office), "E" without a VAT
//             number and with an 11-character fiscal code, else "G";
//             the recipient code, contacts and place as for suppliers;
//   create()  data() saved under the next free customer code; a natural
//             person whose name or surname is missing gives the warning
//             that the card must be corrected (splitWarning).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "books/common/outcome.h"
#include "books/einvoice/xml_document.h"
#include "books/masterdata/party_save.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

struct NewCustomer : common::Outcome {
  std::string code;
  std::string splitWarning;  // "" when the name needs no correction
};

class CustomerImport {
 public:
  CustomerImport(Runtime& rt, const einvoice::XmlDocument& doc) : rt_(rt), doc_(doc) {}

  std::optional<std::string> find() const;
  std::pair<std::string, std::string> identity() const;
  masterdata::PartyData data() const;
  NewCustomer create() const;

 private:
  std::string text(const char* path) const;
  Runtime& rt_;
  const einvoice::XmlDocument& doc_;
};

}  // namespace kob::felimport
