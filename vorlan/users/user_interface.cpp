// Loading the user's colours and font at login.
#include "vorlan/users/user_interface.h"

#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/users/app_members.h"
#include "vorlan/users/user_table.h"

namespace kob::users {

void applyInterfaceRecord(Runtime& rt, UserTable& users, const std::string& code) {
  dbf::WorkArea& a = users.area();
  const uint32_t back = a.recno();
  std::string colours, font;
  {
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a.number());
    a.setOrder(1);
    a.seek(Value::text(std::string(1, kInterfaceKind) + code), false, false);
    if (a.found()) {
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
  if (!font.empty()) setAppMember(rt, "cFont", Value::text(font));
}

}  // namespace kob::users
