// CallTrace: the stack of calls in progress that the error log shows: the
// functions called by name from expressions and the program's entry
// functions, each with its arguments and, where the caller names them, its
// local variables. A Runtime service: rt.service<kob::CallTrace>().
//
// A CallFrame pushes itself for the life of a C++ scope and pops itself when
// the scope ends, also when an error unwinds through it. The frame borrows
// its texts, arguments and locals: they must outlive it (they do when the
// frame is a local of the call it describes).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob {

class CallFrame;

class CallTrace {
 public:
  CallTrace() = default;
  explicit CallTrace(Runtime&) {}
  CallTrace(const CallTrace&) = delete;
  CallTrace& operator=(const CallTrace&) = delete;

  // The frames, outermost first.
  const std::vector<const CallFrame*>& frames() const { return frames_; }
  size_t depth() const { return frames_.size(); }

 private:
  friend class CallFrame;
  std::vector<const CallFrame*> frames_;
};

class CallFrame {
 public:
  struct Local {
    std::string_view name;
    const Value* value;
  };

  // A call by name (`module` empty) or an entry function of a source module.
  CallFrame(CallTrace& trace, std::string_view function, const Args* args, std::string_view module = {},
            int line = 0)
      : trace_(trace), function_(function), args_(args), module_(module), line_(line) {
    trace_.frames_.push_back(this);
  }
  CallFrame(Runtime& rt, std::string_view function, const Args* args, std::string_view module = {},
            int line = 0)
      : CallFrame(rt.service<CallTrace>(), function, args, module, line) {}
  ~CallFrame() {
    auto& f = trace_.frames_;
    if (!f.empty() && f.back() == this) f.pop_back();
    else unlinkOutOfOrder();
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

  // Shows a local variable of the call in the trace (the value is read when
  // the trace is written).
  void local(std::string_view name, const Value* value) { locals_.push_back({name, value}); }

  std::string_view function() const { return function_; }
  std::string_view module() const { return module_; }
  int line() const { return line_; }
  const Args* args() const { return args_; }
  const std::vector<Local>& locals() const { return locals_; }

 private:
  void unlinkOutOfOrder();

  CallTrace& trace_;
  std::string_view function_;
  const Args* args_;
  std::string_view module_;
  int line_;
  std::vector<Local> locals_;
};

}  // namespace kob
