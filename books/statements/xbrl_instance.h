// XbrlInstance: the XBRL instance of the financial statements for the
// business register, written with libxml2's text writer as one UTF-8 line:
// the stylesheet instruction, the root with its namespaces, the schema
// reference of the statement's variant, the four contexts (previous year's
// end and year, the period's last date and the period), the unit "eur",
// the company's facts, two facts per statement item (current and previous
// year, rounded to whole euros) and, with notes, the notes' items.
//
// Texts come in Windows-1252. Before conversion every text drops the
// characters XML 1.0 forbids (controls other than tab, line feed and
// carriage return) and the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D): they stand for no character.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::statements {

inline constexpr const char* kTaxonomyDate = "2018-11-04";

struct XbrlCompany {
  std::string name, seat, capital, province, fiscalCode, rea, legalForm;
  bool capitalPaid = false;
  std::string paidMark;  // A003 position 11 as typed
};

// One statement item: its element name, "i" or "d", and both years' values.
struct XbrlFact {
  std::string tag;
  char periodType = 'i';
  Cents current, previous;
};

// One item of the notes: a text, or a number for the period's duration.
struct XbrlNote {
  std::string tag, text;
  bool numeric = false;
  Cents value;
};

struct XbrlDocument {
  std::string variant = "ese";
  Date first, last;  // the period of the trial balance
  XbrlCompany company;
  std::vector<XbrlFact> facts;
  std::vector<XbrlNote> notes;
};

// "ese", "abb", "abbsemp" or "cons" for the statement type "1" to "4"; a
// blank, "0" or anything else counts as "1".
std::string xbrlVariant(char statementType);

// A context's id: "i_" or "d_" + the date as dd-mm-yyyy.
std::string contextId(bool duration, const Date& end);

// The share capital typed in Italian ("10.000,00", "10000") as whole euros
// ("10000"); nothing when it is not a number.
std::optional<std::string> capitalNumber(const std::string& typed);

// Whole euros of an amount, rounded half away from zero, as "-123".
std::string wholeEuros(Cents amount);

// A note's comment as written: the pairs NUL NUL, 0x8D NUL, 0x8D LF and
// 0x8D CR removed, CR LF turned into "<br/>".
std::string noteText(const std::string& comment);

// A text ready for the document: forbidden and undefined bytes dropped,
// converted to UTF-8.
std::string xmlText(const std::string& cp1252);

// One context element alone (XBRLDEPOSITOBIL), as the instance writes it.
std::string contextElement(const std::string& variant, const std::string& fiscalCode, bool duration, const Date& from,
                           const Date& to);

// The whole instance; the capital must be a number (capitalNumber).
std::string writeXbrl(const XbrlDocument& doc);

}  // namespace kob::statements
