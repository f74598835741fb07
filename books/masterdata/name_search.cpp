// The text of a "contains" search.
#include "books/masterdata/name_search.h"

#include "platform/core/text.h"
#include "platform/lang/runtime.h"

namespace kob::masterdata {

// Both sides are uppercased as ASCII, and only the held text is trimmed. An empty held text
// matches every name because find("") returns 0.
bool NameSearch::matches(std::string_view name) const {
  return upperAscii(name).find(upperAscii(trimmed(text_))) != std::string::npos;
}

// The previous text is kept and put back by the destructor, so a nested search restores the outer
// one when it ends.
NameSearch::Scope::Scope(Runtime& rt, std::string text) : search_(rt.service<NameSearch>()), old_(search_.text_) {
  search_.text_ = std::move(text);
}

NameSearch::Scope::~Scope() { search_.text_ = old_; }

void registerNameSearch(Runtime& rt) {
  // A non-text argument never matches.
  rt.functions().add("KOB_CONTIENE", [](Runtime& r, Args& a) {
    return Value::logical(a[0].isText() && r.service<NameSearch>().matches(a[0].asText()));
  });
}

}  // namespace kob::masterdata
