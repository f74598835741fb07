// Parsing and encoding of DBF headers and records.
#include "platform/dbf/dbf_layout.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/core/number.h"

namespace kob::dbf {
namespace {

// Reads four bytes at `at` as a little-endian value, so the caller must ensure at + 4 <= size.
// Each byte goes through uint8_t so bytes above 0x7F do not sign-extend.
uint32_t le32(std::string_view s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint16_t le16(std::string_view s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
// Overwrites existing positions in s, so s must already be long enough.
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// A name is 1 to 10 characters of A-Z, underscore or digits, and no digit may come first. Callers
// upper-case the name before the check.
bool validName(std::string_view n) {
  if (n.empty() || n.size() > 10) return false;
  for (size_t i = 0; i < n.size(); ++i) {
    char c = n[i];
    bool ok = (c >= 'A' && c <= 'Z') || c == '_' || (i > 0 && c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// Upper-cases ASCII a-z only. Every other byte, accented letters included, is kept.
std::string upperField(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// Strips spaces and NUL bytes from both ends, so an all-blank or all-NUL cell becomes empty.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Indexed by the decimals count, 0 to kMaxDecimals.
constexpr double kScale[DbfLayout::kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr double kPlainLimit = 1e15;  // scaled values below this are whole numbers held exactly

// The common number: its value times 10^decimals lies within a quarter of a
// whole number below 10^15, so that rounding it to the field's decimals
// (half away from zero, on its shortest decimal form) gives that whole
// number, and the text is its digits with the point put in. Writes the text
// right-aligned into the cell and gives true; false for any other number,
// which goes through the general formatting.
bool encodePlainNumber(char* cell, size_t width, double v, int decimals, PutResult& result) {
  if (decimals < 0 || decimals > DbfLayout::kMaxDecimals) return false;
  const double scaled = v * kScale[decimals];
  // The negated comparison also rejects NaN and infinities, because any comparison with NaN is
  // false and fabs of infinity is not below the limit.
  if (!(std::fabs(scaled) < kPlainLimit)) return false;
  const double whole = std::nearbyint(scaled);
  // For example, 3.14159 with 2 decimals scales to 314.159 and rounds to 314, which is 0.159 away,
  // so the text is 3.14. A tie such as 12.5 with no decimals is 0.5 away and goes to the general
  // path, so nearbyint never settles a tie.
  if (std::fabs(scaled - whole) > 0.25) return false;
  // A whole number below 10^15 fits in int64 with room to spare, so negating n cannot overflow.
  const int64_t n = static_cast<int64_t>(whole);
  uint64_t m = static_cast<uint64_t>(n < 0 ? -n : n);
  char text[24];
  char* end = text + sizeof text;
  char* p = end;
  // Writes exactly `decimals` fraction digits from the low end, zero-padded. For example, 5 with 2
  // decimals gives 05, then the point, then a 0 from the do loop, so 0.05.
  for (int i = 0; i < decimals; ++i, m /= 10) *--p = static_cast<char>('0' + m % 10);
  if (decimals > 0) *--p = '.';
  // The do loop always writes at least one integer digit.
  do {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m);
  // A value that rounds to zero has n = 0 and gets no sign. For example, -0.001 with 2 decimals
  // writes 0.00.
  if (n < 0) *--p = '-';
  const size_t len = static_cast<size_t>(end - p);
  // Text that is too long still counts as handled: the result is true with TooWide, so the general
  // formatter is not tried.
  if (len > width) {
    result = PutResult::TooWide;
    return true;
  }
  std::memset(cell, ' ', width - len);
  std::memcpy(cell + (width - len), p, len);
  result = PutResult::Ok;
  return true;
}

}  // namespace

// Upper-cases names and types in place and checks each field in order, returning the first problem
// found. Offsets are filled as it goes, starting at 1 after the deletion flag.
std::string DbfLayout::validate(std::vector<FieldDef>& fields) {
  if (fields.empty()) return "nessun campo";
  if (fields.size() > 1000) return "troppi campi";
  uint32_t offset = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    auto& f = fields[i];
    f.name = upperField(f.name);
    f.type = static_cast<char>(upperField(std::string(1, f.type))[0]);
    if (!validName(f.name)) return "nome di campo non valido " + f.name;
    for (size_t j = 0; j < i; ++j)
      if (fields[j].name == f.name) return "campo ripetuto " + f.name;
    switch (f.type) {
      case 'C':
        if (f.length < 1 || f.length > 255) return "ampiezza non valida del campo " + f.name;
        f.decimals = 0;
        break;
      // A numeric field takes width 1 to 32 and decimals 0 to 6. With decimals, the width must
      // exceed them by at least two, for the point and one digit, so width 5 allows up to 3
      // decimals.
      case 'N':
        if (f.length < 1 || f.length > kMaxNumericWidth || f.decimals < 0 || f.decimals > kMaxDecimals ||
            (f.decimals > 0 && f.decimals > f.length - 2))
          return "ampiezza non valida del campo " + f.name;
        break;
      // D, L and M fields get fixed widths whatever was given.
      case 'D': f.length = 8; f.decimals = 0; break;
      case 'L': f.length = 1; f.decimals = 0; break;
      case 'M': f.length = 10; f.decimals = 0; break;
      default: return "tipo non valido del campo " + f.name;
    }
    f.offset = offset + 1;
    offset += static_cast<uint32_t>(f.length);
  }
  // The record length, 1 plus all widths, must fit the 16-bit header field.
  if (offset + 1 > 65535) return "record troppo lungo";
  return {};
}

// Fields are taken as already validated. Offsets start at 1, and the header is the fixed part, one
// descriptor per field and the terminator byte. For example, fields C10 and N5 give offsets 1 and
// 11, record length 16 and header length 97.
DbfLayout::DbfLayout(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
  uint32_t len = 1;
  for (auto& f : fields_) {
    f.offset = len;
    len += static_cast<uint32_t>(f.length);
  }
  recordLength_ = static_cast<uint16_t>(len);
  headerLength_ = static_cast<uint16_t>(kHeaderSize + kDescriptorSize * fields_.size() + 1);
  std::vector<std::string> names;
  names.reserve(fields_.size());
  for (const auto& f : fields_) names.push_back(f.name);
  fieldNames_ = FieldNameIndex(names);
}

std::optional<DbfLayout> DbfLayout::parse(std::string_view b, uint64_t fileSize, std::string& problem) {
  // The fixed header plus one byte must be present before any offset is read.
  if (b.size() < kHeaderSize + 1) {
    problem = "intestazione troncata";
    return std::nullopt;
  }
  uint8_t ver = static_cast<uint8_t>(b[0]);
  // The version byte must have 3 in its low three bits or equal one of the three other listed
  // values.
  if ((ver & 0x07) != 0x03 && ver != 0xF5 && ver != 0x30 && ver != 0x31) {
    problem = "non \xE8 un archivio";
    return std::nullopt;
  }
  uint16_t hlen = le16(b, 8), rlen = le16(b, 10);
  // The header length must leave room for one descriptor and the terminator, and must lie within
  // the given bytes. Every later read stays below it.
  if (hlen < kHeaderSize + kDescriptorSize + 1 || hlen > b.size() || rlen < 2) {
    problem = "lunghezza dell'intestazione non valida";
    return std::nullopt;
  }
  std::vector<FieldDef> fields;
  size_t at = kHeaderSize;
  // Descriptors are read until the 0x0D terminator, or until the next one would not fit before the
  // header length.
  while (at + kDescriptorSize <= hlen && b[at] != '\x0D') {
    std::string_view d = b.substr(at, kDescriptorSize);
    FieldDef f;
    size_t nameLen = 0;
    while (nameLen < 11 && d[nameLen] != '\0') ++nameLen;
    f.name = upperField(trimBlanks(d.substr(0, nameLen)));
    f.type = d[11];
    f.length = static_cast<uint8_t>(d[16]);
    f.decimals = static_cast<uint8_t>(d[17]);
    // For C fields the decimals byte is read as the high byte of the width. Such a width above 255
    // is refused here.
    if (f.type == 'C') f.length += static_cast<uint8_t>(d[17]) * 256, f.decimals = 0;
    if (f.type == 'C' && f.length > 255) {
      problem = "ampiezza non valida del campo " + f.name;
      return std::nullopt;
    }
    fields.push_back(std::move(f));
    at += kDescriptorSize;
  }
  // The loop must have stopped on the terminator inside the header.
  if (at >= hlen || b[at] != '\x0D') {
    problem = "elenco dei campi non terminato";
    return std::nullopt;
  }
  std::string why = validate(fields);
  if (!why.empty()) {
    problem = why;
    return std::nullopt;
  }
  DbfLayout layout(std::move(fields));
  // The record length stored in the header must equal the one derived from the fields.
  if (layout.recordLength_ != rlen) {
    problem = "lunghezza del record diversa da quella dei campi";
    return std::nullopt;
  }
  layout.headerLength_ = hlen;  // a header may hold padding after the terminator
  if (fileSize < hlen) {
    problem = "file pi\xF9 corto della sua intestazione";
    return std::nullopt;
  }
  // The record count is checked against the file size by the table on every read.
  return layout;
}

std::string DbfLayout::headerBytes(uint32_t recCount, Date lastUpdate) const {
  // The buffer is zero-filled to headerLength_, so every byte not set below stays 0, including
  // name padding and any padding kept from parse.
  std::string h(headerLength_, '\0');
  h[0] = static_cast<char>(version());
  std::string stamp = recCountBytes(recCount, lastUpdate);
  // Bytes 1 to 7 take the date stamp and the record count.
  std::memcpy(h.data() + 1, stamp.data(), 7);
  put16(h, 8, headerLength_);
  put16(h, 10, recordLength_);
  h[29] = static_cast<char>(kLanguageCp1252);
  size_t at = kHeaderSize;
  for (const auto& f : fields_) {
    std::memcpy(h.data() + at, f.name.data(), f.name.size());
    h[at + 11] = f.type;
    put32(h, at + 12, f.offset);
    // Only the low byte of the width is written, which is enough because validate caps C widths at
    // 255.
    h[at + 16] = static_cast<char>(f.length & 0xFF);
    h[at + 17] = static_cast<char>(f.decimals);
    at += kDescriptorSize;
  }
  h[at] = '\x0D';
  return h;
}

// Gives 0 when the header is shorter than 8 bytes.
uint32_t DbfLayout::recCountOf(std::string_view header) { return header.size() >= 8 ? le32(header, 4) : 0; }

std::string DbfLayout::recCountBytes(uint32_t count, Date d) {
  std::string s(7, '\0');
  // An empty date is replaced by the fallback here, whose year byte is 0.
  if (d.empty()) d = Date::fromYmd(1900, 1, 1);
  // The year is stored as its offset from 1900 in 8 bits, followed by month, day and the count in
  // little-endian order.
  s[0] = static_cast<char>((d.year() - 1900) & 0xFF);
  s[1] = static_cast<char>(d.month());
  s[2] = static_cast<char>(d.day());
  put32(s, 3, count);
  return s;
}

int DbfLayout::fieldIndex(std::string_view name) const { return fieldNames_.find(name); }

bool DbfLayout::hasMemo() const {
  for (const auto& f : fields_)
    if (f.type == 'M') return true;
  return false;
}

std::string DbfLayout::blankRecord() const { return std::string(recordLength_, ' '); }

Value DbfLayout::decode(const std::string& rec, int field) const {
  const FieldDef& f = fields_[field];
  std::string_view raw(rec.data() + f.offset, f.length);
  // N cells are trimmed and parsed, keeping the field's width and decimals. L is true only for T,
  // t, Y or y, so a blank reads false. Any other type is read as a memo block number.
  switch (f.type) {
    case 'C': return Value::text(raw);
    case 'N': return Value::number(parseNumber(trimBlanks(raw)), f.length, f.decimals);
    case 'D': return Value::date(Date::fromDtos(raw));
    case 'L': return Value::logical(raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y');
    default: return Value::number(memoBlock(rec, field));
  }
}

uint32_t DbfLayout::memoBlock(const std::string& rec, int field) const {
  const FieldDef& f = fields_[field];
  std::string_view raw = trimBlanks(std::string_view(rec.data() + f.offset, f.length));
  // A 4-byte field whose trimmed bytes are still 4 long is read as a binary little-endian block.
  // Otherwise the cell must hold decimal digits, and any other character or a value over 32 bits
  // gives 0. A blank cell gives 0.
  if (raw.size() == 4 && f.length == 4) return le32(raw, 0);
  uint64_t n = 0;
  for (char c : raw) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    if (n > 0xFFFFFFFFu) return 0;
  }
  return static_cast<uint32_t>(n);
}

void DbfLayout::setMemoBlock(std::string& rec, int field, uint32_t block) const {
  const FieldDef& f = fields_[field];
  // Block 0 writes a blank cell. Other blocks are right-aligned decimals, so block 42 in a 10-wide
  // field is eight spaces followed by 42.
  std::string s = block ? std::to_string(block) : std::string();
  std::string cell(static_cast<size_t>(f.length) - s.size(), ' ');
  cell += s;
  std::memcpy(rec.data() + f.offset, cell.data(), static_cast<size_t>(f.length));
}

PutResult DbfLayout::encode(std::string& rec, int field, const Value& v) const {
  return encodeCell(rec.data() + fields_[field].offset, field, v);
}

PutResult DbfLayout::encodeCell(char* cell, int field, const Value& v) const {
  const FieldDef& f = fields_[field];
  const size_t len = static_cast<size_t>(f.length);
  // A nil value blanks the field whatever its type.
  if (v.isNil()) {
    std::memset(cell, ' ', len);
    return PutResult::Ok;
  }
  switch (f.type) {
    case 'C': {
      if (!v.isText()) return PutResult::WrongType;
      std::string_view t = v.asText();
      // Longer text is cut to the width, and shorter text is padded with spaces.
      size_t n = std::min(t.size(), len);
      std::memcpy(cell, t.data(), n);
      std::memset(cell + n, ' ', len - n);
      return PutResult::Ok;
    }
    case 'N': {
      if (!v.isNumber()) return PutResult::WrongType;
      PutResult plain = PutResult::Ok;
      // The fast path takes the common numbers. When it declines, formatFixedChecked must give
      // exactly the width, or the result is TooWide.
      if (encodePlainNumber(cell, len, v.asNumber(), f.decimals, plain)) return plain;
      auto s = formatFixedChecked(v.asNumber(), f.length, f.decimals);
      if (!s || s->size() != len) return PutResult::TooWide;
      std::memcpy(cell, s->data(), len);
      return PutResult::Ok;
    }
    case 'D': {
      if (!v.isDate()) return PutResult::WrongType;
      std::string s = v.asDate().dtos();
      std::memcpy(cell, s.data(), 8);
      return PutResult::Ok;
    }
    case 'L':
      if (!v.isLogical()) return PutResult::WrongType;
      cell[0] = v.asLogical() ? 'T' : 'F';
      return PutResult::Ok;
    default:
      return PutResult::WrongType;  // memo contents go through the memo file
  }
}

}  // namespace kob::dbf
