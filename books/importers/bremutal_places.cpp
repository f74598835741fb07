// The municipality and postcode of a new party of the client's address book.
#include "books/importers/bremutal_places.h"

#include "platform/core/text.h"
#include "platform/core/value.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers::bremutal {

namespace {

// LOCALITA holds 30 characters.
Value locality(const std::string& town) { return Value::text(town.substr(0, 30)); }

}  // namespace

// Reads the record the table stands on; each field is trimmed, so the padding of the fixed-width
// fields never reaches the party.
Municipality MunicipalityTable::current() {
  return {trimmed(com_.text("CODICE")), trimmed(com_.text("COMUNE")), trimmed(com_.text("PROVINCIA")),
          trimmed(com_.text("CAP"))};
}

std::optional<Municipality> MunicipalityTable::byName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  data::TableVisit visit(com_);
  // Order 2 is by name; the name is padded to 35 characters so that the seek key has the width of
  // the indexed field, and found() demands an exact match.
  com_.setOrder(2);
  if (!com_.seek(Value::text(padRight(name, 35)), false, false) || !com_.found()) return std::nullopt;
  return current();
}

std::optional<Municipality> MunicipalityTable::onlyOneWith(const std::string& postalCode) {
  if (postalCode.empty()) return std::nullopt;
  data::TableVisit visit(com_);
  com_.setOrder(3);
  if (!com_.seek(Value::text(postalCode), false, false) || !com_.found()) return std::nullopt;
  const Municipality found = current();
  // Steps past the first match: if the next record still holds the same postal code, two
  // municipalities share it and none is chosen (e.g. two records with CAP 40100 give nothing).
  com_.skip(1);
  if (!com_.eof() && trimmed(com_.text("CAP")) == found.postalCode) return std::nullopt;
  return found;
}

data::FieldValues placeFields(MunicipalityLookup& lookup, const std::string& town, const std::string& postalCode) {
  std::optional<Municipality> m = lookup.byName(upperAscii(trimmed(town)));
  std::string written;
  // No municipality by name: the postal code is tried, and the town as written is kept for
  // LOCALITA.
  if (!m) {
    m = lookup.onlyOneWith(trimmed(postalCode));
    written = town;
  }
  // Neither lookup matched, so only the town as written is stored.
  if (!m) return {{"LOCALITA", locality(town)}};
  data::FieldValues out = {{"CODCOM", Value::text(m->code)},
                           {"CITTA", Value::text(m->name)},
                           {"PROV", Value::text(m->province)},
                           {"CAP", Value::text(m->postalCode)}};
  if (!written.empty()) out.emplace_back("LOCALITA", locality(written));
  return out;
}

}  // namespace kob::importers::bremutal
