// FileNames: names from outside (received files, zip entries, register
// fields) made safe to write inside one folder. baseName() keeps the last
// component only, with no "/", "\", ".." or control characters; numbered()
// gives a name not yet taken by putting "_1", "_2", ... before the first dot
// after the first character, so that "A.xml.p7m" becomes "A_1.xml.p7m" and
// ".hidden" becomes ".hidden_1".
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
};

}  // namespace kob::einvoice
