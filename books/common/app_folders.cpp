// Access to the application object's folder members.
#include "books/common/app_folders.h"

#include "platform/lang/classes.h"
#include "platform/lang/named_call.h"

namespace kob::common {

Value AppFolders::app() const {
  // An empty Value when THISAPP is not registered, which get and set treat as having no
  // application object.
  return callIfRegistered(rt_, "THISAPP").value_or(Value());
}

std::string AppFolders::get(std::string_view member) const {
  Value a = app();
  if (!a.asObject()) return {};
  Value v = rt_.service<ClassTable>().send(rt_, *a.asObject(), member);
  // Empty when there is no application object or the member is not text.
  return v.isText() ? v.textCopy() : std::string();
}

void AppFolders::set(std::string_view member, std::string_view value) const {
  Value a = app();
  if (a.asObject()) rt_.service<ClassTable>().assign(rt_, *a.asObject(), member, Value::text(value));
}

}  // namespace kob::common
