// widgets_demo: a small form on the real terminal, for the smoke test that
// drives it through tmux. Two fields (a name and an amount); F10 records the
// values on the status row and goes on; Esc ends the program.
#include <cstdio>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/form_reader.h"

namespace {

constexpr uint8_t kFieldColor = 0x1F;  // white on blue
constexpr uint8_t kFocusColor = 0x4E;  // yellow on red

}  // namespace

int main() {
  using namespace kob;
  using namespace kob::widgets;
  Runtime rt;
  Console& con = rt.service<Console>();
  if (!con.useTerminal()) {
    std::fprintf(stderr, "widgets_demo: standard input and output must be a terminal\n");
    return 2;
  }
  Screen& s = con.screen();
  s.clear(0x07);
  s.drawBox(2, 4, 8, 60, 1, 0x07);
  s.write(3, 6, "Scheda cliente", 0x0F);
  s.write(5, 6, "Ragione sociale:", 0x07);
  s.write(6, 6, "Fido:", 0x07);
  s.write(9, 4, "F10 registra  Esc esce", 0x07);

  Value name = Value::text(std::string(30, ' '));
  Value credit = Value::number(0, 10, 2);
  FormReader form(rt);
  auto nameField = makeRef<FieldEditor>(rt, 5, 23, ValueAccessor::ofVariable(name), "@!");
  auto creditField = makeRef<FieldEditor>(rt, 6, 23, ValueAccessor::ofVariable(credit), "@E 999,999.99");
  for (auto* f : {nameField.get(), creditField.get()}) f->setColors(kFieldColor, kFocusColor);
  form.add(nameField);
  form.add(creditField);
  con.hotKeys().bind(key::kF10, [&form](Runtime&, int) {
    if (FieldEditor* f = form.current()) f->setExitState(ExitState::Write);
    return Value::logical(true);
  });
  form.display();
  for (;;) {
    form.read();
    if (form.lastExitState() != ExitState::Write) break;
    s.write(11, 4, "Registrato: " + std::string(name.asText()), 0x0A);
  }
  return 0;
}
