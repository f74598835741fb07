// The maintenance of parties and articles ("Archivi" > "Anagrafiche"):
// customers "C", suppliers "F" and carriers "V" in `ana` (forms "codana" and
// "vidana"), their destinations "D" (owner in AGGANC, form "viddes") and the
// fiscal representative "R" of a supplier (code "999999", form "vidrap"),
// articles in `art` ("codart", "vidart").
//
//   GESTANA(kind)   menu entry: TIPANA := kind, MPDF and MALLPATH for the
//                   attachment; opens the tables and runs "codana"
//   M_PRG423()      menu entry of the articles: runs "codart"
//   SALVAALLCF()    save step of "vidana" (and of "viddes", "vidrap"):
//                   writes the fields, then the attachment chosen with F9
//   KOB_SALVAART()  save step of "vidart"
//   NOMOV(kind+code)  deletion condition of a party ("C", "F", "V"), an
//                   account ("G") or an article ("M")
//   KOB_NEWCODEANA()  the code field of "codana": digits made 6, a name
//                   sought, a new code accepted
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

inline constexpr const char* kHasMovements =
    "Cancellazione non consentita:\neliminare prima i movimenti registrati sul conto.";

bool gestAna(Runtime& rt, const std::string& kind);
bool mPrg423(Runtime& rt);
bool salvaAllCf(Runtime& rt);
bool salvaArt(Runtime& rt);
bool noMov(Runtime& rt, const std::string& kindAndCode);
// KOB_CTRLTIPPAG(): an existing payment code (made 3 digits), its name shown.
bool ctrlTipPag(Runtime& rt);

// The detail forms opened from an account field (F4): true when the record
// exists afterwards.
bool openParty(Runtime& rt, const std::string& kind, const std::string& code);
bool openDestination(Runtime& rt, const std::string& owner, const std::string& code);
bool openRepresentative(Runtime& rt, const std::string& supplier);
bool openArticle(Runtime& rt, const std::string& code);
bool openChartAccount(Runtime& rt, const std::string& code);

}  // namespace kob::masterdata
