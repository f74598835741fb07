// Form records to FormSpec.
#include "vorlan/forms/engine/form_engine_record.h"

namespace kob::forms {

FormSpec formSpecOf(const FormRecord& record, std::string name) {
  FormSpec desc;
  desc.name = std::move(name);
  desc.top = record.top;
  desc.left = record.left;
  desc.pageHelp = record.pageHelp;
  desc.sizeAndTexts = record.size;
  desc.colours = record.colours;
  desc.formKeys = record.keys;
  // Items keep record order. Field items carry their eight texts in FieldTexts order. Non-field
  // items become labels only with letter 'S'; the others are dropped.
  for (const FormItem& it : record.items) {
    if (it.isField())
      desc.field(it.row, it.col,
                 FieldTexts{it.source, it.defaultValue, it.when, it.picture, it.decode, it.valid, it.keys, it.help});
    else if (it.letter == 'S')
      desc.label(it.row, it.col, it.text);
  }
  return desc;
}

}  // namespace kob::forms
