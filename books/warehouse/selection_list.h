// The list in which the user ticks the documents to transform: every
// document starts ticked; Enter (and Space) toggles, F5 clears all, F6
// ticks all, F10 confirms, Esc leaves without choosing.
#pragma once

#include <optional>
#include <vector>

#include "books/warehouse/document_transform.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

// The ticked documents in list order; nothing when the list was left with Esc.
std::optional<std::vector<SourceDocument>> chooseDocuments(Runtime& rt, const std::vector<SourceDocument>& docs,
                                                           bool orders);

// SELEZ(list, key): the key handler of the list.
void registerSelectionList(Runtime& rt);

}  // namespace kob::warehouse
