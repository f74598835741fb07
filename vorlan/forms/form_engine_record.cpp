// Form records to FormSpec.
#include "vorlan/forms/form_engine_record.h"

namespace kob::forms {

// Each item becomes a field with its eight texts, or a label when its letter is 'S'; any other
// item is dropped. Items keep their record order.
FormSpec formSpecOf(const FormRecord& record, std::string name) {
  FormSpec spec;
  spec.name = std::move(name);
  spec.top = record.top;
  spec.left = record.left;
  spec.pageHelp = record.pageHelp;
  spec.sizeAndTexts = record.size;
  spec.colours = record.colours;
  spec.formKeys = record.keys;
  for (const FormItem& it : record.items) {
    if (it.isField())
      spec.field(it.row, it.col,
                 FieldTexts{it.source, it.defaultValue, it.when, it.picture, it.decode, it.valid, it.keys, it.help});
    else if (it.letter == 'S')
      spec.label(it.row, it.col, it.text);
  }
  return spec;
}

}  // namespace kob::forms
