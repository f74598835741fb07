// The class table: member and method dispatch for objects in expressions, and
// the members of the error object.
#include "platform/lang/classes.h"

#include "platform/core/error.h"

namespace kob {

// Registers under the upper-cased name, so later lookups ignore case. A second registration of the
// same name replaces the first. A parent's entry of that name is hidden because lookups stop at
// the first class that has it. Returns this class so calls can be chained.
ClassInfo& ClassInfo::member(std::string_view name, MemberGetter get, MemberSetter set) {
  members_[upperName(name)] = Member{std::move(get), std::move(set)};
  return *this;
}

// Methods live in a map apart from members, so one name can be both a method and a member; call()
// tries the method first.
ClassInfo& ClassInfo::method(std::string_view name, MethodFunction fn) {
  methods_[upperName(name)] = std::move(fn);
  return *this;
}

// Walks this class and then each parent through parent_ until the pointer is null, returning the
// first match. A child's member therefore hides one of the same name in an ancestor.
const ClassInfo::Member* ClassInfo::findMember(std::string_view name) const {
  std::string key = upperName(name);
  for (const ClassInfo* c = this; c; c = c->parent_) {
    auto it = c->members_.find(key);
    if (it != c->members_.end()) return &it->second;
  }
  return nullptr;
}

// Same walk as findMember, over the method maps.
const MethodFunction* ClassInfo::findMethod(std::string_view name) const {
  std::string key = upperName(name);
  for (const ClassInfo* c = this; c; c = c->parent_) {
    auto it = c->methods_.find(key);
    if (it != c->methods_.end()) return &it->second;
  }
  return nullptr;
}

namespace {

// Chooses the conversion from the field's C++ type at compile time: a string field reads and
// writes text, a bool field reads and writes a logical, and any other field is read as an integer
// and written through static_cast. For example, writing 3.7 to an integral field stores 3.
template <class T>
void errorMember(ClassInfo& c, std::string_view name, T ErrorObject::*field) {
  c.memberOf<ErrorObject>(
      name,
      [field](Runtime&, ErrorObject& e) -> Value {
        if constexpr (std::is_same_v<T, std::string>) return Value::text(e.*field);
        else if constexpr (std::is_same_v<T, bool>) return Value::logical(e.*field);
        else return Value::integer(e.*field);
      },
      [field](Runtime&, ErrorObject& e, const Value& v) {
        if constexpr (std::is_same_v<T, std::string>) e.*field = v.textCopy();
        else if constexpr (std::is_same_v<T, bool>) e.*field = v.asLogical();
        else e.*field = static_cast<T>(v.asNumber());
      });
}

// Every member here has a setter except args, which is read-only, so assign() raises 1005 for it.
// The exposed names are case-folded, so subSystem, SUBSYSTEM and subsystem all reach the same
// field.
void defineErrorClass(ClassTable& table) {
  ClassInfo& c = table.define("ERROR");
  errorMember(c, "genCode", &ErrorObject::genCode);
  errorMember(c, "subCode", &ErrorObject::subCode);
  errorMember(c, "osCode", &ErrorObject::osCode);
  errorMember(c, "severity", &ErrorObject::severity);
  errorMember(c, "tries", &ErrorObject::tries);
  errorMember(c, "canRetry", &ErrorObject::canRetry);
  errorMember(c, "canDefault", &ErrorObject::canDefault);
  errorMember(c, "canSubstitute", &ErrorObject::canSubstitute);
  errorMember(c, "subSystem", &ErrorObject::subsystem);
  errorMember(c, "description", &ErrorObject::description);
  errorMember(c, "operation", &ErrorObject::operation);
  errorMember(c, "fileName", &ErrorObject::fileName);
  c.memberOf<ErrorObject>("args", [](Runtime&, ErrorObject& e) { return Value::array(e.args); });
}

// Builds a BASE error whose operation is the member or method name, with the receiving object as
// its first argument.
Ref<ErrorObject> sendError(int genCode, int subCode, const char* description, std::string_view name,
                           Object& obj) {
  auto e = makeError(genCode, subCode, "BASE", description, std::string(name));
  e->args.push_back(Value::object(Ref<Object>(&obj)));
  return e;
}

}  // namespace

// Every table starts with ERROR defined, before any other class is registered.
ClassTable::ClassTable() { defineErrorClass(*this); }

// Asking again for a name already defined returns the existing class and ignores the parent
// argument. Each class sits behind a unique_ptr, so its address stays fixed when the map rehashes,
// and references and parent pointers stay valid.
ClassInfo& ClassTable::define(std::string_view className, const ClassInfo* parent) {
  std::string key = upperName(className);
  auto it = classes_.find(key);
  if (it != classes_.end()) return *it->second;
  auto made = std::make_unique<ClassInfo>(key, parent);
  ClassInfo& ref = *made;
  classes_.emplace(std::move(key), std::move(made));
  return ref;
}

const ClassInfo* ClassTable::find(std::string_view className) const {
  auto it = classes_.find(upperName(className));
  return it == classes_.end() ? nullptr : it->second.get();
}

// The one-element array gives Args a valid pointer while the count stays 0. Because the read goes
// through call(), a method of that name wins over a member of that name.
Value ClassTable::send(Runtime& rt, Object& obj, std::string_view name) const {
  Value none[1];
  Args args(none, nullptr, 0);
  return call(rt, obj, name, args);
}

// The class is found from obj.className() on every call. A method runs with whatever arguments
// were given. A member getter is used only when there are no arguments, so `o:x(1)` on a
// member-only x raises 1004.
Value ClassTable::call(Runtime& rt, Object& obj, std::string_view name, Args& args) const {
  if (const ClassInfo* c = find(obj.className())) {
    if (const MethodFunction* m = c->findMethod(name)) return (*m)(rt, obj, args);
    if (args.size() == 0) {
      if (const ClassInfo::Member* mem = c->findMember(name)) return mem->get(rt, obj);
    }
  }
  // Returns whatever rt.raise gives back for the error.
  return rt.raise(sendError(eg::kNoMethod, 1004, "No exported method", name, obj));
}

// Needs a member that has a setter. A missing member, a read-only member or an unregistered class
// raises 1005 with the object and then the value as arguments.
void ClassTable::assign(Runtime& rt, Object& obj, std::string_view name, const Value& v) const {
  if (const ClassInfo* c = find(obj.className())) {
    const ClassInfo::Member* mem = c->findMember(name);
    if (mem && mem->set) {
      mem->set(rt, obj, v);
      return;
    }
  }
  auto e = sendError(eg::kNoVarMethod, 1005, "No exported variable", name, obj);
  e->args.push_back(v);
  rt.raise(e);
}

}  // namespace kob
