// Base names and numbered free names for files from outside.
#include "books/einvoice/file_names.h"

#include <cctype>

#include "platform/core/codepage.h"
#include "platform/core/text.h"

namespace kob::einvoice {
namespace {

// The exchange system's name: country, identifier, "_", progressive, extension.
bool plainExchangeName(std::string_view n) {
  // The extension is matched ignoring case. The stem must split at its first "_" into 3 to 30
  // characters before and 1 to 5 after, begin with two upper-case letters, and hold only letters
  // and digits elsewhere. "IT0123_0A1b2.xml" passes, while "IT0123_123456.xml" (six after) and
  // "it0123_1.xml" fail.
  const std::string lower = lowerAscii(n);
  size_t ext = lower.ends_with(".xml.p7m") ? 8 : lower.ends_with(".xml") ? 4 : 0;
  if (ext == 0 || n.size() <= ext) return false;
  const std::string_view stem = n.substr(0, n.size() - ext);
  const size_t cut = stem.find('_');
  if (cut == std::string_view::npos || cut < 3 || cut > 30 || stem.size() - cut - 1 < 1 || stem.size() - cut - 1 > 5)
    return false;
  if (!std::isupper(static_cast<unsigned char>(stem[0])) || !std::isupper(static_cast<unsigned char>(stem[1])))
    return false;
  for (size_t i = 0; i < stem.size(); ++i)
    if (i != cut && !std::isalnum(static_cast<unsigned char>(stem[i]))) return false;
  return true;
}

// The part after an intermediary's "<identifier>_"; "" when there is none.
std::string_view behindPrefix(std::string_view n) {
  // Needs at least two underscores and returns everything after the first. "ABC_IT0123_1.xml"
  // gives "IT0123_1.xml", while "IT0123_1.xml", with one underscore, gives "" and so is not read
  // as a prefixed name.
  const size_t first = n.find('_');
  if (first == std::string_view::npos || n.find('_', first + 1) == std::string_view::npos) return {};
  return n.substr(first + 1);
}

// The plain letter of a Latin-1 letter with a mark (U+00C0 to U+00FF); 0 for the others.
char plainLetter(char32_t cp) {
  // Indexes the 64-character table by cp - 0xC0, one entry per code point of the range. Any code
  // point outside it gives 0, which the caller writes as "_".
  static constexpr std::string_view kPlain = "AAAAAAACEEEEIIII" "DNOOOOO_OUUUUYTs" "aaaaaaaceeeeiiii" "dnooooo_ouuuuyty";
  if (cp >= 0xC0 && cp <= 0xFF) return kPlain[cp - 0xC0];
  return 0;
}

// `name` (UTF-8, or bytes that are not) in plain characters.
std::string plainCharacters(std::string_view name) {
  // ASCII letters, digits, ".", "-" and "_" are kept and other ASCII becomes "_". A well-formed
  // two-byte UTF-8 sequence is decoded to its code point and mapped through plainLetter. Any other
  // byte of 0x80 or more becomes one "_" and its continuation bytes are skipped, so a longer
  // character or a stray non-UTF-8 byte costs one "_".
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(std::isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_');
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF && i + 1 < name.size() && (p[i + 1] & 0xC0) == 0x80) {
      const char letter = plainLetter(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
      out.push_back(letter ? letter : '_');
      i += 2;
      continue;
    }
    out.push_back('_');
    ++i;
    while (i < name.size() && (p[i] & 0xC0) == 0x80) ++i;  // the rest of that character
  }
  // Drops a leading dot and any dot right after another, so "..a..b" becomes "a.b" and no ".." is
  // left.
  std::string tidy;
  for (char c : out)
    if (!(c == '.' && (tidy.empty() || tidy.back() == '.'))) tidy.push_back(c);
  return tidy;
}

// The extension of a received file, lower case: ".xml.p7m", ".p7m", ".xml" or "".
std::string extensionOf(std::string_view name) {
  // ".xml.p7m" is tried first so that it wins over ".p7m". The name must be longer than the
  // extension, so ".xml" alone has none.
  const std::string lower = lowerAscii(name);
  for (const char* ext : {".xml.p7m", ".p7m", ".xml"})
    if (lower.size() > std::string_view(ext).size() && lower.ends_with(ext)) return ext;
  return "";
}

}  // namespace

// Trims and keeps what follows the last "/" or "\". It then removes one dot of each ".." until
// none is left, so "..." ends as "." and is refused. Bytes below 32 and ":" are dropped. For
// example, " C:\in\a..b.xml" gives "a.b.xml".
std::string FileNames::baseName(std::string_view name) {
  std::string s = trimmed(name);
  const size_t cut = s.find_last_of("/\\");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  while (s.find("..") != std::string::npos) s.erase(s.find(".."), 1);
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32 && c != ':') out.push_back(c);
  if (out == "." || out.empty()) return "";
  return out;
}

// The dot search starts at index 1 so that a leading dot stays in the stem. Candidates count up
// from 1 with no upper bound until `taken` reports one free.
std::string FileNames::numbered(const std::string& name, const std::function<bool(const std::string&)>& taken) {
  if (!taken(name)) return name;
  const size_t dot = name.find('.', 1);
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string tail = dot == std::string::npos ? "" : name.substr(dot);
  for (int n = 1;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + tail;
    if (!taken(candidate)) return candidate;
  }
}

// The width check covers the whole name, prefix included. With a prefix, the part before the inner
// name's "_" must be letters and digits only: "ABC_IT0123_1.xml" passes, while "A-B_IT0123_1.xml"
// fails.
bool FileNames::exchangeName(std::string_view name, size_t width) {
  if (name.size() > width) return false;
  if (plainExchangeName(name)) return true;
  const std::string_view inner = behindPrefix(name);
  if (inner.empty() || !plainExchangeName(inner)) return false;
  for (char c : name.substr(0, name.size() - inner.size() - 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// The order of preference is the name as it is, then the exchange name behind a prefix when it
// fits `width`, then the plain-character form. The extension comes from whichever is used and is
// never cut.
std::string FileNames::storedName(std::string_view name, size_t width,
                                  const std::function<bool(const std::string&)>& taken) {
  if (exchangeName(name, width)) return std::string(name);
  const std::string_view inner = behindPrefix(name);
  const bool exchange = !inner.empty() && plainExchangeName(inner) && inner.size() <= width;
  const std::string ext = extensionOf(exchange ? inner : name);
  std::string stem = exchange ? std::string(inner.substr(0, inner.size() - ext.size()))
                              : plainCharacters(name.substr(0, name.size() - ext.size()));
  while (!stem.empty() && (stem.front() == '.' || stem.front() == '_')) stem.erase(0, 1);
  while (!stem.empty() && stem.back() == '.') stem.pop_back();
  // Leading dots and underscores and trailing dots were removed above, so a name made only of
  // these falls back to "fattura".
  if (stem.empty()) stem = "fattura";
  // The stem gets `width` minus the extension when that leaves more than 8, otherwise 8. Width 40
  // with ".xml.p7m" leaves 32.
  const size_t room = width > ext.size() + 8 ? width - ext.size() : 8;
  // The stem cut to `size`, never ending in a dot before the extension.
  auto cut = [&](size_t size) {
    std::string s = stem.substr(0, size);
    while (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  // Each retry cuts the stem to make room for "_n". With room 8 and stem "documento", the
  // candidates are "document.xml", then "docume_1.xml", then "docume_2.xml", and so on.
  std::string candidate = cut(room) + ext;
  for (int n = 1; taken(candidate); ++n) {
    const std::string number = "_" + std::to_string(n);
    candidate = cut(room - number.size()) + number + ext;
  }
  return candidate;
}

// Works byte by byte on code-page text. Control bytes, DEL, the other listed bytes, 0xA0 and 0xA7
// become blanks. A blank is skipped at the start or after another, and trailing blanks are
// dropped. A result over 120 characters is cut to 117 plus "...", which keeps it at 120.
std::string FileNames::oneLine(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    const bool control = c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    const char shown = control || c == 0xA0 || c == 0xA7 ? ' ' : static_cast<char>(c);
    if (shown == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(shown);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.size() > 120 ? out.substr(0, 117) + "..." : out;
}

// Converts from UTF-8 to the program's code page first, with '?' as the replacement, then applies
// oneLine, so the 120 limit counts code-page bytes.
std::string FileNames::shown(std::string_view utf8) { return oneLine(cp1252::fromUtf8(utf8, '?')); }

}  // namespace kob::einvoice
