// The field functions of the user card (form "anagute", run by the master
// driver with COD = "$" + code and ESISTE, `tabe` on the record or at its
// end for a new one; the private SUPVIS says whether the user at work
// supervises the cards). Items of the form array `anagute`, in order: the
// code (shown only), the name, the password, the rights 1 to 16 ("S"/"N"),
// the help flag, the status, the last login and the last logout.
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr int kCardName = 2;
inline constexpr int kCardPassword = 3;
inline constexpr int kCardFirstRight = 4;  // right k at kCardFirstRight + k - 1
inline constexpr int kCardHelp = 20;
inline constexpr int kCardStatus = 21;

// SUPVIS when it is visible, else whether the user at work supervises.
bool supVis(Runtime& rt);

// BITVAL: "S" when bit `bit` (0 the lowest) of the rights word of the
// existing record where `tabe` stands is set, else "N".
std::string bitVal(Runtime& rt, int bit);

// URIGHTS: whether the field of right `right` may be changed: SUPVIS, and
// for rights 15 and 16 also the supervisor "000". While the form is drawn
// it writes the label of the right (from 2 on) two columns right of the
// field: the lookup table TAB_AU, or the "?" record when that table cannot
// be had.
bool uRights(Runtime& rt, int right);

// The label of `right` as URIGHTS writes it (30 characters at most).
std::string rightLabel(Runtime& rt, int right);

// PWDEDIT: whether the password field may be changed: not on the card of
// the administrator "999", whose password is set in the installation's
// settings; while the form is drawn that card says so beside the field.
bool pwdEdit(Runtime& rt);
inline constexpr const char* kAdminPasswordNote = "Si imposta in kob.cfg: kob --password-admin";

// SAVEUTE: writes the card's values into the record where `tabe` stands,
// taken by the master driver (no lock of its own): TIPO "$", CODICE from
// COD, DESCR and FILLER as the card makes them (the administrator's
// password stays). True, unless COD is not a
// user key or `tabe` is not open.
bool saveUte(Runtime& rt);

}  // namespace kob::users
