// Encoding of record intents: recno (4), count (2), then per key the tag name
// (1 + bytes), flags (1: bit 0 remove, bit 1 add) and both keys (2 + bytes each).
#include "platform/dbf/table_intent.h"

namespace kob::dbf {
namespace {

void putIntentInt(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

class IntentReader {
 public:
  explicit IntentReader(std::string_view b) : b_(b) {}
  bool integer(uint32_t& v, int bytes) {
    if (at_ + static_cast<size_t>(bytes) > b_.size()) return false;
    v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b_[at_ + static_cast<size_t>(i)]);
    at_ += static_cast<size_t>(bytes);
    return true;
  }
  bool text(std::string& out, int lengthBytes) {
    uint32_t n = 0;
    if (!integer(n, lengthBytes) || n > b_.size() - at_) return false;
    out.assign(b_.substr(at_, n));
    at_ += n;
    return true;
  }
  bool done() const { return at_ == b_.size(); }

 private:
  std::string_view b_;
  size_t at_ = 0;
};

}  // namespace

std::string encodeIntent(const RecordIntent& intent) {
  std::string out;
  putIntentInt(out, intent.recno, 4);
  putIntentInt(out, static_cast<uint32_t>(intent.keys.size()), 2);
  for (const KeyIntent& k : intent.keys) {
    putIntentInt(out, static_cast<uint32_t>(k.tag.size()), 1);
    out += k.tag;
    putIntentInt(out, (k.remove ? 1u : 0u) | (k.add ? 2u : 0u), 1);
    putIntentInt(out, static_cast<uint32_t>(k.oldKey.size()), 2);
    out += k.oldKey;
    putIntentInt(out, static_cast<uint32_t>(k.newKey.size()), 2);
    out += k.newKey;
  }
  return out;
}

bool decodeIntent(std::string_view bytes, RecordIntent& out) {
  IntentReader r(bytes);
  uint32_t count = 0;
  if (!r.integer(out.recno, 4) || !r.integer(count, 2)) return false;
  out.keys.assign(count, KeyIntent{});
  for (KeyIntent& k : out.keys) {
    uint32_t flags = 0;
    if (!r.text(k.tag, 1) || !r.integer(flags, 1) || !r.text(k.oldKey, 2) || !r.text(k.newKey, 2)) return false;
    k.remove = (flags & 1) != 0;
    k.add = (flags & 2) != 0;
  }
  return r.done() && out.recno > 0;
}

}  // namespace kob::dbf
