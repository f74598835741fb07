// FormSource: compiles the readable source of a form (forms/<name>.frm) into
// the form record that the form engine reads: top byte, left byte, page-help
// macro string, size-and-frame macro string, colours macro string, form-keys
// macro string, item count byte, then the items: "S" row column text (label)
// or "G" row column and eight strings (source, default, WHEN, picture,
// decode, VALID, keys, help).
//
//   # ricmov: journal document key form
//   top      2
//   left     1
//   pagehelp ""                  # optional, default ""
//   size     23 6                # width and height (written "2306"); then
//   header   "Riga 1|Riga 2"     #   optional header and footer texts, or
//   footer   "#"                 # size "<text>": the element as it stands
//   colours  "31,112"            # optional: up to three attributes, or "=expr"
//   keys                         # key list, one entry per line, joined by "§"
//     "-8#Allega file|GetPdf()"
//     "-9|RicMov()"
//   end                          # or on one line: keys "=expr" / keys "<list>"
//   label 0 1 "Documento :"
//   field 0 13
//     source  "mTDoc"            # any of the eight, in any order, each once;
//     picture "!!"               # a missing one is ""
//     valid   "PstTDoc()"
//     keys
//       "-1|LkpDocPn()"
//     end
//     help    "Tipo documento A/V/P"
//   end
//
// Blank lines and lines starting with "#" are ignored; a quoted text runs
// from the first to the last double quote of its line (expressions keep
// their quotes). The settings come before the first item; "top" and "left"
// are required. Checked here: key entries (signed code, optional "#" label,
// "|" and a non-empty expression without "|"), pictures (a memo picture
// "m" + 2 digits of height + 1 to 3 digits of width), colours, sizes, rows
// and columns (0..255), at most 255 items, texts up to 65535 bytes. Texts
// that begin with "=" are expressions and are left to the expression test.
#pragma once

#include <string>
#include <string_view>

#include "tools/rescomp/record_image.h"

namespace kob::rescomp {

class FormSource {
 public:
  // Throws SourceError (file and line) on the first fault.
  static RecordImage compile(std::string_view text, const std::string& file);
};

}  // namespace kob::rescomp
