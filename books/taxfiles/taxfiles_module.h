// The fixed-record tax files: registers by name the field encoders
// (FORMATTA, FDATA, DTOSI, CAMPONONPOSIZ, SEGNOSEZIONE, STATUSCDS, EXTRACEE)
// and the records shared by the files (GENERARECA, RECORDPOSIZ).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::taxfiles {

void registerTaxFiles(Runtime& rt);

}  // namespace kob::taxfiles
