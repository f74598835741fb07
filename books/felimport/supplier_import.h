// SupplierImport: the supplier of a received invoice in the parties table.
//   find()    the supplier (kind "F") whose VAT number, or whose fiscal code,
//             is the invoice's VAT identifier (under
//             CedentePrestatore/DatiAnagrafici/IdFiscaleIVA, or
//             CedentePrestatore/IdFiscaleIVA for a simplified invoice);
//   data()    the new supplier's record from the file: a 16-character
//             fiscal code is a natural person (first name in ULTRAG, last
//             name or the company name in RAGSOC); otherwise the name's
//             first 40 characters in RAGSOC and the rest in ULTRAG, kind "E"
//             without a VAT number and with an 11-character fiscal code,
//             else "G"; contacts, address (with the street number), postal
//             code, town and province upper case, country, and for Italy the
//             municipality found by name, else by postal code;
//   create()  data() saved under the next free code (after the highest;
//             above 999999 the first free one from 000001).
// Payment data never stop the creation: an IBAN of the file that is
// malformed, too long for the record or already held by another party is
// left out and said in `skipped`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/einvoice/xml_document.h"
#include "books/masterdata/party_save.h"
#include "platform/lang/runtime.h"
#include "platform/xml/xml_tree.h"

namespace kob::felimport {

// Failed, with why in Italian, when the supplier was not created.
struct NewSupplier : common::Outcome {
  std::string code;                  // "" when not created
  std::vector<std::string> skipped;  // data of the file left out
};

// The next free code of a kind of party ("C", "F"): after the highest,
// above 999999 the first free one from 000001; "" when every code is taken.
std::string nextPartyCode(Runtime& rt, const std::string& kind);

class InvoiceFacts;
// Contacts, address (with the street number), postal code, town and
// province upper case, country (else the one of the VAT identifier, else
// "IT") and for Italy the municipality of a party of the file (Sede and
// Contatti below `party`).
void contactsAndPlace(Runtime& rt, const InvoiceFacts& f, xml::Node party, const std::string& idCountry,
                      masterdata::PartyData& p);

class SupplierImport {
 public:
  SupplierImport(Runtime& rt, const einvoice::XmlDocument& doc) : rt_(rt), doc_(doc) {}

  std::optional<std::string> find() const;
  masterdata::PartyData data(std::vector<std::string>& skipped) const;
  NewSupplier create() const;
  // The next free supplier code; "" when every code is taken.
  std::string nextCode() const;

  static bool ibanWellFormed(const std::string& iban);

 private:
  std::string ibanOwner(const std::string& iban) const;  // "kind+code" of a party holding it, or ""

  Runtime& rt_;
  const einvoice::XmlDocument& doc_;
};

}  // namespace kob::felimport
