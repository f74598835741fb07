// PartySave: a party or an article written from C++ (the demo company, an
// importer) under the rules its form applies on F10: a new code of 6 digits
// of its kind, the name required; for an Italian party the VAT number and the
// fiscal code as OKPIVA and _OKCF test them (once per kind); town, province,
// postal code and country taken from the municipality as DISPCOM takes
// them; the party's account the automatic account of its kind when none is
// given. The record goes through the all-or-nothing writer, the checks of
// the codes run under its lock. prepare() gives the record and that check
// without writing, for a caller that writes them in a write of its own
// (its other rows beside the record, the check among its own).
//
//   const common::Outcome out = PartySave::save(rt, party);  // out.ok() when written
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

struct PartyData {
  std::string kind;          // "C" customer, "F" supplier, "V" carrier, "A" other
  std::string code;          // up to 6 digits
  std::string name;          // required
  std::string secondLine;
  std::string address;
  std::string municipality;  // a code of `com`, or "" (then an Italian party without one)
  std::string postcode;      // kept when of the municipality's area
  std::string person = "G";  // G company, F natural person, P private, A other
  std::string vatNumber;
  std::string fiscalCode;
  std::string account;       // "": the automatic account of customers or suppliers
  std::string payment = "001";
  std::string email;
  std::string pec;
  std::string recipientCode;  // the e-invoice exchange's code of the party (7, or 6 for public bodies)
  std::string phone;
  std::string fax;
  std::string iban;
  std::string taxRegime = "RF01";
  // Without a municipality: the place as given (a foreign party's country).
  std::string town;
  std::string province;
  std::string country = "IT";
};

struct ArticleData {
  std::string code;      // up to 6 digits
  std::string name;      // required
  std::string unit;      // unit of measure
  double price = 0;      // list price
  std::string vatCode;   // "" or a VAT code of the code table, as stored (" 22")
  std::string supplier;  // "" or the code of a supplier
  std::string salesAccount;  // "" or the account of the chart its sales are booked on
};

// A party's record as save() appends it to `ana`, and the check of its
// codes save() runs under the write's lock ("" when they are free).
struct PartyRecord {
  data::FieldValues values;
  data::DocumentWriter::Check check;
};

class PartySave {
 public:
  // The party's record and check when save() would write them; otherwise
  // refused with why not, as save() refuses it. Writes nothing.
  static common::Outcome prepare(Runtime& rt, const PartyData& party, PartyRecord& out);
  // Done when written; otherwise refused with why not, in Italian, and
  // nothing was written. Shows nothing.
  static common::Outcome save(Runtime& rt, const PartyData& party);
  static common::Outcome save(Runtime& rt, const ArticleData& article);
};

}  // namespace kob::masterdata
