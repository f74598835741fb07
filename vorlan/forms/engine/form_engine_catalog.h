// FormCatalog: where DATAENTRY finds a form by name. Forms added by hand win;
// otherwise the loader installed by the resource layer is asked (it reads
// the record "v" + name). A service of the Runtime.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "vorlan/forms/engine/form_engine_form.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class FormCatalog {
 public:
  using Loader = std::function<std::optional<FormSpec>(Runtime&, std::string_view name)>;

  void add(FormSpec desc);
  void setLoader(Loader loader) { loader_ = std::move(loader); }
  // The form of that name (case ignored), or nothing.
  std::optional<FormSpec> find(Runtime& rt, std::string_view name) const;

 private:
  std::map<std::string, FormSpec> forms_;
  Loader loader_;
};

}  // namespace kob::forms
