// Value storage: inline texts, shared text buffers, reference-counted parts.
#include "platform/core/value.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kob {

// A shared immutable text: count, size and the bytes in one allocation.
struct Value::TextBuf {
  // This count is a plain field that copyFrom and dropHeap change directly; TextBuf is not a
  // RefCounted.
  int32_t refs;
  uint32_t size;
  char data[1];

  static TextBuf* make(std::string_view s) {
    // The size is the header, the bytes and one more for a NUL terminator. The memory comes from
    // ::operator new with no constructor run, and dropHeap returns it with ::operator delete.
    void* mem = ::operator new(offsetof(TextBuf, data) + s.size() + 1);
    auto* t = static_cast<TextBuf*>(mem);
    t->refs = 1;
    t->size = static_cast<uint32_t>(s.size());
    std::memcpy(t->data, s.data(), s.size());
    t->data[s.size()] = '\0';
    return t;
  }
};

char typeLetter(ValueType t) {
  switch (t) {
    case ValueType::Nil: return 'U';
    case ValueType::Logical: return 'L';
    case ValueType::Number: return 'N';
    case ValueType::Date: return 'D';
    case ValueType::Text: return 'C';
    case ValueType::Array: return 'A';
    case ValueType::Block: return 'B';
    case ValueType::Object: return 'O';
  }
  // This is reached only by a kind outside the enum, which the switch does not cover.
  return 'U';
}

ArrayData::ArrayData(std::vector<Value> v) : items(std::move(v)) {}

Value::Value(const Value& o) noexcept { copyFrom(o); }

// The bytes move as they are and the source is reset to nil, so any reference changes owner with
// no count change.
Value::Value(Value&& o) noexcept {
  std::memcpy(static_cast<void*>(this), &o, sizeof(Value));
  o.rawInit();
}

Value& Value::operator=(const Value& o) noexcept {
  // Without this check, dropHeap could free a shared text or part before copyFrom counts it again.
  if (this != &o) {
    dropHeap();
    copyFrom(o);
  }
  return *this;
}

Value& Value::operator=(Value&& o) noexcept {
  if (this != &o) {
    dropHeap();
    std::memcpy(static_cast<void*>(this), &o, sizeof(Value));
    o.rawInit();
  }
  return *this;
}

// The kind is read from the source, before the copy: read back from the
// copy just made, it would wait for the wide stores to land.
void Value::copyFrom(const Value& o) noexcept {
  const bool text = o.heapText(), counted = o.hasHeap();
  std::memcpy(static_cast<void*>(this), &o, sizeof(Value));
  // Long texts count through their buffer's own field; arrays, blocks and objects count through
  // retain.
  if (text) ++u_.textBuf->refs;
  else if (counted) u_.heap->retain();
}

void Value::dropHeap() noexcept {
  if (heapText()) {
    if (--u_.textBuf->refs == 0) ::operator delete(u_.textBuf);
  } else if (hasHeap()) {
    u_.heap->release();
  }
}

Value Value::logical(bool b) {
  Value v;
  v.type_ = ValueType::Logical;
  v.u_.b = b;
  return v;
}

Value Value::number(double n, int width, int decimals) {
  Value v;
  v.type_ = ValueType::Number;
  v.u_.num = n;
  // Width and decimals are clamped to fit one byte: 300 is stored as 255, and -1 as 0.
  v.width_ = static_cast<uint8_t>(width < 0 ? 0 : width > 255 ? 255 : width);
  v.decimals_ = static_cast<uint8_t>(decimals < 0 ? 0 : decimals > 255 ? 255 : decimals);
  return v;
}

Value Value::date(Date d) {
  Value v;
  v.type_ = ValueType::Date;
  // The date is kept as its Julian day number; isEmpty counts day 0 as the empty date.
  v.u_.jd = d.julian();
  return v;
}

Value Value::text(std::string_view s) {
  Value v;
  // The kind and the length are stored in one write: the destructor reads
  // them together, and two separate byte writes would make that read wait.
  const bool inlined = s.size() <= kInlineText;
  // Lengths 0 to 22 are stored inline. kHeapText (0xFF) can never be an inline length, so it marks
  // a text held in a TextBuf.
  const uint8_t tag[2] = {static_cast<uint8_t>(ValueType::Text),
                          inlined ? static_cast<uint8_t>(s.size()) : kHeapText};
  // The single two-byte write depends on `inlineLen_` coming right after `type_`.
  static_assert(offsetof(Value, inlineLen_) == offsetof(Value, type_) + 1);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + offsetof(Value, type_), tag, sizeof tag);
  if (!inlined)
    v.u_.textBuf = TextBuf::make(s);
  else if (!s.empty())
    std::memcpy(v.u_.chars, s.data(), s.size());
  return v;
}

Value Value::array(Ref<ArrayData> a) {
  // A null part gives nil, so every non-nil counted Value points to a real object.
  if (!a) return Value();
  Value v;
  v.type_ = ValueType::Array;
  v.u_.heap = a.get();
  // The Value takes a count of its own; the `a` parameter drops its count when it ends, so the
  // part keeps exactly one count from this Value.
  a->retain();
  return v;
}

Value Value::array(std::vector<Value> items) { return array(makeRef<ArrayData>(std::move(items))); }

Value Value::newArray(size_t n) { return array(std::vector<Value>(n)); }

Value Value::block(Ref<BlockData> b) {
  if (!b) return Value();
  Value v;
  v.type_ = ValueType::Block;
  v.u_.heap = b.get();
  b->retain();
  return v;
}

Value Value::object(Ref<Object> o) {
  if (!o) return Value();
  Value v;
  v.type_ = ValueType::Object;
  v.u_.heap = o.get();
  o->retain();
  return v;
}

std::string_view Value::asText() const noexcept {
  if (type_ != ValueType::Text) return {};
  if (inlineLen_ == kHeapText) return std::string_view(u_.textBuf->data, u_.textBuf->size);
  return std::string_view(u_.chars, inlineLen_);
}

Value Value::withFormat(int width, int decimals) const {
  // Values other than numbers come back unchanged.
  if (type_ != ValueType::Number) return *this;
  return number(u_.num, width, decimals);
}

bool Value::isEmpty() const noexcept {
  switch (type_) {
    case ValueType::Nil: return true;
    case ValueType::Logical: return !u_.b;
    case ValueType::Number: return u_.num == 0.0;
    case ValueType::Date: return u_.jd == 0;
    case ValueType::Text:
      for (char c : asText())
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
      return true;
    case ValueType::Array: return asArray()->items.empty();
    case ValueType::Block:
    case ValueType::Object: return false;
  }
  return true;
}

bool Value::sameAs(const Value& o) const noexcept {
  if (type_ != o.type_) return false;
  switch (type_) {
    case ValueType::Nil: return true;
    case ValueType::Logical: return u_.b == o.u_.b;
    // Numbers compare exactly and their width and decimals are ignored, so 0.1+0.2 is not the same
    // as 0.3.
    case ValueType::Number: return u_.num == o.u_.num;
    case ValueType::Date: return u_.jd == o.u_.jd;
    case ValueType::Text: return asText() == o.asText();
    // Arrays, blocks and objects are the same only when they share one part; equal contents are
    // not enough.
    default: return u_.heap == o.u_.heap;
  }
}

const Value& nilValue() {
  // The static is built on the first call and lives until the program ends, so the returned
  // reference stays valid.
  static const Value nil;
  return nil;
}

}  // namespace kob
