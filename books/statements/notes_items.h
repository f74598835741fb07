// PRG234: the explanatory notes' text items (`nix` of the company and year
// folder, first filled from the model "m_nix" of the common folder) picked
// from a list, each line marked "* " when it has a comment, and the chosen
// item's comment edited in form "commni". Esc on the list ends.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// One line of the pick list: the mark, the sheet and the first 80
// characters of the item's text.
std::string noteLine(bool commented, const std::string& sheet, const std::string& text);

// Appends the model "m_nix" of the common folder to the open, empty `nix`.
common::Outcome fillNotesFromModel(Runtime& rt);

void registerNotesItems(Runtime& rt);

}  // namespace kob::statements
