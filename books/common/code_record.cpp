// Reading a record of the code table.
#include "books/common/code_record.h"

#include "platform/dbf/work_areas.h"

namespace kob::common {

std::optional<std::vector<std::string>> codeRecordFields(Runtime& rt, std::string_view key,
                                                         std::initializer_list<std::string_view> fields,
                                                         std::string_view alias) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find(alias);
  if (!tabe) return std::nullopt;
  // Order and record are saved so the caller's position in the table is put back whatever the
  // search finds.
  const int order = tabe->order();
  const uint32_t recno = tabe->recno();
  // The search by key runs on order 1.
  tabe->setOrder(1);
  std::optional<std::vector<std::string>> out;
  if (tabe->seek(Value::text(std::string(key)), false, false) && tabe->found()) {
    out.emplace();
    for (std::string_view field : fields) {
      const int pos = tabe->fieldPos(field);
      const Value v = pos > 0 ? tabe->get(pos - 1) : Value();
      // A field the table lacks, or a value that is not text, gives an empty string in its place,
      // so the result has one entry per field asked for.
      out->push_back(v.isText() ? v.textCopy() : std::string());
    }
  }
  // Order and record are restored whether or not the record was found.
  tabe->setOrder(order);
  (void)tabe->goTo(recno);
  return out;
}

std::optional<std::string> codeRecordField(Runtime& rt, std::string_view key, std::string_view field,
                                           std::string_view alias) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find(alias);
  if (!tabe) return std::nullopt;
  // Checked here because codeRecordFields would give an empty text for a missing field rather than
  // nothing.
  if (tabe->fieldPos(field) == 0) {
    // A field the table lacks: nothing, as for a missing record.
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> texts = codeRecordFields(rt, key, {field}, alias);
  if (!texts) return std::nullopt;
  return std::move(texts->front());
}

char codeRecordChar(Runtime& rt, std::string_view key, std::string_view field, size_t position,
                    std::string_view alias) {
  std::optional<std::string> text = codeRecordField(rt, key, field, alias);
  // Position 0 or a position past the end gives a blank: with a text of "AB", position 3 gives '
  // '.
  return text && position >= 1 && text->size() >= position ? (*text)[position - 1] : ' ';
}

}  // namespace kob::common
