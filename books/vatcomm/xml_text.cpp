// Element texts escaped as they are appended.
#include "books/vatcomm/xml_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kob::vatcomm {
namespace {

constexpr bool plainByte(unsigned char c) {
  return c >= 32 ? c != '&' && c != '<' && c != '>' : c == '\t' || c == '\n' || c == '\r';
}

// Whether each byte is written as it is: one lookup per byte.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = plainByte(static_cast<unsigned char>(c));
  return t;
}();

bool plain(unsigned char c) { return kPlain[c]; }

}  // namespace

// A text with nothing to escape (nearly all: amounts, dates, codes) is
// written with its element's tags in one step.
void XmlText::leaf(std::string_view name, std::string_view text) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return plain(static_cast<unsigned char>(c)); })) {
    open(name);
    escaped(text);
    close(name);
    return;
  }
  const size_t at = out_.size();
  out_.resize(at + 2 * name.size() + text.size() + 5);
  char* p = out_.data() + at;
  const auto put = [&p](std::string_view piece) {
    std::memcpy(p, piece.data(), piece.size());
    p += piece.size();
  };
  *p++ = '<';
  put(name);
  *p++ = '>';
  put(text);
  *p++ = '<';
  *p++ = '/';
  put(name);
  *p = '>';
}

void XmlText::escaped(std::string_view text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (plain(c)) continue;
    out_.append(text.substr(from, i - from));
    from = i + 1;
    if (c == '&') {
      out_.append("&amp;");
    } else if (c == '<') {
      out_.append("&lt;");
    } else if (c == '>') {
      out_.append("&gt;");
    } else {
      const char code[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
      out_.append(code, sizeof code);
    }
  }
  out_.append(text.substr(from));
}

}  // namespace kob::vatcomm
