// The fixed-record tax files: registers by name the field encoders
// (FORMATTA, FDATA, DTOSI, CAMPONONPOSIZ, SEGNOSEZIONE, STATUSCDS, EXTRACEE),
// the records shared by the files (GENERARECA, RECORDPOSIZ), the screens of
// the F24 file (PRG581), the annual VAT communication (PRG571) and the
// multi-purpose communication (PRG591, CTRLTIPOINVIO, LKPTIPOINVIO), and the
// statuses sent back to ready (PRG583, PRG5742, PRG5932).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::taxfiles {

void registerTaxFiles(Runtime& rt);

}  // namespace kob::taxfiles
