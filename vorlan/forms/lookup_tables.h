// LookupTables: the Runtime service that hands out the fixed code lists
// embedded in the program ("TAB_MP", "TAB_TD", ...), and the look-up pick
// list over one of them. Each item is a code padded to the table's code
// width, " - " and a description ("MP01 - contanti").
//
// The program installs the loader at start (it reads the embedded tables);
// until then, and for a table the loader does not know, items() is nothing.
//
//   LookupTables& t = rt.service<LookupTables>();
//   t.setLoader([](std::string_view name) { return decodeEmbedded(name); });
//   auto code = pickLookup(rt, {"TAB_MP", "Cod.   Descrizione", "Selezione modalità di pagamento", 4});
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class LookupTables {
 public:
  // The table of that name as its deserialised value, or nothing.
  using Loader = std::function<std::optional<Value>(std::string_view name)>;

  void setLoader(Loader loader) { loader_ = std::move(loader); }
  // The items of a table as texts (an empty item as ""); nothing when the
  // table cannot be loaded or is not an array.
  std::optional<std::vector<std::string>> items(std::string_view name) const;

  // A value is valid for a table when at least one non-empty item begins
  // with it.
  static bool isValid(const std::vector<std::string>& items, std::string_view value);
  // The description of the item whose code (the first `width` characters,
  // blanks removed) is `code`: the text after " - "; "" when none.
  static std::string description(const std::vector<std::string>& items, std::string_view code, int width);

 private:
  Loader loader_;
};

// A look-up list over a table: its header and footer and the code width.
struct LookupPick {
  std::string table;
  std::string header;
  std::string footer;
  int codeWidth = 1;
};

// Shows the table with the array pick list (opened below the active field
// when F2 opened it) and returns the code of the chosen item (its first
// `codeWidth` characters); nothing when cancelled, when the chosen item is
// empty, or when the table cannot be loaded (an information box says so).
std::optional<std::string> pickLookup(Runtime& rt, const LookupPick& desc, PickOptions opts = {});

// The look-up as a field's F2 function does it: on a choice sets the
// variable _VAR to the code and queues the code's characters (when
// `typeCode`) and Enter into the keyboard, so that the field takes the
// code and its check confirms it. Returns false, as a look-up must.
bool lookupIntoField(Runtime& rt, const LookupPick& desc, bool typeCode = true);

}  // namespace kob::forms
