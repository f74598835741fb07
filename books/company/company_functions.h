// Registers by name the functions of the company and year folders:
// BUILDDATAPATH(year, folder), SETDATAPATH(year, folder) -> previous default
// folder, COMMONDATAPATH([file]), AZFILENAME(year, code [, pad] [, report]),
// AZIENDA(), PRGVERSION(), INITAZIE(program, write), CTRLAZIE(year,
// must exist, root), CTRLDESAZ(), and the look-ups LKPAZIE(by code [, current
// year]), LKPAZIED(by code, root, year), LKPCRONOAZ() and LKPFOLDER().
#pragma once

namespace kob {
class Runtime;
}

namespace kob::company {

constexpr const char* kProgramVersion = "1.6.029";

void registerCompanyPathFunctions(Runtime& rt);

}  // namespace kob::company
