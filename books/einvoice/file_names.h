// FileNames: names from outside (received files, zip entries, register
// fields) made safe to write inside one folder. baseName() keeps the last
// component only, with no "/", "\", ".." or control characters; numbered()
// gives a name not yet taken by putting "_1", "_2", ... before the first dot
// after the first character, so that "A.xml.p7m" becomes "A_1.xml.p7m" and
// ".hidden" becomes ".hidden_1".
//
// A received invoice is stored in the register under the exchange system's
// name when its file has one (exchangeName: a country code, the
// transmitter's identifier, "_", a progressive of up to five letters or
// digits, ".xml" or ".xml.p7m"; an intermediary's "<identifier>_" before it
// is allowed); any other name is made storable (storedName): plain letters,
// digits, ".", "-" and "_" only (accented letters written without their
// mark, everything else "_"), its extension kept, within the register's
// width and numbered until it is free.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kob::einvoice {

class FileNames {
 public:
  // The last component of `name`; "" when nothing usable is left.
  static std::string baseName(std::string_view name);
  // `name` when `taken(name)` is false, otherwise the first of name_1,
  // name_2, ... (numbered before the first dot) that is not taken.
  static std::string numbered(const std::string& name, const std::function<bool(const std::string&)>& taken);

  // Whether `name` is an exchange system's file name (with or without an
  // intermediary's prefix) within `width` characters.
  static bool exchangeName(std::string_view name, size_t width);
  // `name` when it is an exchange name; otherwise the exchange name behind
  // a prefix, or the name made of plain characters, cut to `width` with
  // its extension kept, and numbered ("_1", "_2", ... before the
  // extension, still within `width`) while `taken` says it is taken.
  static std::string storedName(std::string_view name, size_t width,
                                const std::function<bool(const std::string&)>& taken);

  // A text of the program's code page on one line of a message: controls,
  // line breaks and the message boxes' line mark made blanks, runs of
  // blanks made one, at most 120 characters.
  static std::string oneLine(std::string_view text);
  // A name from outside (a file's name, a certificate's subject: UTF-8) as
  // the program shows it: converted to its code page, then on one line.
  static std::string shown(std::string_view utf8);
};

}  // namespace kob::einvoice
