// The check lists over FlagPickList.
#include "books/archives/check_list.h"

#include "platform/lang/runtime.h"
#include "vorlan/forms/picklist/picklist_flags.h"

namespace kob::archives {

// The ticks become a logical array that FlagPickList edits in place. On Esc the ticks are left as
// they were. On confirm each tick is read back by index.
bool chooseTicks(Runtime& rt, const std::string& header, const std::vector<std::string>& labels, std::vector<bool>& ticks) {
  std::vector<Value> marks;
  for (bool t : ticks) marks.push_back(Value::logical(t));
  Value flags = Value::array(marks);
  forms::PickOptions opts;
  opts.header = header;
  if (!forms::FlagPickList(rt, labels, flags, opts).run()) return false;
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = flags.asArray()->items[i].asLogical();
  return true;
}

}  // namespace kob::archives
