// The municipality field of the party forms, over the shared table `com`
// (a foreign state is a record of province "EE", its 2-letter country code
// in the first two characters of CODNAZ).
//
//   KOB_CTRLCOM()  the municipality field's check: empty, a municipality
//        code (up to 6 digits) or the beginning of a name (one match taken,
//        several listed); the code goes into the field, then DISPCOM
//   DISPCOM()      fills the fields after the municipality: the next one
//        the postal code (replaced only when its first three digits differ
//        from the municipality's; blank for a foreign state), two places on
//        the town's name, three places on the province; the country field
//        (`ana->nazion`), when the form has one, "IT" or the state's code
#pragma once

#include <optional>
#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

struct Municipality {
  std::string code;
  std::string name;
  std::string province;
  std::string postcode;
  std::string country;  // "IT" or the foreign state's 2 letters
};

std::optional<Municipality> findMunicipality(Runtime& rt, const std::string& code);

// The municipality of a place written in full (a received document): the
// one named exactly `name` (upper case, trimmed); else the first of postal
// code `postcode`; nothing when neither is found.
std::optional<Municipality> municipalityOfPlace(Runtime& rt, const std::string& name, const std::string& postcode);

// The postal code to keep or take: `typed` stays when its first three
// digits are the municipality's.
std::string postcodeFor(const Municipality& m, const std::string& typed);

bool ctrlCom(Runtime& rt);
bool dispCom(Runtime& rt);

}  // namespace kob::masterdata
