// The class table: how C++ objects show members and methods to expressions
// (`ThisApp():cTmpPath`, `ThisReport():SetPRC(48,0)`, `o:x := 1`).
//
// Each class is registered once under the name its objects give from
// Object::className() (case ignored), with member getters and setters and
// methods taking Args. A class may name a parent whose members and methods it
// inherits. The table is a service of the Runtime: rt.service<ClassTable>().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob {

using MemberGetter = std::function<Value(Runtime&, Object&)>;
using MemberSetter = std::function<void(Runtime&, Object&, const Value&)>;
using MethodFunction = std::function<Value(Runtime&, Object&, Args&)>;

class ClassInfo {
 public:
  ClassInfo(std::string upperName, const ClassInfo* parent) : name_(std::move(upperName)), parent_(parent) {}

  const std::string& name() const { return name_; }
  const ClassInfo* parent() const { return parent_; }

  // A member readable (and, with a setter, writable) from expressions.
  ClassInfo& member(std::string_view name, MemberGetter get, MemberSetter set = nullptr);
  ClassInfo& method(std::string_view name, MethodFunction fn);

  // Typed helpers: the object is cast to T, which must be the C++ class of
  // every object that reports this class name.
  template <class T, class G>
  ClassInfo& memberOf(std::string_view name, G get) {
    return member(name, [get](Runtime& rt, Object& o) { return get(rt, static_cast<T&>(o)); });
  }
  template <class T, class G, class S>
  ClassInfo& memberOf(std::string_view name, G get, S set) {
    return member(
        name, [get](Runtime& rt, Object& o) { return get(rt, static_cast<T&>(o)); },
        [set](Runtime& rt, Object& o, const Value& v) { set(rt, static_cast<T&>(o), v); });
  }
  template <class T, class F>
  ClassInfo& methodOf(std::string_view name, F fn) {
    return method(name, [fn](Runtime& rt, Object& o, Args& a) { return fn(rt, static_cast<T&>(o), a); });
  }

  struct Member {
    MemberGetter get;
    MemberSetter set;
  };
  // Lookups ignore case and search the parents.
  const Member* findMember(std::string_view name) const;
  const MethodFunction* findMethod(std::string_view name) const;

 private:
  std::string name_;
  const ClassInfo* parent_;
  std::unordered_map<std::string, Member> members_;
  std::unordered_map<std::string, MethodFunction> methods_;
};

class ClassTable {
 public:
  ClassTable();
  explicit ClassTable(Runtime&) : ClassTable() {}

  // Registers a class (or returns the one already registered under that name).
  ClassInfo& define(std::string_view className, const ClassInfo* parent = nullptr);
  const ClassInfo* find(std::string_view className) const;

  // Reads `obj:name`: a member, else a method called with no arguments.
  // Raises BASE 1004 "No exported method" (eg::kNoMethod) when neither exists.
  Value send(Runtime& rt, Object& obj, std::string_view name) const;
  // Calls `obj:name(args)`: a method, else (with no arguments) a member.
  Value call(Runtime& rt, Object& obj, std::string_view name, Args& args) const;
  // Writes `obj:name := v`. Raises BASE 1005 "No exported variable"
  // (eg::kNoVarMethod) when the member is missing or read-only.
  void assign(Runtime& rt, Object& obj, std::string_view name, const Value& v) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace kob
