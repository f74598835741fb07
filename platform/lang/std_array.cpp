// Array functions: Array, AAdd, ASize, AIns, ADel, AScan, AEval, ASort,
// AClone, AFill, ATail, ACopy. Arrays are shared: the functions change the
// array they are given and return it. Blocks passed to AScan, AEval and ASort
// may do anything, including changing the array: AScan and AEval re-check the
// bounds at every step, ASort sorts a copy and writes it back at the end.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/lang/operators.h"
#include "platform/lang/stdlib.h"

namespace kob::stdlib {

namespace {

constexpr int64_t kMaxElements = 1 << 22;

using Items = std::vector<Value>;
Items& items(const Value& v) { return v.asArray()->items; }
int64_t num(const Args& a, int i) { return toInteger(a[i].asNumber()); }
bool optNumber(const Args& a, int i) { return !a.has(i) || a[i].isNumber(); }

// The 0-based range [from, to) chosen by 1-based start and count arguments.
std::pair<size_t, size_t> range(const Args& a, int startArg, size_t size) {
  int64_t start = a.has(startArg) ? std::max<int64_t>(num(a, startArg), 1) : 1;
  if (start > static_cast<int64_t>(size)) return {size, size};
  int64_t left = static_cast<int64_t>(size) - start + 1;
  int64_t count = a.has(startArg + 1) ? std::clamp<int64_t>(num(a, startArg + 1), 0, left) : left;
  return {static_cast<size_t>(start - 1), static_cast<size_t>(start - 1 + count)};
}

Value makeArray(const std::vector<int64_t>& dims, size_t level) {
  Value v = Value::newArray(static_cast<size_t>(dims[level]));
  if (level + 1 < dims.size())
    for (auto& item : items(v)) item = makeArray(dims, level + 1);
  return v;
}

Value arrayFn(Runtime& rt, Args& a) {
  std::vector<int64_t> dims;
  int64_t total = 1;
  for (int i = 0; i < a.size(); ++i) {
    if (!a[i].isNumber() || num(a, i) < 0) return argumentError(rt, "ARRAY", a, 1131);
    dims.push_back(num(a, i));
    total *= std::max<int64_t>(dims.back(), 1);
    if (total > kMaxElements) return argumentError(rt, "ARRAY", a, 1131);
  }
  if (dims.empty()) return Value();
  return makeArray(dims, 0);
}

Value aAdd(Runtime& rt, Args& a) {
  if (!a[0].isArray()) return argumentError(rt, "AADD", a, 1123);
  items(a[0]).push_back(a[1]);
  return a[1];
}

Value aSize(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !a[1].isNumber() || num(a, 1) > kMaxElements) return argumentError(rt, "ASIZE", a, 2023);
  items(a[0]).resize(static_cast<size_t>(std::max<int64_t>(num(a, 1), 0)));
  return a[0];
}

// AIns(array, position): a nil at the position, the last element falls off.
Value aIns(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !optNumber(a, 1)) return argumentError(rt, "AINS", a, 2005);
  Items& v = items(a[0]);
  int64_t pos = a.has(1) ? num(a, 1) : 1;
  if (pos >= 1 && pos <= static_cast<int64_t>(v.size())) {
    std::rotate(v.begin() + (pos - 1), v.end() - 1, v.end());
    v[static_cast<size_t>(pos - 1)] = Value();
  }
  return a[0];
}

// ADel(array, position): the elements after it move up, the last becomes nil.
Value aDel(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !optNumber(a, 1)) return argumentError(rt, "ADEL", a, 2004);
  Items& v = items(a[0]);
  int64_t pos = a.has(1) ? num(a, 1) : 1;
  if (pos >= 1 && pos <= static_cast<int64_t>(v.size())) {
    std::rotate(v.begin() + (pos - 1), v.begin() + pos, v.end());
    v.back() = Value();
  }
  return a[0];
}

// Equality of AScan: same kind, texts by the "=" rule under SET EXACT.
bool scanEqual(const Runtime& rt, const Value& item, const Value& wanted) {
  if (item.type() != wanted.type()) return false;
  if (item.isText()) return textEqual(item.asText(), wanted.asText(), rt.settings().exact);
  return item.sameAs(wanted);
}

Value aScan(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !optNumber(a, 2) || !optNumber(a, 3)) return argumentError(rt, "ASCAN", a, 2009);
  Value array = a[0];  // keeps the array alive while blocks run
  auto [from, to] = range(a, 2, items(array).size());
  for (size_t i = from; i < to && i < items(array).size(); ++i) {
    Value item = items(array)[i];
    bool hit = a[1].isBlock() ? a[1].asBlock()
                                    ->call(rt, std::vector<Value>{item, Value::integer(static_cast<int64_t>(i) + 1)})
                                    .asLogical()
                              : scanEqual(rt, item, a[1]);
    if (hit) return Value::integer(static_cast<int64_t>(i) + 1);
  }
  return Value::integer(0);
}

Value aEval(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !a[1].isBlock() || !optNumber(a, 2) || !optNumber(a, 3))
    return argumentError(rt, "AEVAL", a, 2017);
  Value array = a[0], block = a[1];
  auto [from, to] = range(a, 2, items(array).size());
  for (size_t i = from; i < to && i < items(array).size(); ++i) {
    Value item = items(array)[i];
    block.asBlock()->call(rt, std::vector<Value>{item, Value::integer(static_cast<int64_t>(i) + 1)});
  }
  return array;
}

// The default order of ASort: by kind first, then numbers, dates, texts by
// the collation, false before true.
bool defaultLess(const Value& x, const Value& y) {
  if (x.type() != y.type()) return x.type() < y.type();
  switch (x.type()) {
    case ValueType::Number:
      return x.asNumber() < y.asNumber();
    case ValueType::Date:
      return x.asDate() < y.asDate();
    case ValueType::Text:
      return collation::compare(x.asText(), y.asText()) < 0;
    case ValueType::Logical:
      return !x.asLogical() && y.asLogical();
    default:
      return false;
  }
}

// A stable merge sort that stays in bounds whatever the comparison answers.
template <class Less>
void mergeSort(Items& v, Less less) {
  Items buf(v.size());
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
      size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buf[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) buf[k++] = v[i++];
      while (j < hi) buf[k++] = v[j++];
    }
    v.swap(buf);
  }
}

Value aSort(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !optNumber(a, 1) || !optNumber(a, 2) || (a.has(3) && !a[3].isBlock()))
    return argumentError(rt, "ASORT", a, 2014);
  Value array = a[0];
  auto [from, to] = range(a, 1, items(array).size());
  Items part(items(array).begin() + static_cast<std::ptrdiff_t>(from),
             items(array).begin() + static_cast<std::ptrdiff_t>(to));
  if (a.has(3)) {
    Value block = a[3];
    mergeSort(part, [&](const Value& x, const Value& y) {
      return block.asBlock()->call(rt, std::vector<Value>{x, y}).asLogical();
    });
  } else {
    mergeSort(part, defaultLess);
  }
  Items& v = items(array);
  for (size_t i = 0; i < part.size() && from + i < v.size(); ++i) v[from + i] = part[i];
  return array;
}

// A deep copy; an array met twice (shared or containing itself) is copied
// once, so the copy has the same shape and cycles end.
Value cloneOf(const Value& v, std::unordered_map<const ArrayData*, Value>& done) {
  if (!v.isArray()) return v;
  if (auto it = done.find(v.asArray()); it != done.end()) return it->second;
  Value copy = Value::newArray(0);
  done.emplace(v.asArray(), copy);
  const Items& source = items(v);
  Items& target = items(copy);
  target.reserve(source.size());
  for (const auto& item : source) target.push_back(cloneOf(item, done));
  return copy;
}

Value aClone(Runtime&, Args& a) {
  std::unordered_map<const ArrayData*, Value> done;
  return a[0].isArray() ? cloneOf(a[0], done) : Value();
}

Value aFill(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !optNumber(a, 2) || !optNumber(a, 3)) return argumentError(rt, "AFILL", a, 2016);
  auto [from, to] = range(a, 2, items(a[0]).size());
  for (size_t i = from; i < to; ++i) items(a[0])[i] = a[1];
  return a[0];
}

Value aTail(Runtime& rt, Args& a) {
  if (!a[0].isArray()) return argumentError(rt, "ATAIL", a, 2018);
  return items(a[0]).empty() ? Value() : items(a[0]).back();
}

// ACopy(source, target [, start [, count [, target position]]]): the target
// keeps its length.
Value aCopy(Runtime& rt, Args& a) {
  if (!a[0].isArray() || !a[1].isArray() || !optNumber(a, 2) || !optNumber(a, 3) || !optNumber(a, 4))
    return argumentError(rt, "ACOPY", a, 2019);
  Items source = items(a[0]);  // a copy: source and target may be the same array
  Items& target = items(a[1]);
  auto [from, to] = range(a, 2, source.size());
  int64_t at = a.has(4) ? std::max<int64_t>(num(a, 4), 1) - 1 : 0;
  for (size_t i = from; i < to && static_cast<size_t>(at) < target.size(); ++i, ++at)
    target[static_cast<size_t>(at)] = source[i];
  return a[1];
}

}  // namespace

void registerArrayFunctions(Runtime& rt) {
  auto& f = rt.functions();
  f.add("ARRAY", arrayFn);
  f.add("AADD", aAdd);
  f.add("ASIZE", aSize);
  f.add("AINS", aIns);
  f.add("ADEL", aDel);
  f.add("ASCAN", aScan);
  f.add("AEVAL", aEval);
  f.add("ASORT", aSort);
  f.add("ACLONE", aClone);
  f.add("AFILL", aFill);
  f.add("ATAIL", aTail);
  f.add("ACOPY", aCopy);
}

}  // namespace kob::stdlib
