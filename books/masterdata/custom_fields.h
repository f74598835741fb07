// Custom fields of customers "C", suppliers "F", accounts "G" and articles
// "M", table `pan` (key TIPANA + CODICE + NOME). A definition has an empty
// CODICE: NOME (up to 8 letters and digits), ETIC (label), TIPO ("C" text,
// "N" number, "D" date) and LUNG (length of a text). A value carries the
// record's CODICE and the field's NOME, TIPO and LUNG; VALORE holds the
// text, a number as 15 characters with 2 decimals, a date as yyyymmdd.
// Both grids edit a temporary copy, `tmppan`, written back under a file
// lock of `pan` when confirmed with F10.
//
//   PERSANA(kind)      menu "Personalizza": the supervisor edits the kind's
//                      definitions in grid "tabpan" (prepare step PREPPAN)
//   GETPERS(kind+code) F8/F9 "Personali": the record's values in grid
//                      "getpan" (prepare step GETPAN); every current
//                      definition of the kind is listed, with the stored
//                      value of the same name when there is one
//   _PREVAL()          before a value: the cell's picture by the row's type
//                      and the value shown from the stored text
//   KOB_PANSTORE()     a value's check: the typed text stored as its type
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

struct CustomField {
  std::string name;
  std::string label;
  std::string type;
  int length = 0;
  std::string value;  // stored text
};

// The kind's definitions, in name order.
std::vector<CustomField> customDefinitions(Runtime& rt, const std::string& kind);
// The rows GETPAN shows for a record: each definition, with its value.
std::vector<CustomField> customValues(Runtime& rt, const std::string& kind, const std::string& code);

// A typed value as stored, or nothing when it is not valid for the type.
std::optional<std::string> storedValue(const std::string& type, int length, const std::string& typed);
// The stored text as the cell shows it.
std::string shownValue(const std::string& type, int length, const std::string& stored);

bool persAna(Runtime& rt, const std::string& kind);
bool prepPan(Runtime& rt, bool start, int key);
bool getPers(Runtime& rt, const std::string& kindAndCode);
bool getPan(Runtime& rt, bool start, int key);
bool preVal(Runtime& rt);
bool panStore(Runtime& rt);
bool panName(Runtime& rt);
// KOB_PANSHOW(): the value of the grid's current row as its cell shows it.
std::string panShow(Runtime& rt);

}  // namespace kob::masterdata
