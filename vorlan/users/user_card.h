// The values of the user card and their saving into the user record: the
// name, a new password (blank: the stored one stays, since a stored password
// cannot be read back), the 16 rights as "S"/"N", the status and the help
// flag. Also who may open which card.
#pragma once

#include <array>
#include <string>

#include "vorlan/users/user_table.h"

namespace kob::users {

struct UserCard {
  std::string code;
  std::string name;
  std::string newPassword;             // blank: unchanged
  std::array<char, 16> rights{};       // right k at k-1: 'S' set, anything else not
  char status = ' ';
  char help = ' ';

  // The card of an existing record (rights from the bits, password blank).
  static UserCard of(const std::string& code, const UserRecord& r);
};

// Whether the current user is a supervisor of the cards: "000", "999" or right 1.
bool supervising(Runtime& rt);
// Whether the current user may open the card of `code`.
bool mayOpenCard(Runtime& rt, const std::string& code);

// The record the card makes of the stored one: name, rights word, the seal
// of a new password (a blank one keeps the stored seal; the administrator's
// is never changed here), status and help flag; the stamps of FILLER stay.
UserRecord cardRecord(Runtime& rt, const UserCard& card, UserRecord stored);

// Writes the card into its record (appended when new); false when the
// record could not be locked or appended. The current user's own card
// changes the help flag of the run at once.
bool saveCard(Runtime& rt, UserTable& users, const UserCard& card);

}  // namespace kob::users
