// ResourceReader: primitive reads and the byte search over a resource file.
#include "vorlan/resources/resource_reader.h"

#include <algorithm>

#include "platform/lang/compiler.h"

namespace kob::res {

namespace {

// Folds to upper case in Windows-1252: ASCII a–z and 0xE0–0xFE drop by 32, except 0xF7, which
// stays as it is. The switch maps four more letters whose capitals lie elsewhere, and every other
// byte is returned unchanged.
unsigned char foldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

// Folds a copy byte by byte, so lengths and offsets stay the same and locate can compare the
// needle and the file data in one case.
std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(foldCase(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

uint64_t ResourceReader::size() const {
  std::error_code ec;
  uint64_t n = file_.size(ec);
  // A size that cannot be had counts as 0, so every read then gets nothing and every search
  // returns -2.
  return ec ? 0 : n;
}

std::string ResourceReader::take(size_t n) {
  uint64_t total = size();
  // Clamps the request to the bytes left: at position 98 of a 100-byte file, take(4) reads 2, and
  // past the end it reads none.
  n = pos_ >= total ? 0 : static_cast<size_t>(std::min<uint64_t>(n, total - pos_));
  std::string buf(n, '\0');
  std::error_code ec;
  size_t got = n == 0 ? 0 : file_.readAt(pos_, buf.data(), n, ec);
  // The buffer shrinks to what readAt returned, and the position moves only by that much.
  buf.resize(got);
  pos_ += got;
  return buf;
}

int ResourceReader::readByte() {
  std::string b = take(1);
  return b.size() == 1 ? static_cast<unsigned char>(b[0]) : 0;
}

int ResourceReader::readUInt() {
  std::string b = take(2);
  if (b.size() != 2) return 0;
  // Little-endian: bytes 34 12 give 0x1234 = 4660.
  return static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8);
}

int ResourceReader::readInt() {
  int v = readUInt();
  // Two's complement from the unsigned value: 0xFFFF = 65535 becomes 65535 − 65536 = −1.
  return v >= 0x8000 ? v - 0x10000 : v;
}

uint32_t ResourceReader::readLong() {
  std::string b = take(4);
  if (b.size() != 4) return 0;
  uint32_t v = 0;
  // Walks from byte 3 down to byte 0, so the last byte read ends up the highest.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<size_t>(i)]);
  return v;
}

std::string ResourceReader::readString(size_t n) { return take(n); }

// A missing or short length prefix reads as 0, so the text is then empty.
std::string ResourceReader::readString() { return take(static_cast<size_t>(readUInt())); }

Value ResourceReader::readMacro(Runtime& rt) { return macroValue(rt, readString()); }

Value ResourceReader::macroValue(Runtime& rt, std::string_view text) {
  // "=1+2" evaluates "1+2"; an empty text or any other text is returned as text.
  if (!text.empty() && text[0] == '=') return evaluate(rt, text.substr(1));
  return Value::text(text);
}

int64_t ResourceReader::locate(std::string_view text, bool ignoreCase) {
  uint64_t total = size();
  // end is total − 4: in a 100-byte file, from position 0 the search covers offsets 0..95 only.
  if (text.empty() || total < 4 || pos_ >= total - 4) return -2;
  const uint64_t end = total - 4;
  const std::string needle = ignoreCase ? folded(text) : std::string(text);
  constexpr size_t kChunk = 64 * 1024;
  for (uint64_t at = pos_; at < end;) {
    // Each chunk reads up to needle.size() − 1 bytes past 64 KiB, so a match that crosses a chunk
    // border lies whole in one buffer.
    size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk + needle.size() - 1, end - at));
    std::string buf(want, '\0');
    std::error_code ec;
    buf.resize(file_.readAt(at, buf.data(), want, ec));
    // Too few bytes left to hold the needle ends the search.
    if (buf.size() < needle.size()) return -2;
    if (ignoreCase) buf = folded(buf);
    size_t hit = buf.find(needle);
    if (hit != std::string::npos) {
      pos_ = at + hit;
      return static_cast<int64_t>(pos_);
    }
    // A short read before end means there is no more data, so the search stops instead of looping.
    if (buf.size() < want) return -2;
    // The next chunk starts needle.size() − 1 bytes before this one's end: with a 5-byte needle
    // and a full 65540-byte chunk, at advances by 65536.
    at += buf.size() - needle.size() + 1;
  }
  return -2;
}

}  // namespace kob::res
