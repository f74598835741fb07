// recover(): runs C++ code under an error handler that unwinds, and turns an
// unwinding error into an empty result instead of an exception.
//
//   Ref<ErrorObject> err;
//   if (auto v = recover(rt, [&] { return evaluate(rt, text); }, &err)) use(*v);
//   else report(err->summary());
//
// Errors raised inside `body` do not reach outer handlers; ErrorUnwind thrown
// through it (also from a handler further in) is caught. Other exceptions pass.
#pragma once

#include <optional>
#include <type_traits>

#include "platform/lang/runtime.h"

namespace kob {

// The result is what body returns (a Value when body returns nothing), or
// nothing when an error unwound.
template <class F, class R = std::invoke_result_t<F&>>
std::optional<std::conditional_t<std::is_void_v<R>, Value, R>> recover(Runtime& rt, F&& body,
                                                                        Ref<ErrorObject>* caught = nullptr) {
  Runtime::HandlerScope scope(rt, [](Runtime&, ErrorObject&) -> std::optional<Value> { return std::nullopt; });
  try {
    if constexpr (std::is_void_v<R>) {
      body();
      return Value();
    } else {
      return body();
    }
  } catch (const ErrorUnwind& u) {
    if (caught) *caught = u.error();
    return std::nullopt;
  }
}

}  // namespace kob
