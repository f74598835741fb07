// The company settings as stored in the code table `tabe`: records of kind
// "A" (TIPO "A", CODICE three digits) whose values sit at fixed 1-based
// positions of DESCR (30 characters) and FILLER (35 characters), plus the
// automatic account U030 that the settings form keeps beside them. One table
// of field -> record / part / position / width is shared by every reader and
// writer, so that the stored positions are defined once.
//
// A value may run over two slices (the e-mail addresses: DESCR 1-30 then
// FILLER 1-35). Kinds: text (as stored, padded to its width), whole or
// decimal number (right-aligned, Str() form), date ("dd/mm/yyyy", blank when
// empty).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace kob::company {

enum class SettingPart { Descr, Filler };
enum class SettingKind { Text, Number, Date };

struct SettingSlice {
  const char* record;  // "A003": kind letter and code
  SettingPart part;
  int pos;  // 1-based
  int width;
};

struct SettingField {
  const char* name;  // the private variable of the settings form; "" for a fixed value
  SettingKind kind;
  int decimals;
  SettingSlice first;
  std::optional<SettingSlice> rest;  // continuation of a value longer than one part
  const char* whenEmpty;             // written in place of an empty value ("" none)
  bool lower;                        // stored in lower case
  bool secret;                       // never put into a variable or on a screen
};

// DESCR and FILLER of one record.
struct RecordTexts {
  std::string descr;
  std::string filler;
};
using RecordMap = std::map<std::string, RecordTexts>;

class SettingsLayout {
 public:
  static constexpr int kDescrWidth = 30;
  static constexpr int kFillerWidth = 35;

  static const std::vector<SettingField>& fields();
  static const SettingField* find(std::string_view name);
  // The records the settings form makes sure exist before it opens.
  static const std::vector<std::string>& initialRecords();
  // The records the settings form writes, in table order (U030 last).
  static std::vector<std::string> writtenRecords();

  // What a record holds, in words for the user ("sede", "canale SDI").
  static std::string topic(std::string_view record);

  // The characters of one slice ("" past the end; shorter texts count as
  // padded with blanks).
  static std::string take(const RecordTexts& r, const SettingSlice& s);
  // Puts `value` padded or cut to the slice's width into its place.
  static void put(RecordTexts& r, const SettingSlice& s, std::string_view value);

  // The stored text of a field (both slices joined).
  static std::string storedText(const SettingField& f, const RecordMap& recs);
  // The value of a field as the form edits it.
  static Value read(const SettingField& f, const RecordMap& recs);
  // The stored text of a value (whenEmpty and lower applied), padded to the
  // field's whole width.
  static std::string storedOf(const SettingField& f, const Value& v);
  // Writes the value into its record(s) of `recs`.
  static void write(const SettingField& f, const Value& v, RecordMap& recs);
  static int width(const SettingField& f) { return f.first.width + (f.rest ? f.rest->width : 0); }
};

}  // namespace kob::company
