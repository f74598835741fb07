// FormRecord: reading a form record and the meaning of its elements.
#include "vorlan/forms/engine/form_record.h"

#include <algorithm>

#include "platform/lang/compiler.h"

namespace kob::forms {

namespace {

// Separator between the header and footer texts of the size string.
constexpr char kSep = '\xA7';  // "§"
// The yellow that keyFieldUnselected puts in the low nibble (foreground) and keyFieldEnhanced puts
// in the high nibble (background) of an attribute byte.
constexpr uint8_t kKeyFieldYellow = 14;

// The primitive readers over a source of bytes with take(n): fewer bytes at
// the end give 0 for numbers and shorter texts.
template <class Source>
class Primitives {
 public:
  explicit Primitives(Source& src) : src_(src) {}
  // A missing byte reads as 0, so a record cut before its item count gives no items.
  int byte() {
    std::string b = src_.take(1);
    return b.empty() ? 0 : static_cast<unsigned char>(b[0]);
  }
  // Low byte first: bytes 0x34 0x12 give 0x1234. A single remaining byte is still consumed, but
  // the result is 0.
  int uint16() {
    std::string b = src_.take(2);
    if (b.size() < 2) return 0;
    return static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8);
  }
  // The length is read first. A length reaching past the end returns only the bytes that remain,
  // possibly "".
  std::string string() { return src_.take(static_cast<size_t>(uint16())); }

 private:
  Source& src_;
};

struct BytesSource {
  std::string_view bytes;
  size_t& pos;
  // A pos past the end is clamped to the end, and pos advances only by what was actually taken, so
  // it never passes bytes.size().
  std::string take(size_t n) {
    size_t from = std::min(pos, bytes.size());
    std::string out(bytes.substr(from, n));
    pos = from + out.size();
    return out;
  }
};

struct FileSource {
  files::File& file;
  uint64_t& pos;
  // out is shrunk to the count readAt reports and pos advances by that count, so a short read
  // behaves like the end of the bytes. A request for 0 bytes skips the read.
  std::string take(size_t n) {
    std::string out(n, '\0');
    std::error_code ec;
    size_t got = n ? file.readAt(pos, out.data(), n, ec) : 0;
    out.resize(got);
    pos += got;
    return out;
  }
};

template <class Source>
FormRecord decodeFrom(Source& src) {
  Primitives<Source> in(src);
  FormRecord r;
  r.top = in.byte();
  r.left = in.byte();
  r.pageHelp = in.string();
  r.size = in.string();
  r.colours = in.string();
  r.keys = in.string();
  int count = in.byte();
  for (int i = 0; i < count; ++i) {
    FormItem item;
    item.letter = static_cast<char>(in.byte());
    // Any other letter carries no data: the next byte is read as the next item's letter, and the
    // skipped item still uses up one of the count.
    if (item.letter != 'S' && item.letter != 'G') continue;
    item.row = in.byte();
    item.col = in.byte();
    if (item.letter == 'S') {
      item.text = in.string();
    } else {
      // The order of this list must match the order of the eight field strings in the record.
      for (std::string* s : {&item.source, &item.defaultValue, &item.when, &item.picture, &item.decode,
                             &item.valid, &item.keys, &item.help})
        *s = in.string();
    }
    r.items.push_back(std::move(item));
  }
  return r;
}

void resolveOne(Runtime& rt, std::string& text) {
  // Only a text starting with "=" is evaluated, and the expression is the rest: "=cTitolo"
  // evaluates cTitolo.
  if (text.empty() || text[0] != '=') return;
  Value v = evaluate(rt, std::string_view(text).substr(1));
  text = v.isText() ? v.textCopy() : std::string();
}

// Val() of a short text: leading blanks, a sign, digits.
int leadingNumber(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000) v = v * 10 + (s[i++] - '0');
  return negative ? -v : v;
}

// Returns an empty view when from is past the end, where substr would throw. A short tail is
// returned as it is.
std::string_view part(std::string_view s, size_t from, size_t len) {
  return from < s.size() ? s.substr(from, len) : std::string_view();
}

int frameRows(const std::string& text) {
  // "" gives a single border row. "Ditta|Anno" has one bar and gives 4.
  return text.empty() ? 1 : static_cast<int>(std::count(text.begin(), text.end(), '|')) + 3;
}

}  // namespace

FormPicture FormPicture::parse(std::string_view pic) {
  FormPicture p;
  // A leading "h" only sets hidden, and the rest is read as a picture without it, so "hp999" is a
  // hidden password field.
  if (!pic.empty() && pic[0] == 'h') {
    p.hidden = true;
    pic.remove_prefix(1);
  }
  char first = pic.empty() ? '\0' : pic[0];
  if (first == 'p' || first == '*') {
    p.kind = first == 'p' ? Kind::Password : Kind::AutoEnd;
    p.mask = std::string(pic.substr(1));
  } else if (first == 'm') {
    p.kind = Kind::Memo;
    // "m0540" gives 5 rows ("05") and 40 columns ("040"). The mask stays "", so thousands is
    // false.
    p.memoRows = leadingNumber(part(pic, 1, 2));
    p.memoCols = leadingNumber(part(pic, 3, 3));
  } else {
    p.mask = std::string(pic);
  }
  p.thousands = p.mask.find(',') != std::string::npos;
  return p;
}

FormFrame FormFrame::parse(std::string_view size, int top, int maxRow, int maxCol) {
  FormFrame f;
  int w = leadingNumber(part(size, 0, 2));
  int h = leadingNumber(part(size, 2, 2));
  // Example: size "-2-3Titolo§Piede" with top 2, maxRow 24 and maxCol 79 gives cols 77, rows 19,
  // header "Titolo" and footer "Piede", each 3 rows.
  f.cols = w < 0 ? maxCol + w : w;
  f.rows = h < 0 ? maxRow - top + h : h;
  std::string_view texts = part(size, 4, std::string_view::npos);
  size_t sep = texts.find(kSep);
  // Without a separator the whole rest is the header, and the footer stays "".
  f.header = std::string(texts.substr(0, sep));
  if (sep != std::string_view::npos) f.footer = std::string(texts.substr(sep + 1));
  f.headerRows = frameRows(f.header);
  f.footerRows = frameRows(f.footer);
  return f;
}

FormColours FormColours::parse(std::string_view text, const ColourSlots& slots) {
  int values[3] = {0, 0, 0};
  size_t start = 0;
  // The condition start <= size lets a trailing comma give an empty last entry. At most three
  // entries are read; anything after the third is ignored.
  for (int i = 0; i < 3 && start <= text.size(); ++i) {
    size_t end = text.find(',', start);
    values[i] = leadingNumber(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  auto pick = [&](int v, int slot) {
    // An entry outside 1..255 (empty, 0, negative, too large) takes its slot: "7,,112" gives 7,
    // slot 18, 112.
    return v > 0 && v <= 255 ? static_cast<uint8_t>(v) : slots.slot(slot);
  };
  return {pick(values[0], 17), pick(values[1], 18), pick(values[2], 19)};
}

// Keeps the unselected background: 0x1F gives 0x1E.
uint8_t FormColours::keyFieldUnselected() const { return static_cast<uint8_t>((unselected & 0xF0) | kKeyFieldYellow); }

// Keeps the enhanced foreground over a yellow background: 0x70 gives 0xE0.
uint8_t FormColours::keyFieldEnhanced() const { return static_cast<uint8_t>((kKeyFieldYellow << 4) | (enhanced & 0x0F)); }

FormRecord FormRecord::decode(std::string_view bytes, size_t& pos) {
  // The source holds the caller's pos by reference, so pos ends just after the record.
  BytesSource src{bytes, pos};
  return decodeFrom(src);
}

FormRecord FormRecord::decode(files::File& file, uint64_t& pos) {
  FileSource src{file, pos};
  return decodeFrom(src);
}

FormRecord FormRecord::read(Runtime& rt, files::File& file, uint64_t& pos) {
  FormRecord r = decode(file, pos);
  // The macro strings are evaluated only once the whole record is read, so pos already stands
  // after it when an expression raises.
  r.resolveMacros(rt);
  return r;
}

void FormRecord::resolveMacros(Runtime& rt) {
  for (std::string* s : {&pageHelp, &size, &colours, &keys}) resolveOne(rt, *s);
  // Of the field strings only the picture is evaluated here; a field key list keeps its "=".
  for (FormItem& item : items)
    if (item.isField()) resolveOne(rt, item.picture);
}

int FormRecord::fieldCount() const {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const FormItem& i) { return i.isField(); }));
}

const FormItem* FormRecord::field(int n) const {
  // n counts fields only, skipping labels: n of 2 gives the second 'G' item. An n of 0 or less
  // never reaches 0 and gives nullptr.
  for (const FormItem& item : items)
    if (item.isField() && --n == 0) return &item;
  return nullptr;
}

}  // namespace kob::forms
