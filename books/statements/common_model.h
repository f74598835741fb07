// A model table delivered in the common folder (the XBRL model "m_xbrl",
// the notes model "m_nix"), read once with the structure of a work table:
// the file must be there, it is opened under its own alias for the visit
// and closed again, the selected work area put back.
#pragma once

#include <functional>
#include <string>

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// Opens file `file` of the common folder as table `table`, gives it to
// `read`, closes it. Refused, naming the file and `what` ("Modello
// dell'istanza XBRL"), when it is missing or cannot be opened.
common::Outcome readCommonModel(Runtime& rt, const std::string& table, const std::string& file, const std::string& what,
                                const std::function<void(dbf::WorkArea&)>& read);

}  // namespace kob::statements
