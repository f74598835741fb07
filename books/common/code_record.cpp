// Reading a record of the code table.
#include "books/common/code_record.h"

#include "platform/dbf/work_areas.h"

namespace kob::common {

std::optional<std::string> codeRecordField(Runtime& rt, std::string_view key, std::string_view field,
                                           std::string_view alias) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find(alias);
  if (!tabe) return std::nullopt;
  const int order = tabe->order();
  const uint32_t recno = tabe->recno();
  tabe->setOrder(1);
  std::optional<std::string> out;
  if (tabe->seek(Value::text(std::string(key)), false, false) && tabe->found()) {
    const int pos = tabe->fieldPos(field);
    if (pos > 0) {
      Value v = tabe->get(pos - 1);
      out = v.isText() ? v.textCopy() : std::string();
    }
  }
  tabe->setOrder(order);
  (void)tabe->goTo(recno);
  return out;
}

char codeRecordChar(Runtime& rt, std::string_view key, std::string_view field, size_t position,
                    std::string_view alias) {
  std::optional<std::string> text = codeRecordField(rt, key, field, alias);
  return text && position >= 1 && text->size() >= position ? (*text)[position - 1] : ' ';
}

}  // namespace kob::common
