// TABPREC: the previous year's values of a scheme being edited. The
// previous year's scheme is table `rcl` of the same company in the previous
// year's folder (yearFolder of books/common: only the year folder's name
// changes, never another part of the path); each line of the editing copy
// takes as VALAP1 the VALAC of the row of the same number. For "XBR" when
// the previous year has no "XBR" scheme the row is the "CEE" row of the
// number divided by 10 (rounded); in year 2002 the values, in lire, are
// divided by 1936.27 and rounded to whole euros.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The previous year's value of a row of `type`, from the rows of the
// previous year's schemes (type + row number to VALAC); none when no row
// matches.
std::optional<double> previousValue(const std::map<std::string, double>& previousRows, const std::string& type,
                                    const std::string& row, int previousYear);

// Fills VALAP1 of every line of the open table `alias` (the editing copy)
// whose row matches; refused when the previous year's scheme table is
// missing.
common::Outcome takePreviousYear(Runtime& rt, const std::string& type, const std::string& alias = "prcl");

void registerPreviousScheme(Runtime& rt);

}  // namespace kob::statements
