// Saving the user card.
#include "vorlan/users/user_card.h"

#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "vorlan/users/password_seal.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::users {

// Right k becomes rights[k-1] as 'S' or 'N', and help is byte 33 of FILLER. newPassword stays
// empty, so saving this card unchanged keeps the stored seal.
UserCard UserCard::of(const std::string& code, const UserRecord& r) {
  UserCard c;
  c.code = code;
  c.name = r.trimmedName();
  for (int k = 1; k <= 16; ++k) c.rights[static_cast<size_t>(k - 1)] = r.holds(k) ? 'S' : 'N';
  c.status = r.status();
  c.help = r.filler[33];
  return c;
}

bool supervising(Runtime& rt) {
  const std::string& me = rt.service<UserState>().code();
  // The supervisor and administrator codes pass without a table lookup. Anyone else needs right 1,
  // tested without the message.
  return me == kSupervisorCode || me == kAdminCode || okUte(rt, 1, false);
}

bool mayOpenCard(Runtime& rt, const std::string& code) {
  const std::string& me = rt.service<UserState>().code();
  // A card supervisor may open any card but the administrator's. That card opens only for the
  // supervisor code and for the administrator itself.
  if (me == kSupervisorCode || code == me) return true;
  return supervising(rt) && code != kAdminCode;
}

UserRecord cardRecord(Runtime& rt, const UserCard& card, UserRecord r) {
  r.name = upperAscii(card.name).substr(0, 20);
  r.rights = 0;
  // The rights word is rebuilt from zero, so only an 'S' sets a bit.
  for (int k = 1; k <= 16; ++k) r.setRight(k, card.rights[static_cast<size_t>(k - 1)] == 'S');
  // The administrator's password is the installation's (admin_password.h).
  if (card.code != kAdminCode && paddedPassword(card.newPassword) != std::string(8, ' ')) r.seal = sealPassword(rt, card.code, card.newPassword);
  r.filler[0] = card.status;
  r.filler[33] = card.help;
  return r;
}

bool saveCard(Runtime& rt, UserTable& users, const UserCard& card) {
  const bool exists = users.seekCode(card.code);
  // The stored record is the base when the code exists, so the FILLER stamps survive the save.
  const UserRecord r = cardRecord(rt, card, exists ? users.current() : UserRecord{});
  const bool saved = exists ? users.rewrite(r) : users.append(card.code, r);
  // Any help value other than 'N' turns help on.
  if (saved && card.code == rt.service<UserState>().code()) rt.service<UserState>().setHelp(rt, card.help != 'N');
  return saved;
}

}  // namespace kob::users
