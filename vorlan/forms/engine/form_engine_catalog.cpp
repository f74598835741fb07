// FormCatalog: forms added by hand, then the resource loader.
#include "vorlan/forms/engine/form_engine_catalog.h"

#include "platform/lang/runtime.h"

namespace kob::forms {

void FormCatalog::add(FormSpec desc) {
  std::string key = upperName(desc.name);
  forms_[key] = std::move(desc);
}

std::optional<FormSpec> FormCatalog::find(Runtime& rt, std::string_view name) const {
  auto it = forms_.find(upperName(name));
  if (it != forms_.end()) return it->second;
  if (loader_) return loader_(rt, name);
  return std::nullopt;
}

}  // namespace kob::forms
