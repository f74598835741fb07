// Registers by name the functions of the table layer: NETAPRFILE, GETAREA,
// GETARALIAS, VRL_DBOPEN, NETUSE, VRL_DBFCREATE, VRL_INDEXOPEN,
// VRL_INDEXCREATE, VRL_DBPACK, REBUILD, DBGETVALUE, DBORDSEEK, DBSEEKWF,
// DBGETSETFILTER, DBGETSETRELATIONS, VRL_FILEPATH, VRL_FNAMETEMP, RECLOCK,
// FILEWAIT, APPBLNK, RECWAIT, RSIGNAL, FSIGNAL, RECSTABILE, SEMRECWAIT,
// SEMSIGNAL, SEMAFOR, PUSHAREA, POPAREA, COPYREC.
// (VRL_PATHNORMALIZE is the application's.)
#pragma once

namespace kob {
class Runtime;
}

namespace kob::data {

void registerDataFunctions(Runtime& rt);

}  // namespace kob::data
