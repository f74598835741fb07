// LayoutRecord: reading a layout record's header and its section blocks.
#include "vorlan/report/layout_record.h"

namespace kob::report {

namespace {

// Separates the variable expressions, which are split on this byte rather than on commas.
constexpr char kVarListSep = '\xA7';  // "§"

// Always gives at least one piece: "" gives {""}, "a,,b" gives {"a", "", "b"}, and a trailing
// separator leaves an empty last piece.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(sep, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// An int16 count, then per pair an expression and two block offsets. readSection puts the position
// back, so the next pair's fields follow at once; a count of 0 or less gives no pairs.
std::vector<LayoutPair> readPairs(res::ResourceReader& in) {
  std::vector<LayoutPair> pairs;
  const int count = in.readInt();
  for (int i = 0; i < count; ++i) {
    LayoutPair p;
    p.expression = in.readString();
    p.first = LayoutRecord::readSection(in, in.readLong());
    p.second = LayoutRecord::readSection(in, in.readLong());
    pairs.push_back(std::move(p));
  }
  return pairs;
}

}  // namespace

// Offset 0 returns a default section (exists false, mode 'r') without touching the reader;
// otherwise the position is saved, the block is read and the position is restored so the caller
// goes on with the header.
LayoutSection LayoutRecord::readSection(res::ResourceReader& in, uint32_t offset) {
  LayoutSection s;
  if (offset == 0) return s;
  const uint64_t back = in.position();
  in.seek(offset);
  s.exists = true;
  const int count = in.readInt();
  s.height = in.readInt();
  const std::string mode = in.readString(1);
  // A cut record yields an empty mode text and falls back to 'r', the same mode as a default
  // section.
  s.mode = mode.empty() ? 'r' : mode[0];
  for (int i = 0; i < count; ++i) {
    LayoutItem item;
    item.row = in.readInt();
    item.col = in.readInt();
    const int flags = in.readByte();
    item.reset = (flags & 1) != 0;
    item.attributes = in.readString();
    item.expression = in.readString();
    item.picture = in.readString();
    // The formula string is stored only with flag 2, so it is read only then; reading it always
    // would shift every following item.
    if (flags & 2) item.formula = in.readString();
    s.items.push_back(std::move(item));
  }
  in.seek(back);
  return s;
}

LayoutRecord LayoutRecord::read(res::ResourceReader& in) {
  LayoutRecord r;
  // The five offsets are read in slot order, each block being visited and left again before the
  // next offset is read.
  for (LayoutSection& s : r.sections) s = readSection(in, in.readLong());
  r.pageLen = in.readInt();
  r.pageWid = in.readInt();
  r.footLen = in.readInt();
  r.paperType = in.readString();
  r.orient = in.readString();
  r.topMargin = in.readInt();
  r.leftMargin = in.readInt();
  r.copies = in.readInt();
  r.initPrn = in.readString();
  r.prepare = in.readString();
  r.skipper = in.readString();
  // The count only says whether the three strings are present; its value is not kept.
  if (in.readInt() > 0) {
    r.varNames = split(in.readString(), ',');
    r.varExpressions = split(in.readString(), kVarListSep);
    r.varTypes = in.readString();
  }
  r.breaks = readPairs(in);
  r.conditions = readPairs(in);
  return r;
}

}  // namespace kob::report
