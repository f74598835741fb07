// Initial values, entry conditions and saving of the user card.
#include "vorlan/users/card_fields.h"

#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/users/user_card.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"

namespace kob::users {
namespace {

// Null and non-text values read as empty.
std::string text(const Value* v) { return v && v->isText() ? v->textCopy() : std::string(); }

// Item `n` (1-based) of the card's form array.
std::string item(Runtime& rt, int n) {
  // A missing ANAGUTE, a value that is not an array, or an index outside 1..size gives an empty
  // text.
  const Value* form = rt.service<Variables>().find("ANAGUTE");
  const ArrayData* a = form ? form->asArray() : nullptr;
  if (!a || n < 1 || static_cast<size_t>(n) > a->items.size()) return {};
  return text(&a->items[static_cast<size_t>(n - 1)]);
}

// An empty item reads as a blank, which is neither "S" nor "N".
char firstOf(const std::string& s) { return s.empty() ? ' ' : s[0]; }

// The "?" record's text of `right` in `tabe`, the table's record kept.
std::string storedLabel(Runtime& rt, int right) {
  auto users = UserTable::opened(rt);
  if (!users) return {};
  dbf::WorkArea& a = users->area();
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a.number());
  // The record number and order are saved and restored, so the card's own record stays current
  // after the look-up.
  const uint32_t back = a.recno();
  const int order = a.order();
  std::string code = std::to_string(right);
  // Pads the right to 3 digits: right 7 becomes "007" and is sought as "?007".
  code.insert(0, 3 - code.size(), '0');
  a.setOrder(1);
  a.seek(Value::text("?" + code), false, false);
  std::string label = a.found() ? users->text("DESCR") : std::string();
  a.setOrder(order);
  a.goTo(back);
  return label;
}

}  // namespace

bool supVis(Runtime& rt) {
  // A visible SUPVIS, as ANAGUSER declares it, overrides the supervising state of the user at
  // work.
  if (rt.service<Variables>().find("SUPVIS")) return rt.service<Variables>().logical("SUPVIS");
  return supervising(rt);
}

std::string bitVal(Runtime& rt, int bit) {
  // A new card (ESISTE false) or a bit outside 0..15 gives "N".
  if (bit < 0 || bit > 15 || !rt.service<Variables>().logical("ESISTE")) return "N";
  auto users = UserTable::opened(rt);
  if (!users) return "N";
  // With rights 0x0005, bits 0 and 2 give "S" and bit 1 gives "N".
  return (users->current().rights >> bit) & 1u ? "S" : "N";
}

std::string rightLabel(Runtime& rt, int right) {
  if (auto items = rt.service<forms::LookupTables>().items("TAB_AU")) {
    // Right 1 is item 0; right 0 wraps to a huge index and gives an empty label.
    const size_t i = static_cast<size_t>(right - 1);
    return i < items->size() ? (*items)[i].substr(0, 30) : std::string();
  }
  // Used only when TAB_AU cannot be had; the stored text is trimmed before it is cut to 30
  // characters.
  return trimmed(storedLabel(rt, right)).substr(0, 30);
}

bool uRights(Runtime& rt, int right) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  // The label is written only while the form is drawn and a field is active, two columns past the
  // field's displayed width; right 1 never gets one.
  if (right > 1 && rt.service<Variables>().logical("_INIT") && form && form->active()) {
    const forms::VrlGet& f = *form->active();
    rt.service<Console>().screen().write(f.row(), f.col() + f.displayWidth() + 2, rightLabel(rt, right),
                                         form->standardColour());
  }
  const bool allowed = supVis(rt);
  // Rights 15 and 16, and any higher, also need the user at work to be the supervisor.
  if (right >= 15) return allowed && rt.service<UserState>().code() == kSupervisorCode;
  return allowed;
}

bool pwdEdit(Runtime& rt) {
  // Only the key "$" plus the administrator's code blocks the field; on every other card the
  // password may be changed.
  if (text(rt.service<Variables>().find("COD")) != std::string("$") + kAdminCode) return true;
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (rt.service<Variables>().logical("_INIT") && form && form->active()) {
    const forms::VrlGet& f = *form->active();
    rt.service<Console>().screen().write(f.row(), f.col() + f.displayWidth() + 2, kAdminPasswordNote,
                                         form->standardColour());
  }
  return false;
}

bool saveUte(Runtime& rt) {
  auto users = UserTable::opened(rt);
  if (!users) return false;
  const std::string key = text(rt.service<Variables>().find("COD"));
  // The key must be "$" followed by at least one character; the code is whatever follows the "$".
  if (key.size() < 2 || key[0] != '$') return false;
  UserCard card;
  card.code = key.substr(1);
  card.name = trimmed(item(rt, kCardName));
  card.newPassword = item(rt, kCardPassword);
  // Rights 1 to 16 take the first character of items 4 to 19, in that order.
  for (int k = 1; k <= 16; ++k) card.rights[static_cast<size_t>(k - 1)] = firstOf(item(rt, kCardFirstRight + k - 1));
  card.help = firstOf(item(rt, kCardHelp));
  card.status = firstOf(item(rt, kCardStatus));
  // cardRecord builds the record from the card and from the record where tabe stands.
  const UserRecord r = cardRecord(rt, card, users->current());
  dbf::WorkArea& a = users->area();
  a.put(a.fieldPos("TIPO") - 1, Value::text("$"));
  a.put(a.fieldPos("CODICE") - 1, Value::text(card.code));
  a.put(a.fieldPos("DESCR") - 1, Value::text(r.descr()));
  // The fields are written without a lock or commit here; the master driver holds the record.
  a.put(a.fieldPos("FILLER") - 1, Value::text(r.filler));
  UserState& state = rt.service<UserState>();
  // When the saved card belongs to the user at work, the help setting changes at once: "N" turns
  // it off, and any other character turns it on.
  if (card.code == state.code()) state.setHelp(rt, card.help != 'N');
  return true;
}

}  // namespace kob::users
