// Registers by name the functions of the company and year folders:
// BUILDDATAPATH(year, folder), SETDATAPATH(year, folder) -> previous default
// folder, COMMONDATAPATH([file]), AZFILENAME(year, code [, pad] [, report]),
// AZIENDA(), PRGVERSION(), INITAZIE(program, write), CTRLAZIE(year,
// must exist, root), CTRLDESAZ(), and the look-ups LKPAZIE(by code [, current
// year]), LKPAZIED(by code, root, year), LKPCRONOAZ() and LKPFOLDER().
#pragma once

#include "kob_version.h"  // kProgramVersion, returned by PRGVERSION

namespace kob {
class Runtime;
}

namespace kob::company {

void registerCompanyPathFunctions(Runtime& rt);

}  // namespace kob::company
