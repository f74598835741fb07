// The "contains" search of the Ctrl+F2 lists: the typed text is held here
// while the list runs and compared in C++ by KOB_CONTIENE(name), which the
// list's fixed filter calls on each record. The typed text never becomes
// part of an expression.
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

class NameSearch {
 public:
  // True when `name` contains the held text, case ignored (an empty text:
  // every name).
  bool matches(std::string_view name) const;
  const std::string& text() const { return text_; }

  // Holds `text` for the life of the scope.
  class Scope {
   public:
    Scope(Runtime& rt, std::string text);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    NameSearch& search_;
    std::string old_;
  };

 private:
  std::string text_;
};

void registerNameSearch(Runtime& rt);

}  // namespace kob::masterdata
