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

#include <memory>
#include <new>
#include <span>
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
  std::vector<const CallFrame*> frames() const;
  size_t depth() const;

 private:
  friend class CallFrame;
  friend class KeptCallFrame;
  // The innermost frame; each frame links to the one it was pushed over, so
  // that a call pushes and pops with plain stores.
  CallFrame* top_ = nullptr;
};

class CallFrame {
 public:
  struct Local {
    std::string_view name;
    const Value* value;
  };

  // A call by name.
  CallFrame(CallTrace& trace, std::string_view function, const Args* args)
      : trace_(trace), below_(trace.top_), function_(function), args_(args) {
    trace_.top_ = this;
  }
  // An entry function of a source module, or a call by name when `module`
  // is empty and `line` 0.
  CallFrame(CallTrace& trace, std::string_view function, const Args* args, std::string_view module, int line)
      : CallFrame(trace, function, args) {
    if (module.empty() && !line) return;
    place().module = module;
    place().line = line;
  }
  CallFrame(Runtime& rt, std::string_view function, const Args* args)
      : CallFrame(rt.service<CallTrace>(), function, args) {}
  CallFrame(Runtime& rt, std::string_view function, const Args* args, std::string_view module, int line)
      : CallFrame(rt.service<CallTrace>(), function, args, module, line) {}
  ~CallFrame() {
    if (trace_.top_ == this) trace_.top_ = below_;
    else unlinkOutOfOrder();
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

  // Shows a local variable of the call in the trace (the value is read when
  // the trace is written).
  void local(std::string_view name, const Value* value) { place().locals.push_back({name, value}); }

  std::string_view function() const { return function_; }
  std::string_view module() const { return place_ ? place_->module : std::string_view(); }
  int line() const { return place_ ? place_->line : 0; }
  const Args* args() const { return args_; }
  std::span<const Local> locals() const {
    return place_ ? std::span<const Local>(place_->locals) : std::span<const Local>();
  }

 private:
  // Where an entry function runs and its locals: made only for the frames
  // that show them, so that a call by name pushes three words.
  struct Place {
    std::string_view module;
    int line = 0;
    std::vector<Local> locals;
  };
  Place& place() {
    if (!place_) place_ = std::make_unique<Place>();
    return *place_;
  }
  friend class CallTrace;
  void unlinkOutOfOrder();

  friend class KeptCallFrame;
  struct Kept {};
  // A frame made unlinked, with no arguments (see KeptCallFrame).
  CallFrame(CallTrace& trace, std::string_view function, Kept)
      : trace_(trace), below_(nullptr), function_(function), args_(nullptr) {}

  CallTrace& trace_;
  CallFrame* below_;
  std::string_view function_;
  const Args* args_;
  std::unique_ptr<Place> place_;
};

// The frame of a compiled call by name, kept by its node for the node's life
// and shown while the call runs: showing it writes the arguments and the
// links, not a whole frame. It shows one call at a time: a call of the same
// node further in (a block calling itself) shows a frame of its own.
class KeptCallFrame {
 public:
  KeptCallFrame(CallTrace& trace, std::string_view function) {
    new (raw_) CallFrame(trace, function, CallFrame::Kept{});
  }
  // The frame is left without its destructor: it is linked only while shown,
  // holds nothing of its own (no place), and the trace may end before the
  // node does.
  ~KeptCallFrame() = default;
  KeptCallFrame(const KeptCallFrame&) = delete;
  KeptCallFrame& operator=(const KeptCallFrame&) = delete;

  // Shows the frame with `args` for the life of the scope.
  class Shown {
   public:
    Shown(KeptCallFrame& kept, const Args* args) : f_(kept.frame()) {
      f_.args_ = args;
      f_.below_ = f_.trace_.top_;
      f_.trace_.top_ = &f_;
    }
    ~Shown() {
      if (f_.trace_.top_ == &f_) f_.trace_.top_ = f_.below_;
      else f_.unlinkOutOfOrder();
      f_.args_ = nullptr;
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

   private:
    CallFrame& f_;
  };

 private:
  CallFrame& frame() { return *std::launder(reinterpret_cast<CallFrame*>(raw_)); }
  alignas(CallFrame) unsigned char raw_[sizeof(CallFrame)];
};

}  // namespace kob
