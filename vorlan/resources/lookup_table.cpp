// LookupTable: decoding of the value serialisation used by lookup tables.
#include "vorlan/resources/lookup_table.h"

#include <string>
#include <vector>

namespace kob::res {

namespace {

constexpr int kMaxDepth = 16;

class Decoder {
 public:
  explicit Decoder(std::string_view b) : b_(b) {}

  // Reads one value at the cursor and recurses for array items. depth counts nested arrays and
  // stops at kMaxDepth, so deeply nested input fails instead of recursing without end.
  std::optional<Value> value(int depth) {
    int code = byte();
    switch (code) {
      case 0x00: return Value();
      case 0x1D: return Value::text("");
      case 0x0B: {
        int n = byte();
        // A length beyond the bytes left fails rather than taking a short text.
        if (n < 0 || !has(static_cast<size_t>(n))) return std::nullopt;
        return Value::text(take(static_cast<size_t>(n)));
      }
      case 0x1E: {
        int n = byte(), blanks = byte();
        if (n < 0 || blanks < 0 || !has(static_cast<size_t>(n))) return std::nullopt;
        std::string s(take(static_cast<size_t>(n)));
        // For the bytes 0x1E, 2, 3, "AB" the text is "AB" followed by three blanks: "AB   ".
        s.append(static_cast<size_t>(blanks), ' ');
        return Value::text(s);
      }
      case 0x0E: {
        int n = byte();
        if (n < 0 || depth >= kMaxDepth) return std::nullopt;
        std::vector<Value> items;
        for (int i = 0; i < n; ++i) {
          std::optional<Value> v = value(depth + 1);
          if (!v) return std::nullopt;
          items.push_back(*v);
        }
        return Value::array(std::move(items));
      }
      default: return std::nullopt;
    }
  }
  bool done() const { return at_ == b_.size(); }

 private:
  // -1 marks the end of input, and every caller treats it as a failure.
  int byte() { return at_ < b_.size() ? static_cast<unsigned char>(b_[at_++]) : -1; }
  bool has(size_t n) const { return b_.size() - at_ >= n; }
  std::string_view take(size_t n) {
    std::string_view s = b_.substr(at_, n);
    at_ += n;
    return s;
  }

  std::string_view b_;
  size_t at_ = 0;
};

}  // namespace

std::optional<Value> LookupTable::decode(std::string_view bytes) {
  Decoder d(bytes);
  std::optional<Value> v = d.value(0);
  // Bytes left over after the first value make the whole input invalid.
  if (!v || !d.done()) return std::nullopt;
  return v;
}

}  // namespace kob::res
