// Value: the dynamic value of the expression language and of every function
// called by name.
//
// Kinds: nil, logical, number (a double with the display width and decimals
// xBase gives it), date (the empty date allowed), text (Windows-1252 bytes,
// binary-safe: NUL and 0x1A survive), array (shared, reference semantics),
// block (compiled code with parameters), object (a C++ class exposing members).
//
// A Value is 32 bytes and cheap to copy: texts of up to 22 bytes live inside
// it, longer ones in a shared immutable buffer; arrays, blocks and objects are
// reference counted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/ref.h"

namespace kob {

class Runtime;
class Value;

enum class ValueType : uint8_t { Nil, Logical, Number, Date, Text, Array, Block, Object };
// The kinds after Text are the counted ones (Value::ownsMemory relies on it).
static_assert(static_cast<uint8_t>(ValueType::Array) == static_cast<uint8_t>(ValueType::Text) + 1 &&
              static_cast<uint8_t>(ValueType::Object) == static_cast<uint8_t>(ValueType::Text) + 3);

// The one-letter type code of ValType(): U, L, N, D, C, A, B, O.
char typeLetter(ValueType t);

class ArrayData;

// A compiled block ({|a,b| ...} or a C++ callable). `call` runs it with the
// given arguments.
class BlockData : public RefCounted {
 public:
  virtual Value call(Runtime& rt, std::span<const Value> args) = 0;
  // The source text, for messages; may be empty for native blocks.
  virtual std::string_view source() const { return {}; }
};

// A C++ object visible to expressions. Member and method dispatch is done by
// the class table of the language layer, keyed by className().
class Object : public RefCounted {
 public:
  virtual std::string_view className() const = 0;
};

class Value {
 public:
  static constexpr size_t kInlineText = 22;

  Value() noexcept { rawInit(); }
  Value(const Value& o) noexcept;
  Value(Value&& o) noexcept;
  Value& operator=(const Value& o) noexcept;
  Value& operator=(Value&& o) noexcept;
  // Only texts and the kinds below them own memory; the rest end here
  // without a call.
  ~Value() {
    if (static_cast<uint8_t>(type_) >= static_cast<uint8_t>(ValueType::Text)) dropHeap();
  }

  // Constructors by kind.
  static Value nil() { return Value(); }
  static Value logical(bool b);
  // A number. width 0 means "not set" (the display layer picks 10 digits for
  // integers); decimals is the count shown after the point.
  static Value number(double n, int width = 0, int decimals = 0);
  static Value integer(int64_t n) { return number(static_cast<double>(n)); }
  static Value date(Date d);
  static Value text(std::string_view s);
  static Value array(Ref<ArrayData> a);
  static Value array(std::vector<Value> items);
  static Value newArray(size_t n);  // n nil elements
  static Value block(Ref<BlockData> b);
  static Value object(Ref<Object> o);

  ValueType type() const noexcept { return type_; }
  bool isNil() const noexcept { return type_ == ValueType::Nil; }
  bool isLogical() const noexcept { return type_ == ValueType::Logical; }
  bool isNumber() const noexcept { return type_ == ValueType::Number; }
  bool isDate() const noexcept { return type_ == ValueType::Date; }
  bool isText() const noexcept { return type_ == ValueType::Text; }
  bool isArray() const noexcept { return type_ == ValueType::Array; }
  bool isBlock() const noexcept { return type_ == ValueType::Block; }
  bool isObject() const noexcept { return type_ == ValueType::Object; }

  // Accessors. Each returns the neutral value of its kind (false, 0, the empty
  // date, "", null) when the Value is of another kind; callers that must tell
  // the difference test the type first.
  bool asLogical() const noexcept { return type_ == ValueType::Logical && u_.b; }
  double asNumber() const noexcept { return type_ == ValueType::Number ? u_.num : 0.0; }
  int width() const noexcept { return width_; }
  int decimals() const noexcept { return decimals_; }
  Date asDate() const noexcept {
    return type_ == ValueType::Date ? Date::fromJulian(u_.jd) : Date();
  }
  std::string_view asText() const noexcept;
  // asText() with a short text read in place, without a call: for the hot
  // paths that read a text per record (key and condition evaluation).
  [[gnu::always_inline]] std::string_view textView() const noexcept {
    if (type_ == ValueType::Text && inlineLen_ != kHeapText) return std::string_view(u_.chars, inlineLen_);
    return asText();
  }
  std::string textCopy() const { return std::string(asText()); }
  ArrayData* asArray() const noexcept;
  BlockData* asBlock() const noexcept {
    return type_ == ValueType::Block ? static_cast<BlockData*>(u_.heap) : nullptr;
  }
  Object* asObject() const noexcept {
    return type_ == ValueType::Object ? static_cast<Object*>(u_.heap) : nullptr;
  }

  // A number with other display width and decimals, same value.
  Value withFormat(int width, int decimals) const;

  // Empty() of the language: nil, false, 0, the empty date, a text of blanks
  // (spaces, tabs, CR, LF), an empty array.
  bool isEmpty() const noexcept;

  // True when the value holds a reference that its destructor drops: a text
  // too long to live inside it, an array, a block, an object. Any other value
  // is plain bytes, which may be copied as bytes and left without its
  // destructor.
  [[gnu::always_inline]] bool ownsMemory() const noexcept {
    return static_cast<uint8_t>(type_) > static_cast<uint8_t>(ValueType::Text) || heapText();
  }

  // Identity for arrays, blocks and objects; value equality for the rest
  // (texts byte for byte, numbers exactly). Used by AScan and tests.
  bool sameAs(const Value& o) const noexcept;

 private:
  struct TextBuf;

  void rawInit() noexcept {
    type_ = ValueType::Nil;
    inlineLen_ = 0;
    width_ = 0;
    decimals_ = 0;
    u_.heap = nullptr;
  }
  bool heapText() const noexcept { return type_ == ValueType::Text && inlineLen_ == kHeapText; }
  bool hasHeap() const noexcept {
    return type_ == ValueType::Array || type_ == ValueType::Block || type_ == ValueType::Object;
  }
  void dropHeap() noexcept;
  void copyFrom(const Value& o) noexcept;

  static constexpr uint8_t kHeapText = 0xFF;

  ValueType type_;
  uint8_t inlineLen_;  // text: length when inline, kHeapText when in a TextBuf
  uint8_t width_;
  uint8_t decimals_;
  uint32_t reserved_ = 0;
  union {
    bool b;
    double num;
    int32_t jd;
    RefCounted* heap;
    TextBuf* textBuf;
    char chars[kInlineText + 2];
  } u_;
};

static_assert(sizeof(Value) == 32);

// A shared array. Arrays are passed by reference: copying the Value shares it.
class ArrayData : public RefCounted {
 public:
  ArrayData() = default;
  explicit ArrayData(std::vector<Value> v);
  std::vector<Value> items;
};

inline ArrayData* Value::asArray() const noexcept {
  return type_ == ValueType::Array ? static_cast<ArrayData*>(u_.heap) : nullptr;
}


// A nil Value to return by reference.
const Value& nilValue();

}  // namespace kob
