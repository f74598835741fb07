// DATAENTRY: the protocol variables around one run of a form.
#include "vorlan/forms/engine/dataentry.h"

#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::forms {

namespace {

// Closes the form also when an error unwinds through the run.
class FormCloser {
 public:
  explicit FormCloser(FormEngine& form) : form_(form) {}
  ~FormCloser() {
    if (!form_.closed()) form_.close();
  }
  FormCloser(const FormCloser&) = delete;
  FormCloser& operator=(const FormCloser&) = delete;

 private:
  FormEngine& form_;
};

}  // namespace

Ref<ErrorObject> getNameError(std::string operation, const Value& name) {
  Ref<ErrorObject> e = makeError(0, 1100, "Vorlan", "Get name not found", std::move(operation));
  e->severity = es::kError;
  e->args = {name};
  return e;
}

bool dataEntry(Runtime& rt, const FormSpec& desc, const Value& top, const Value& left) {
  // The boxes of this form are not the calling form's: a check of the
  // caller that runs this form still gets its own refusal box.
  const int boxesBefore = rt.service<BoxCount>().shown;
  struct BoxesKept {
    Runtime& rt;
    int shown;
    ~BoxesKept() { rt.service<BoxCount>().shown = shown; }
  } keep{rt, boxesBefore};
  PrivateScope scope(rt);
  Value& getList = scope.declare("GETLIST", Value::array(std::vector<Value>{}));
  Value& init = scope.declare("_INIT", Value::logical(true));
  scope.declare("_VAR");
  scope.declare("_EXITKEY", Value::integer(0));
  Ref<FormEngine> form = makeRef<FormEngine>(rt);
  FormCloser closer(*form);
  form->formRead(desc, top, left, getList.asArray());
  scope.declare(desc.name, Value::newArray(static_cast<size_t>(form->size())));
  form->show(2, true);
  init = Value::logical(false);
  if (form->size() > 0)
    form->read();
  else
    form->runKeysOnly();
  return form->close();
}

}  // namespace kob::forms
