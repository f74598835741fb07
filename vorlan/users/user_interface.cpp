// The user's interface record: loading the colours and font at login,
// storing and deleting the record.
#include "vorlan/users/user_interface.h"

#include <functional>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/font_catalog.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/app_members.h"
#include "vorlan/users/user_table.h"

namespace kob::users {
namespace {

std::string recordKey(const std::string& code) { return std::string(1, kInterfaceKind) + code; }

// Positions `a` on the record of `code`; whether there is one.
bool seekRecord(dbf::WorkArea& a, const std::string& code) {
  a.setOrder(1);
  a.seek(Value::text(recordKey(code)), false, false);
  return a.found();
}

// Runs `write` on `tabe` positioned on `code`'s record (locked, or appended
// when `append` and absent), then releases it and closes the tables when
// they were opened here.
InterfaceWrite onRecord(Runtime& rt, const std::string& code, bool append,
                        const std::function<void(dbf::WorkArea&)>& write) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const bool wasOpen = areas.find("tabe") != nullptr;
  const bool semnetOpen = areas.find("semnet") != nullptr;
  std::optional<UserTable> users = UserTable::open(rt);
  if (!users) return InterfaceWrite::kNoTables;
  dbf::WorkArea& a = users->area();
  InterfaceWrite result = InterfaceWrite::kDone;
  {
    dbf::WorkAreas::Selection sel(areas, a.number());
    const uint32_t back = a.recno();
    const bool found = seekRecord(a, code);
    if (!found && !append) {
      result = InterfaceWrite::kAbsent;
    } else if (found ? !a.lockRecord(a.recno(), false) : !a.append(false)) {
      result = InterfaceWrite::kLocked;
    } else {
      if (!found) {
        a.put("TIPO", Value::text(std::string(1, kInterfaceKind)));
        a.put("CODICE", Value::text(code));
      }
      write(a);
      a.commit();
      a.unlock(a.recno());
    }
    if (wasOpen) a.goTo(back);
  }
  if (!wasOpen) areas.close(a.number());
  if (dbf::WorkArea* s = areas.find("semnet"); s && !semnetOpen) areas.close(s->number());
  return result;
}

// The console draws with `font` where it draws its own characters; a family
// no longer installed gives way to the default, and the user is told.
void showFont(Runtime& rt, const std::string& font) {
  Backend& backend = rt.service<Console>().backend();
  if (!backend.drawsOwnFont()) return;
  const FontChoice c = FontCatalog::resolve(font, FontCatalog::usable(FontCatalog::installed()));
  backend.setFont(c.family);
  if (c.fellBack) forms::msgInfo(rt, FontCatalog::fallbackText(font));
}

}  // namespace

void applyInterfaceRecord(Runtime& rt, UserTable& users, const std::string& code) {
  dbf::WorkArea& a = users.area();
  const uint32_t back = a.recno();
  std::string colours, font;
  {
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a.number());
    if (seekRecord(a, code)) {
      colours = users.text("DESCR");
      font = trimmed(users.text("FILLER"));
    }
    a.goTo(back);
  }
  if (!trimmed(colours).empty()) {
    colours.resize(forms::ColourSlots::kCount, ' ');
    rt.service<forms::ColourSlots>().setBytes(colours);
    setAppMember(rt, "cColors", Value::text(colours));
  }
  if (!font.empty()) {
    setAppMember(rt, "cFont", Value::text(font));
    showFont(rt, font);
  }
}

std::string interfaceWriteText(InterfaceWrite w) {
  switch (w) {
    case InterfaceWrite::kNoTables:
      return "Impossibile aprire la tabella degli utenti:\nla scelta vale solo fino alla chiusura del programma.";
    case InterfaceWrite::kLocked:
      return "Le impostazioni dell'utente sono in uso su un altro posto di lavoro:\nla scelta vale solo fino alla "
             "chiusura del programma.";
    case InterfaceWrite::kDone:
    case InterfaceWrite::kAbsent:
      break;
  }
  return {};
}

InterfaceWrite storeInterfaceColours(Runtime& rt, const std::string& code, std::string_view colours) {
  return onRecord(rt, code, true, [&](dbf::WorkArea& a) { a.put("DESCR", Value::text(std::string(colours))); });
}

InterfaceWrite storeInterfaceFont(Runtime& rt, const std::string& code, std::string_view font) {
  return onRecord(rt, code, true, [&](dbf::WorkArea& a) { a.put("FILLER", Value::text(std::string(font))); });
}

InterfaceWrite deleteInterfaceRecord(Runtime& rt, const std::string& code) {
  return onRecord(rt, code, false, [](dbf::WorkArea& a) { a.setDeleted(true); });
}

}  // namespace kob::users
