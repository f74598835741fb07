// Where a new party of the client's address book lives: the municipality of
// the table `com` named like its town, else the one municipality holding
// its postal code (the town as written kept as the locality), else the
// town as written alone.
#pragma once

#include <optional>
#include <string>

#include "platform/dbf/work_area.h"
#include "vorlan/data/document.h"

namespace kob::importers::bremutal {

struct Municipality {
  std::string code, name, province, postalCode;
};

class MunicipalityLookup {
 public:
  virtual ~MunicipalityLookup() = default;
  // The municipality of that name (upper case, trimmed).
  virtual std::optional<Municipality> byName(const std::string& name) = 0;
  // The municipality holding the postal code, when no other holds it.
  virtual std::optional<Municipality> onlyOneWith(const std::string& postalCode) = 0;
};

// Over the open table `com` (orders 2 by name and 3 by postal code).
class MunicipalityTable : public MunicipalityLookup {
 public:
  explicit MunicipalityTable(dbf::WorkArea& com) : com_(com) {}
  std::optional<Municipality> byName(const std::string& name) override;
  std::optional<Municipality> onlyOneWith(const std::string& postalCode) override;

 private:
  Municipality current();
  dbf::WorkArea& com_;
};

// The fields CODCOM, CITTA, PROV, CAP and LOCALITA of the new party.
data::FieldValues placeFields(MunicipalityLookup& lookup, const std::string& town, const std::string& postalCode);

}  // namespace kob::importers::bremutal
