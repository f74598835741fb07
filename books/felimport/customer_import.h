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
//             that the card must be corrected (splitWarning);
//   plan()    what create() would save, not saved: the record and the
//             check of its codes for the caller's own write, its code past
//             the codes of the customers planned before it.
// A customer planned and not yet written is found by find() as it would be
// once written (PlannedCustomers).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "books/common/outcome.h"
#include "books/einvoice/xml_document.h"
#include "books/masterdata/party_save.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

// Why no customer can be created: every code is taken.
inline constexpr const char* kCustomerCodesExhausted = "Esauriti i codici cliente disponibili in archivio.";

struct NewCustomer : common::Outcome {
  std::string code;
  std::string splitWarning;  // "" when the name needs no correction
};

// The customers planned by a run and not yet written: their codes, and
// the same by VAT number and by fiscal code as the parties table would
// give them.
struct PlannedCustomers {
  std::map<std::string, std::string> byVat, byFiscalCode;
  std::set<std::string> codes;
  void add(const masterdata::PartyData& party);
  void clear() { *this = PlannedCustomers(); }
};

class CustomerImport {
 public:
  CustomerImport(Runtime& rt, const einvoice::XmlDocument& doc);

  // `planned`: customers planned and not written, sought beside the table;
  // `isPlanned` set when the one found is one of them.
  std::optional<std::string> find(const PlannedCustomers* planned = nullptr, bool* isPlanned = nullptr) const;
  std::pair<std::string, std::string> identity() const;
  masterdata::PartyData data() const;
  NewCustomer create() const;
  // Nothing when no code is free past the planned ones (the caller writes
  // those first and asks again); else as create() refuses, or the code and
  // warning create() would give, `record` and `party` what it would save.
  std::optional<NewCustomer> plan(const PlannedCustomers& planned, masterdata::PartyData& party,
                                  masterdata::PartyRecord& record) const;

 private:
  // The buyer's text at `path` under its DatiAnagrafici.
  std::string text(const char* path) const;
  // The warning of a natural person's card saved without name or surname.
  static std::string splitWarning(const masterdata::PartyData& p);
  Runtime& rt_;
  const einvoice::XmlDocument& doc_;
  xml::Node buyer_;  // the first CessionarioCommittente's first DatiAnagrafici, looked up once

};

}  // namespace kob::felimport
