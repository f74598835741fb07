// Encoding of record intents: recno (4), count (2), then per key the tag name
// (1 + bytes), flags (1: bit 0 remove, bit 1 add) and both keys (2 + bytes each).
#include "platform/dbf/table_intent.h"

#include "platform/dbf/byte_stream.h"

namespace kob::dbf {

std::string encodeIntent(const RecordIntent& intent) {
  std::string out;
  putLeBytes(out, intent.recno, 4);
  putLeBytes(out, static_cast<uint32_t>(intent.keys.size()), 2);
  for (const KeyIntent& k : intent.keys) {
    putLeBytes(out, static_cast<uint32_t>(k.tag.size()), 1);
    out += k.tag;
    putLeBytes(out, (k.remove ? 1u : 0u) | (k.add ? 2u : 0u), 1);
    putLeBytes(out, static_cast<uint32_t>(k.oldKey.size()), 2);
    out += k.oldKey;
    putLeBytes(out, static_cast<uint32_t>(k.newKey.size()), 2);
    out += k.newKey;
  }
  return out;
}

bool decodeIntent(std::string_view bytes, RecordIntent& out) {
  LeReader r(bytes);
  uint64_t recno = 0, count = 0;
  if (!r.integer(recno, 4) || !r.integer(count, 2)) return false;
  out.recno = static_cast<uint32_t>(recno);
  out.keys.assign(static_cast<size_t>(count), KeyIntent{});
  for (KeyIntent& k : out.keys) {
    uint64_t flags = 0;
    if (!r.sized(k.tag, 1) || !r.integer(flags, 1) || !r.sized(k.oldKey, 2) || !r.sized(k.newKey, 2)) return false;
    k.remove = (flags & 1) != 0;
    k.add = (flags & 2) != 0;
  }
  return r.done() && out.recno > 0;
}

}  // namespace kob::dbf
