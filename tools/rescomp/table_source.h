// TableSource: compiles a table definition source into the definition record
// the table layer reads: file-name macro string, driver string, exclusive
// byte, field count (int16) and 14-byte field entries (name 10 bytes upper
// case blank padded, type letter lower case, length int16, decimals byte),
// index count (byte) and five strings per index (index file macro string,
// key, condition, tag name, flags "u" unique or "d").
//
//   # abi: bank branch codes, common folder
//   file      "=CommonDataPath("abi")"
//   driver    ""
//   exclusive 0
//   field ABI     C   5 0
//   field DENOMI  C  88 0
//   index "abi1"
//     key   "abi+cab"
//     for   ""
//     tag   ""
//     flags "d"
//
// "file", "driver" and "exclusive" come first, once each; then the fields;
// then the indexes, each with its four lines in that order.
#pragma once

#include <string>
#include <string_view>

#include "tools/rescomp/record_image.h"

namespace kob::rescomp {

class TableSource {
 public:
  // Throws SourceError on the first fault.
  static RecordImage compile(std::string_view text, const std::string& file);
};

}  // namespace kob::rescomp
