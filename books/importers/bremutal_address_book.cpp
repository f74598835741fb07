// The address book of the client's other program, read from its file.
#include "books/importers/bremutal_address_book.h"

#include "books/importers/import_plan.h"
#include "books/importers/outside_fields.h"
#include "platform/core/text.h"

namespace kob::importers::bremutal {


bool isPartyLine(std::string_view line) {
  // line[11] is character 12 counted from one; the size test makes sure it exists.
  return line.size() >= 12 && line.substr(0, 3) == "CF*" && (line[11] == 'C' || line[11] == 'F');
}

AddressLine readAddressLine(std::string_view line) {
  const std::vector<std::string> f = splitFields(line, '*');
  AddressLine a;
  a.kind = common::partyKindOf(columns(line, 12, 12));  // safe on a short line too
  a.otherCode = trimmed(columns(line, 6, 11));
  const std::string name = trimmed(field(f, 4));
  // A name longer than 40 characters is split, the first 40 going to the name and the rest to the
  // second name, each trimmed.
  a.name = trimmed(std::string_view(name).substr(0, 40));
  a.secondName = name.size() > 40 ? trimmed(std::string_view(name).substr(40)) : std::string();
  a.address = trimmed(field(f, 5));
  a.town = trimmed(field(f, 6));
  a.postalCode = trimmed(field(f, 8));
  a.phone = trimmed(field(f, 9));
  a.fax = trimmed(field(f, 10));
  a.vatNumber = trimmed(field(f, 13));
  a.fiscalCode = trimmed(field(f, 14));
  return a;
}

std::string searchKey(const std::string& vatNumber, const std::string& fiscalCode) {
  const std::string vat = trimmed(vatNumber);
  // Only the VAT number is padded, to 16, so "0123" gives "0123" and twelve blanks, while a fiscal
  // code is only trimmed.
  return vat.empty() ? trimmed(fiscalCode) : padRight(vat, 16);
}

// The first match in `known` wins. A line without a search key and without the other program's
// code matches nothing.
std::optional<KnownParty> findParty(const std::vector<KnownParty>& known, const AddressLine& line) {
  const std::string key = searchKey(line.vatNumber, line.fiscalCode);
  for (const KnownParty& p : known) {
    if (p.kind != line.kind) continue;
    const std::string theirs = searchKey(p.vatNumber, p.fiscalCode);
    if (!key.empty() ? theirs == key
                     : theirs.empty() && !line.otherCode.empty() && trimmed(p.note) == line.otherCode)
      return p;
  }
  return std::nullopt;
}

}  // namespace kob::importers::bremutal
