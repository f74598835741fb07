// Runtime: the one object that owns all process-wide state of the program:
// SET settings, the registered functions, the error-handler stack, the hook to
// table fields and the services of the layers above (named variables and the
// expression compiler here; work areas, keyboard, screen above). There are no
// other mutable globals; a test builds a fresh Runtime.
//
// One Runtime is used by one thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/settings.h"
#include "platform/core/value.h"

namespace kob {

class Runtime;

// The arguments of a call by name. An argument passed by reference (@var) is
// written back through assign(); assign() on a value argument only changes the
// local copy.
class Args {
 public:
  Args(Value* values, Value** refs, int count) : values_(values), refs_(refs), count_(count) {}
  explicit Args(std::span<Value> values)
      : values_(values.data()), refs_(nullptr), count_(static_cast<int>(values.size())) {}

  int size() const { return count_; }
  const Value& operator[](int i) const { return within(i) ? values_[i] : nilValue(); }
  bool has(int i) const { return within(i) && !values_[i].isNil(); }
  bool isRef(int i) const { return refs_ && within(i) && refs_[i]; }
  void assign(int i, Value v) {
    if (!within(i)) return;
    if (isRef(i)) *refs_[i] = v;
    values_[i] = std::move(v);
    assigned_ = true;
  }
  // True once assign() has changed an argument: until then the caller's
  // values are as it made them.
  bool assigned() const { return assigned_; }

 private:
  // One unsigned comparison: a negative index is out of range too.
  bool within(int i) const { return static_cast<unsigned>(i) < static_cast<unsigned>(count_); }
  Value* values_;
  Value** refs_;
  int count_;
  bool assigned_ = false;
};

using NativeFunction = Value (*)(Runtime&, Args&);

// Functions callable by name from expressions. Names are stored upper case;
// lookups ignore case.
class FunctionRegistry {
 public:
  struct Entry {
    std::string name;
    NativeFunction fn = nullptr;
    // Side-effect free: reads its arguments (and the current record) and
    // changes nothing, so index keys and conditions may call it.
    bool pure = false;
  };
  // Adds or replaces a function (replacing clears its pure flag). An Entry,
  // once created, stays at the same address for the life of the registry
  // (replacing changes its fn), so the compiler may keep pointers to entries.
  void add(std::string_view name, NativeFunction fn);
  // Flags functions already added as side-effect free; names not added are
  // left alone.
  void markPure(std::initializer_list<std::string_view> names);
  const Entry* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  std::vector<std::string> names() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<Entry>> map_;
};

// A resolved table field, as the table engine hands it out.
struct FieldSlot {
  void* area = nullptr;
  int field = -1;
};

// How expressions reach table fields. The table engine installs one with
// Runtime::setFieldAccess; without it, every identifier is a variable.
class FieldAccess {
 public:
  virtual ~FieldAccess() = default;
  // Changes whenever the current area changes or an area is opened or closed;
  // a resolution made under one epoch stays valid until it changes. A plain
  // counter that the implementation moves on (epoch_): every evaluation that
  // reads a field looks at it, without a call.
  uint64_t epoch() const { return epoch_; }
  // Finds `field` in the area named `alias` (empty: the current area).
  virtual bool find(std::string_view alias, std::string_view field, FieldSlot& out) = 0;
  virtual bool hasAlias(std::string_view alias) const = 0;
  virtual Value get(const FieldSlot& slot) = 0;
  // Raises its own error (data type, data width, not locked) on failure.
  virtual void put(const FieldSlot& slot, const Value& v) = 0;
  // For alias->(expression): the current area number, and selecting one.
  virtual int currentArea() const = 0;
  virtual bool selectAlias(std::string_view alias) = 0;
  virtual void selectArea(int area) = 0;

 protected:
  uint64_t epoch_ = 1;
};

// An error handler: returns a value to give to the failing operation, or
// nothing to unwind.
using ErrorHandler = std::function<std::optional<Value>(Runtime&, ErrorObject&)>;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  FunctionRegistry& functions() { return functions_; }
  const FunctionRegistry& functions() const { return functions_; }

  // Errors. raise() passes the error to the innermost handler: its value is
  // returned to the caller; when it gives none (or there is no handler) the
  // error unwinds as ErrorUnwind. fail() never returns.
  Value raise(Ref<ErrorObject> error);
  [[noreturn]] void fail(Ref<ErrorObject> error);

  // Where expression evaluation stands: the text being evaluated and the
  // position of the operation running. raise() gives both to an error that
  // has no expression yet, so errors raised by called functions say where
  // they come from. Kept by the expression evaluator.
  struct EvalSite {
    const std::string* text = nullptr;
    int position = -1;
  };
  EvalSite& evalSite() { return evalSite_; }
  // Makes the evaluation site point at `text` while in scope. The two fields
  // are saved one by one: copying the pair at once reads back, as one wide
  // load, what narrower stores have just written.
  class SiteScope {
   public:
    SiteScope(Runtime& rt, const std::string* text)
        : site_(rt.evalSite()), savedText_(site_.text), savedPosition_(site_.position) {
      site_.text = text;
      site_.position = -1;
    }
    ~SiteScope() {
      site_.text = savedText_;
      site_.position = savedPosition_;
    }
    SiteScope(const SiteScope&) = delete;
    SiteScope& operator=(const SiteScope&) = delete;

   private:
    EvalSite& site_;
    const std::string* savedText_;
    int savedPosition_;
  };

  // Installs a handler for the life of the scope.
  class HandlerScope {
   public:
    HandlerScope(Runtime& rt, ErrorHandler h);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    Runtime& rt_;
  };
  size_t handlerDepth() const { return handlers_.size(); }

  // Table fields.
  void setFieldAccess(FieldAccess* access) { fieldAccess_ = access; }
  FieldAccess* fieldAccess() const { return fieldAccess_; }

  // Services of the layers above, one instance of each type per Runtime,
  // created on first use with T(Runtime&) or T(), destroyed with the Runtime
  // in reverse order of creation. Lookups are on hot paths (every field read
  // reaches the work areas through here), so each type gets a small number
  // once per process and a Runtime keeps its services in a vector by number.
  template <class T>
  T& service() {
    const size_t id = serviceId<T>();
    if (id < slots_.size() && slots_[id]) return *static_cast<T*>(slots_[id]);
    T* made;
    if constexpr (std::is_constructible_v<T, Runtime&>) made = new T(*this);
    else made = new T();
    // The constructor may have made other services, growing the slots.
    if (id >= slots_.size()) slots_.resize(id + 1, nullptr);
    slots_[id] = made;
    serviceOrder_.push_back({made, id, [](void* p) { delete static_cast<T*>(p); }});
    return *made;
  }
  template <class T>
  T* findService() {
    const size_t id = serviceId<T>();
    return id < slots_.size() ? static_cast<T*>(slots_[id]) : nullptr;
  }

 private:
  struct OwnedService {
    void* ptr;
    size_t id;
    void (*destroy)(void*);
  };

  // Numbers handed out to service types, the same in every Runtime of the
  // process; the first type gets 0.
  static size_t nextServiceId();
  template <class T>
  static size_t serviceId() {
    static const size_t id = nextServiceId();
    return id;
  }

  Settings settings_;
  FunctionRegistry functions_;
  std::vector<ErrorHandler> handlers_;
  FieldAccess* fieldAccess_ = nullptr;
  EvalSite evalSite_;
  std::vector<void*> slots_;  // by service number; null when not made
  std::vector<OwnedService> serviceOrder_;
};

// Upper-case ASCII copy of a name.
std::string upperName(std::string_view name);

}  // namespace kob
