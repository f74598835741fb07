// The address-book export of the other package, read line by line.
#include "books/importers/passcx_address_book.h"

#include <algorithm>

#include "books/importers/import_plan.h"
#include "books/importers/passcx_accounts.h"
#include "platform/core/text.h"
#include "platform/core/value.h"

namespace kob::importers::passcx {

namespace {

// Positions from..to, trimmed.
std::string trimmedAt(std::string_view line, size_t from, size_t to) { return trimmed(columns(line, from, to)); }

// The text cut to the width of its field.
Value cut(std::string text, size_t width) {
  // Longer texts are cut to the field's width; shorter ones are left unpadded.
  if (text.size() > width) text.resize(width);
  return Value::text(text);
}

void readParty(std::string_view line, AddressLine& out) {
  const std::string number = trimmedAt(line, 4, 8);
  // A number containing anything but digits refuses the line with its reason, and the party's
  // fields stay empty.
  if (!digitsOnly(number)) {
    out.problem = "numero di cliente o fornitore non valido \"" + number + "\"";
    return;
  }
  // Leading zeros go through the number: "00123" becomes 123 and then "000123".
  out.partyCode = zeroPadded(std::stoll(number), 6);
  // Every field comes from a fixed column range of the line except PERSON, NAZION and NOTE, which
  // are constants; AGGANC is left for the caller to add.
  out.partyFields = {
      {"CODICE", Value::text(out.partyCode)},
      {"TIPO", Value::text(common::fieldText(out.kind))},
      {"RAGSOC", cut(trimmedAt(line, 9, 48), 40)},
      {"ULTRAG", cut(trimmedAt(line, 49, 68), 40)},
      {"INDIRI", cut(trimmedAt(line, 101, 148), 30)},
      {"CAP", cut(trimmedAt(line, 149, 153), 5)},
      {"CITTA", cut(trimmedAt(line, 154, 189), 36)},
      {"PROV", cut(trimmedAt(line, 190, 193), 2)},
      {"PARIVA", cut(trimmedAt(line, 197, 207), 11)},
      {"CODFIS", cut(trimmedAt(line, 215, 230), 16)},
      {"TELEFO", cut(trimmedAt(line, 284, 307), 20)},
      {"FAX", cut(trimmedAt(line, 365, 388), 20)},
      {"EMAIL", cut(trimmedAt(line, 389, 424), 65)},
      {"PERSON", Value::text("F")},
      {"NAZION", Value::text("IT")},
      {"NOTE", Value::text("PASSEPARTOUT")},
  };
}

}  // namespace

AddressLine readAddressLine(std::string_view line) {
  AddressLine out;
  // Column 781 holds the kind: "C" or "F" makes a party line, and anything else, blank included,
  // is read as a general account.
  const std::string kind = trimmedAt(line, 781, 781);
  if (kind == "C" || kind == "F") {
    out.kind = common::partyKindOf(kind);
    readParty(line, out);
    return out;
  }
  out.packageAccount = trimmedAt(line, 1, 8);
  // chartCode receives the raw, untrimmed first eight characters, because it reads the group from
  // the first character and the master and sub-account from fixed positions.
  out.chartCode = chartCode(line.substr(0, std::min<size_t>(8, line.size())));
  out.description = trimmedAt(line, 9, 68);
  if (out.description.size() > 40) out.description.resize(40);
  // Only a blank account code is refused here; an account that cannot be converted is left to the
  // caller to note.
  if (out.packageAccount.empty()) out.problem = "codice del conto mancante";
  return out;
}

}  // namespace kob::importers::passcx
