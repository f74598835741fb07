// COPYUTE: the user record the code table stands on copied into the code
// table of other companies: one company (its folder of the current year, in
// every year from 2002 on whose folder of that code has the same name;
// up to the year before when it is the current company), or with code "000"
// every company of every year but the current company in the current year.
// Only folders that hold a code table are written; the copy is never marked
// logged in.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct UserCopyTarget {
  std::string folder;  // company folder
  std::string code;    // its company code
};

struct UserCopyScope {
  std::string root;         // data root, normalised
  int currentYear = 0;      // CODAN
  std::string currentCode;  // CODAZ
  std::string target;       // "000" or a company code
};

// The folders to write, in year order; empty when the target company has no
// folder in the current year.
std::vector<UserCopyTarget> userCopyTargets(Runtime& rt, const UserCopyScope& scope);

// Every field of the current record of `tabe` written to record "$" + code
// of each target (found or appended), its status blank.
common::Outcome copyUserRecord(Runtime& rt, const std::vector<UserCopyTarget>& targets);

void registerUserCopy(Runtime& rt);

}  // namespace kob::archives
