// The members and methods of forms (VRL_GETLIST) and their fields (VRL_GET)
// as expressions see them (`ThisForm():cFormName`, `GetByName("x"):nItem`).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::forms {

void registerFormClasses(Runtime& rt);

}  // namespace kob::forms
