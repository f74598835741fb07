// CPYCAUM: the rows of the document being edited saved as a warehouse
// template of `cam` (class + 4-character code), in one write: the
// template's records reused in order, new ones appended, the surplus
// removed; an existing template is overwritten only when confirmed.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/warehouse/mag_edit.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

inline constexpr const char* kTemplateExists = "Codice causale gi\xE0 esistente\xA7\xA7Si desidera sovrascrivere?";

class TemplateSave {
 public:
  static common::Outcome save(Runtime& rt, char cls, const std::string& code, const std::string& name,
                              const std::vector<MagEditRow>& rows, const common::Confirm& overwrite);
};

}  // namespace kob::warehouse
