// The XBRL instance's run and its functions by name: ISTANZAXBRL (the
// whole run over the "XBR" scheme, or the local "CEE" one), XBRLGENERA
// (the instance file), XBRLDEPOSITOBIL (one context), TXTMERGE (the mail
// merge companion) and XBRLTOTEBE (the posting to the register's service).
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The instance's path without extension: "istanza" + company code + the
// year's last two digits, in the company and year folder.
std::string instancePath(Runtime& rt, int year);

// Writes the instance from the open `tabe`, `com`, `rcx` (and `nix` with
// notes) to path + ".xbrl".
common::Outcome generateInstance(Runtime& rt, const std::string& path, const Date& first, const Date& last,
                                 bool withNotes);

// Writes "istanza.txt" from the open `tabe`, `com`, `rcx`, `prr` and `pdc`.
common::Outcome writeMerge(Runtime& rt, const Date& first, const Date& last);

// Fills `rcx` from the model "m_xbrl" of the common folder and the rows of
// the evaluated scheme of `type` in `rcl`.
common::Outcome fillRcx(Runtime& rt, const std::string& type);

void registerXbrl(Runtime& rt);

}  // namespace kob::statements
