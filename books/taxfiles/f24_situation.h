// What is known of the F24 forms outside the editor: the forms of every
// company of the year as one list, and the address book read back from the
// F24 telematic files by position.
#pragma once

#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// One line per form header of every company of `responsible` (blank: all):
// folder padded to 15, due date, status, debit total; a company whose
// tables cannot be opened gives its folder padded to 15 + "???". Sorted.
std::vector<std::string> f24SituationLines(Runtime& rt, const std::string& responsible);

// The address book of the "M" records of `files` (their contents): title,
// rules, header and one line per record.
std::string f24AddressBook(const std::vector<std::string>& files);

void registerF24Situation(Runtime& rt);

}  // namespace kob::taxfiles
