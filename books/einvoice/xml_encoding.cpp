// Outside XML texts turned into UTF-8 through libxml2's encoding converters.
#include "books/einvoice/xml_encoding.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/core/codepage.h"
#include "platform/core/text.h"

namespace kob::einvoice {
namespace {

// How a text begins: the encoding its first bytes show and the length of
// its byte-order mark; "" when they show an 8-bit text.
struct Start {
  std::string encoding;
  size_t mark = 0;
};

// The four-byte marks are tested before the two-byte marks that begin them; otherwise a four-byte
// mark would be read as a two-byte one. The patterns without a mark give a mark of 0, so the
// declaration stays in the text that is converted.
Start startOf(std::string_view t) {
  auto is = [&](std::string_view p) { return t.substr(0, p.size()) == p; };
  using namespace std::string_view_literals;
  if (is("\xEF\xBB\xBF"sv)) return {"UTF-8", 3};
  if (is("\xFF\xFE\x00\x00"sv)) return {"UCS-4LE", 4};
  if (is("\x00\x00\xFE\xFF"sv)) return {"UCS-4BE", 4};
  if (is("\xFF\xFE"sv)) return {"UTF-16LE", 2};
  if (is("\xFE\xFF"sv)) return {"UTF-16BE", 2};
  if (is("<\x00\x00\x00"sv)) return {"UCS-4LE", 0};
  if (is("\x00\x00\x00<"sv)) return {"UCS-4BE", 0};
  if (is("<\x00?\x00"sv)) return {"UTF-16LE", 0};
  if (is("\x00<\x00?"sv)) return {"UTF-16BE", 0};
  if (is("\x4C\x6F\xA7\x94"sv)) return {"EBCDIC", 0};
  return {};
}

// An empty name counts as UTF-8, so a text with no mark and no declared encoding is read as UTF-8.
bool isUtf8Name(const std::string& e) { return e.empty() || e == "UTF-8" || e == "UTF8"; }
bool isUtf16Name(const std::string& e) { return e == "UTF-16" || e == "UTF16"; }
bool isLatin1Name(const std::string& e) { return e == "ISO-8859-1" || e == "LATIN1" || e == "ISO_8859-1"; }
bool isCp1252Name(const std::string& e) { return e == "WINDOWS-1252" || e == "CP1252"; }

// One call per byte; an eighth more room is reserved for the bytes that grow into two.
std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) cp1252::appendUtf8(out, c);
  return out;
}

std::string notHandled(const std::string& encoding) {
  return "Il file XML usa la codifica " + encoding + ", non gestita.";
}

std::string badByte(const std::string& encoding, size_t at) {
  return "Il file XML non \xE8 leggibile: testo non valido nella codifica " + encoding + " (posizione " +
         std::to_string(at) + ").";
}

void silent(void*, const char*, ...) {}

// libxml2's converter of an encoding, released with it.
struct Converter {
  // handler is null when libxml2 has no converter for the name; only a handler that was found is
  // closed.
  explicit Converter(const std::string& name) : handler(xmlFindCharEncodingHandler(name.c_str())) {}
  ~Converter() {
    if (handler) xmlCharEncCloseFunc(handler);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  xmlCharEncodingHandlerPtr handler;
};

// `bytes` in `encoding` converted to UTF-8; false with the offset of the
// first byte that could not be converted.
bool convert(xmlCharEncodingHandlerPtr handler, std::string_view bytes, std::string& out, size_t& failedAt) {
  using Buffer = std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)>;
  Buffer in(xmlBufferCreateSize(bytes.size() + 1), xmlBufferFree), to(xmlBufferCreateSize(bytes.size() + 64), xmlBufferFree);
  if (!in || !to || xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(bytes.data()), static_cast<int>(bytes.size())) != 0) {
    failedAt = 0;
    return false;
  }
  // The converter reports a bad byte through the generic error channel:
  // kept quiet here, the caller says it.
  void* keptContext = xmlGenericErrorContext;
  xmlGenericErrorFunc kept = xmlGenericError;
  xmlSetGenericErrorFunc(nullptr, silent);
  // Each pass converts what it can; a pass that consumes nothing, such as a bad or cut-off
  // sequence, ends the loop, so it cannot spin.
  while (xmlBufferLength(in.get()) > 0) {
    const int before = xmlBufferLength(in.get());
    xmlCharEncInFunc(handler, to.get(), in.get());
    if (xmlBufferLength(in.get()) == before) break;
  }
  // The error handler that was there before is put back before any return that follows.
  xmlSetGenericErrorFunc(keptContext, kept);
  const size_t left = static_cast<size_t>(xmlBufferLength(in.get()));
  if (left > 0) {
    // The offset is the count of bytes consumed: 100 bytes with 40 left fail at 60.
    failedAt = bytes.size() - left;
    return false;
  }
  out.assign(reinterpret_cast<const char*>(xmlBufferContent(to.get())), static_cast<size_t>(xmlBufferLength(to.get())));
  return true;
}

// `offset` moves positions from the converted part back to the file, so a byte-order mark is
// counted.
bool converted(const std::string& encoding, std::string_view text, size_t offset, std::string& out,
               std::string& problem) {
  Converter c(encoding);
  if (!c.handler) {
    problem = notHandled(encoding);
    return false;
  }
  size_t at = 0;
  if (!convert(c.handler, text, out, at)) {
    problem = badByte(encoding, offset + at);
    return false;
  }
  return true;
}

}  // namespace

// What a converter gave is UTF-8 the parser can trust.
bool XmlEncoding::validOutput(std::string_view text, const std::string& encoding, std::string& problem) {
  const size_t bad = invalidUtf8(text);
  if (bad == std::string_view::npos) return true;
  problem = "Il file XML non \xE8 leggibile: la conversione dalla codifica " + encoding +
            " non ha dato un testo valido (posizione " + std::to_string(bad) + " del testo convertito).";
  return false;
}

bool XmlEncoding::wide(std::string_view text) {
  const std::string e = startOf(text).encoding;
  return e.starts_with("UTF-16") || e.starts_with("UCS-4");
}

std::string XmlEncoding::declared(std::string_view text) {
  if (text.substr(0, 5) != "<?xml") return "";
  // The search stops at "?>" or at 200 bytes, whichever comes first; with no "?>", find gives npos
  // and 200 is used.
  const std::string_view decl = text.substr(0, std::min<size_t>(text.find("?>"), 200));
  // The first `encoding = "name"` of the declaration (either quote on either
  // side, blanks around "="), the name of letters, digits and "._:-".
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  auto quote = [](char c) { return c == '"' || c == '\''; };
  auto nameChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == ':' || c == '-';
  };
  constexpr std::string_view kWord = "encoding";
  // Each "encoding" is tried in turn, so one not followed by "=" and a quote is passed over.
  // Example: encoding = 'iso-8859-1' gives "ISO-8859-1".
  for (size_t at = decl.find(kWord); at != std::string_view::npos; at = decl.find(kWord, at + 1)) {
    size_t i = at + kWord.size();
    while (i < decl.size() && blank(decl[i])) ++i;
    if (i >= decl.size() || decl[i] != '=') continue;
    ++i;
    while (i < decl.size() && blank(decl[i])) ++i;
    if (i >= decl.size() || !quote(decl[i])) continue;
    const size_t from = ++i;
    while (i < decl.size() && nameChar(decl[i])) ++i;
    // The name must end at a quote. It is upper-cased, so the name tests above compare upper case
    // only.
    if (i > from && i < decl.size() && quote(decl[i])) return upperAscii(decl.substr(from, i - from));
  }
  return "";
}

size_t XmlEncoding::invalidUtf8(std::string_view t) {
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  const size_t n = t.size();
  for (size_t i = 0; i < n;) {
    // Plain ASCII eight bytes at a time.
    uint64_t word = 0;
    // memcpy reads eight bytes without an aligned load; the mask tests the top bit of each of
    // them.
    if (i + sizeof word <= n && (std::memcpy(&word, p + i, sizeof word), (word & 0x8080808080808080ull) == 0)) {
      i += sizeof word;
      continue;
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0, least = 0;
    // The lead bytes C0, C1 (overlong forms) and F5 and above are refused outright. The check at
    // 840 refuses the other overlong forms, values above U+10FFFF and surrogates: E0 80 80 decodes
    // to 0, below 0x800, and fails at its first byte.
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07, least = 0x10000;
    else return i;
    // A sequence cut off by the end of the text fails at its lead byte.
    if (i + len > n) return i;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return std::string_view::npos;
}

bool XmlEncoding::toUtf8(std::string_view& text, std::string& out, std::string& problem) {
  const Start start = startOf(text);
  std::string encoding = start.encoding;
  const size_t mark = start.mark;
  if (encoding == "EBCDIC") {
    problem = notHandled(encoding);
    return false;
  }
  // A wide text is converted whole, without its mark. With a 2-byte mark, a bad byte 10 bytes into
  // what follows is reported at 12.
  if (!encoding.empty() && encoding != "UTF-8") {
    // A 16- or 32-bit text: its declaration, in the same encoding, is not read.
    if (!converted(encoding, text.substr(mark), mark, out, problem)) return false;
    // `text` now views `out`, so the caller must keep `out` alive as long as it reads `text`.
    text = out;
    return validOutput(text, encoding, problem);
  }
  text.remove_prefix(mark);
  if (encoding.empty()) encoding = declared(text);
  // A declared UTF-16 on a text whose bytes show no wide encoding is read as UTF-8.
  if (isUtf16Name(encoding)) encoding.clear();
  // Latin-1 and Windows-1252 are converted here, without libxml2 and without the UTF-8 check at
  // the end.
  if (isLatin1Name(encoding) || isCp1252Name(encoding)) {
    out = isLatin1Name(encoding) ? latin1ToUtf8(text) : cp1252::toUtf8(text);
    text = out;
    return true;
  }
  if (!isUtf8Name(encoding)) {
    // The declaration must read back as it was written: an encoding that
    // does not hold ASCII as ASCII is not the text's.
    const size_t end = text.find("?>");
    std::string head, ignored;
    // The declaration alone is converted and must come back byte for byte. An encoding that
    // changes ASCII, or a declaration with no "?>", is reported as not handled, and the
    // converter's own message is dropped.
    if (end == std::string_view::npos || !converted(encoding, text.substr(0, end + 2), mark, head, ignored) ||
        head != text.substr(0, end + 2)) {
      problem = notHandled(encoding);
      return false;
    }
    if (!converted(encoding, text, mark, out, problem)) return false;
    text = out;
    return validOutput(text, encoding, problem);
  }
  // UTF-8 is checked in place: `out` stays untouched and `text` still views the caller's bytes,
  // less any mark.
  if (const size_t bad = invalidUtf8(text); bad != std::string_view::npos) {
    problem = badByte("UTF-8", mark + bad);
    return false;
  }
  return true;
}

}  // namespace kob::einvoice
