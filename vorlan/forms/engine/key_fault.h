// KeyFault: a key's handler that fails unexpectedly. An exception that
// escapes the expression of a form or field key, or a hot key run while a
// field is edited, becomes the framework's error "Errore interno nella
// funzione del tasto" (subsystem "Vorlan", subcode util::kKeyFault, the
// key's expression as its operation, the exception's own text as its
// argument, a default allowed) raised through the error handlers: the
// central one shows and logs it and gives false, so the key did nothing and
// the form goes on with what was typed. The ends of the run itself
// (ErrorUnwind, ProgramExit, InputExhausted, TerminalEnd) pass through.
#pragma once

#include <exception>
#include <string_view>

#include "platform/console/headless.h"
#include "platform/console/terminal_end.h"
#include "platform/core/error.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/runtime.h"

namespace kob::forms {

// Raises the framework's error of a failed key; what the handler gives
// (false when it gives nothing usable).
Value keyFault(Runtime& rt, std::string_view expression, std::string_view detail);

// Runs `step` (which returns a Value) under the guard.
template <class Step>
Value guardedKey(Runtime& rt, std::string_view expression, Step&& step) {
  try {
    return step();
  } catch (const ErrorUnwind&) {
    throw;
  } catch (const ProgramExit&) {
    throw;
  } catch (const InputExhausted&) {
    throw;
  } catch (const TerminalEnd&) {
    throw;
  } catch (const std::exception& e) {
    return keyFault(rt, expression, e.what());
  } catch (...) {
    return keyFault(rt, expression, "eccezione non identificata");
  }
}

}  // namespace kob::forms
