// Named variables of the expression language: privates with dynamic scope and
// publics that live for the run. Names ignore case.
//
// A private is created through a PrivateScope, a C++ scope object: it hides any
// outer variable of the same name from everything called while the scope is
// open, and disappears when the scope ends, also when an error unwinds through
// it. A public is visible wherever no private of its name hides it.
//
// Every variable lives in a slot whose address stays fixed for the life of the
// variable, so a by-reference argument (@var) may point at it during a call.
//
// The Variables object is a service of the Runtime: rt.service<Variables>().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/value.h"

namespace kob {

class Runtime;
class PrivateScope;

// One name with every variable currently holding it. The compiler keeps a
// pointer to the Name of each identifier, so that a lookup at run time costs no
// hashing. A Name is never destroyed before its Variables.
class VariableName {
 public:
  explicit VariableName(std::string upper) : name_(std::move(upper)) {}
  const std::string& name() const { return name_; }
  // The visible variable: the innermost private, else the public; null when
  // the name has no variable.
  Value* visible() const {
    if (!privates_.empty()) return privates_.back();
    return public_.get();
  }
  bool hasPrivate() const { return !privates_.empty(); }
  Value* publicSlot() const { return public_.get(); }

 private:
  friend class Variables;
  friend class PrivateScope;
  std::string name_;
  std::vector<Value*> privates_;  // innermost last
  std::unique_ptr<Value> public_;
  uint64_t publicSerial_ = 0;  // when the public was created
};

class Variables {
 public:
  struct Visible {
    std::string name;  // upper case
    Value value;
  };

  Variables() = default;
  explicit Variables(Runtime&) {}
  Variables(const Variables&) = delete;
  Variables& operator=(const Variables&) = delete;

  // The Name record of `name` (created empty when new); stable for the life of
  // the Variables.
  VariableName* intern(std::string_view name);

  // The visible variable of that name, or null.
  Value* find(std::string_view name);
  bool exists(std::string_view name) { return find(name) != nullptr; }

  // Typed readers of the visible variable of that name. A name with no
  // variable reads nil, "", 0, an empty date or false, as does a variable of
  // another type: callers that must tell a missing variable use find().
  Value value(std::string_view name);
  std::string text(std::string_view name);
  double number(std::string_view name);
  Date date(std::string_view name);
  bool logical(std::string_view name);

  // Creates the public when it does not exist yet, with the initial value
  // false as the language gives new publics; returns its slot. An existing
  // public keeps its value.
  Value& declarePublic(std::string_view name);
  // Sets the public, creating it when needed.
  Value& setPublic(std::string_view name, Value v);
  // Removes a public (no effect on privates of the same name).
  void releasePublic(std::string_view name);

  // Assigns the visible variable; with none, creates a private in the
  // innermost open scope, or a public when no scope is open.
  Value& assign(std::string_view name, Value v);
  Value& assign(VariableName* name, Value v);

  // The visible privates, most recent first (for the error log).
  std::vector<Visible> visiblePrivates() const;
  // Every public, most recently created first (for the error log).
  std::vector<Visible> visiblePublics() const;
  // Count of open private scopes.
  size_t scopeDepth() const { return scopes_.size(); }

 private:
  friend class PrivateScope;
  // Keys are upper case; a name in any case finds its key without a copy.
  std::unordered_map<std::string, std::unique_ptr<VariableName>, AsciiCaselessHash, AsciiCaselessEqual> names_;
  std::vector<PrivateScope*> scopes_;  // innermost last
  uint64_t nextSerial_ = 0;
};

// Creates privates for the life of a C++ scope. Scopes nest like the calls that
// open them; a scope cannot be copied or moved and must end before its Runtime.
class PrivateScope {
 public:
  explicit PrivateScope(Runtime& rt);
  ~PrivateScope();
  PrivateScope(const PrivateScope&) = delete;
  PrivateScope& operator=(const PrivateScope&) = delete;

  // Creates a private that hides every outer variable of that name and returns
  // its slot. Declaring a name twice in the same scope keeps one variable and
  // sets its value.
  Value& declare(std::string_view name, Value initial = Value());

 private:
  friend class Variables;
  struct Slot {
    VariableName* name;
    uint64_t serial;
    std::unique_ptr<Value> value;
  };
  Variables& vars_;
  std::vector<Slot> slots_;
};

}  // namespace kob
