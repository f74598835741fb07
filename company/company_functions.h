// Registers by name the functions of the company and year folders:
// BUILDDATAPATH(year, folder), SETDATAPATH(year, folder) -> previous default
// folder, COMMONDATAPATH([file]), AZFILENAME(year, code [, pad] [, report]),
// AZIENDA(), PRGVERSION(), INITAZIE(program, write), CTRLAZIE(year,
// must exist, root) and CTRLDESAZ().
#pragma once

namespace kob {
class Runtime;
}

namespace kob::company {

constexpr const char* kProgramVersion = "1.6.029";

void registerCompanyPathFunctions(Runtime& rt);

}  // namespace kob::company
