// Fuzz target of the expression compiler: any text must compile or give a
// syntax error object with a position inside the text; nothing is evaluated.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/error.h"
#include "platform/lang/compiler.h"
#include "platform/lang/recover.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  Runtime rt;
  registerLanguageFunctions(rt);
  rt.functions().add("F", [](Runtime&, Args&) { return Value(); });
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Ref<ErrorObject> err;
  auto compiled = recover(rt, [&] { return compile(rt, text); }, &err);
  if (!compiled) {
    if (!err || err->expression != text) std::abort();
    if (err->position < 0 || static_cast<size_t>(err->position) > size) std::abort();
  } else if ((*compiled)->text() != text) {
    std::abort();
  }
  recover(rt, [&] { return compileBlock(rt, text); }, &err);
  return 0;
}
