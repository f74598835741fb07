// The restore screens: UNZIPAZ (an archive of the archive folder chosen with
// the console file chooser), RESTOREFROMFTP (one of the server's copies
// chosen from a list, newest first, downloaded to "remote.zip" of the program
// folder) and ESPLODIFILE (the restore of a given archive, with its wait
// window and its message). Only the system's manager (right 15) with nobody
// else at work may restore. Lines of the server's listing whose size is no
// number are named and left out; an archive larger than the download cap
// (net::kMaxDownloadBytes) is not downloaded. Another firm's archive is
// restored only on Yes to a question that shows both firms (No preselected).
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::archives {

bool restoreShown(Runtime& rt, const std::string& zipPath);
// Finishes or undoes an interrupted restore of the company folder and says
// what it did; false when the company must not be opened.
bool tellInterruptedRestore(Runtime& rt, const std::string& companyFolder);
bool unzipAz(Runtime& rt);
bool restoreFromFtp(Runtime& rt, const std::string& prefix);

}  // namespace kob::archives
