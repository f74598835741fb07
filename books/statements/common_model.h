// A model table delivered in the common folder (the XBRL model "m_xbrl",
// the notes model "m_nix"), read once with the structure of a work table:
// the file must be there, it is opened under its own alias for the visit
// and closed again, the selected work area put back. A demonstration
// company may be given a model where none is supplied.
#pragma once

#include <functional>
#include <string>

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::statements {

// Opens file `file` of the common folder as table `table`, gives it to
// `read`, closes it. Refused, naming the file and `what` ("Modello
// dell'istanza XBRL"), when it is missing or cannot be opened.
common::Outcome readCommonModel(Runtime& rt, const std::string& table, const std::string& file, const std::string& what,
                                const std::function<void(dbf::WorkArea&)>& read);

// Puts `rows` into file `file` of the common folder (created with the
// structure of `table` when missing) through the all-or-nothing writer, for
// a company prepared for demonstration. A model that holds rows already is
// supplied data and is left as it is: `written` then says 0.
common::Outcome placeCommonModel(Runtime& rt, const std::string& table, const std::string& file,
                                 const std::vector<data::FieldValues>& rows, size_t& written);

}  // namespace kob::statements
