// Reading table definitions from the resource file. A definition is parsed
// once per Runtime and taken again while its record holds the same bytes;
// its macros (the file names) are evaluated at every read.
#include "vorlan/data/table_definition.h"

#include <cctype>
#include <map>

#include "vorlan/resources/resource_file.h"

namespace kob::data {
namespace {

std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return std::string(s.substr(b, e - b));
}

std::string macroText(Runtime& rt, std::string_view macro) {
  Value v = res::ResourceReader::macroValue(rt, macro);
  return v.isText() ? trimmed(v.asText()) : std::string();
}

dbf::FieldDef readField(res::ResourceReader& r) {
  dbf::FieldDef f;
  f.name = upperName(trimmed(r.readString(10)));
  std::string type = r.readString(1);
  f.type = type.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
  f.length = r.readUInt();
  f.decimals = r.readByte();
  return f;
}

// A definition as its record holds it: the file names still macros.
struct Parsed {
  TableDefinition def;  // file and index files left blank
  std::string fileMacro;
  std::vector<std::string> indexMacros;
};

Parsed parse(res::ResourceReader& r) {
  Parsed p;
  p.fileMacro = r.readString();
  p.def.driver = trimmed(r.readString());
  p.def.exclusive = r.readByte();
  int fields = r.readUInt();
  for (int i = 0; i < fields; ++i) p.def.fields.push_back(readField(r));
  int indexes = r.readByte();
  for (int i = 0; i < indexes; ++i) {
    p.indexMacros.push_back(r.readString());
    IndexEntry e;
    e.key = trimmed(r.readString());
    e.condition = trimmed(r.readString());
    e.tag = trimmed(r.readString());
    e.flags = trimmed(r.readString());
    p.def.indexes.push_back(std::move(e));
  }
  return p;
}

// The macros evaluated in the order the record holds them.
TableDefinition evaluated(Runtime& rt, const Parsed& p, std::string_view name) {
  TableDefinition d = p.def;
  d.name = std::string(name);
  d.file = macroText(rt, p.fileMacro);
  for (size_t i = 0; i < d.indexes.size(); ++i) d.indexes[i].file = macroText(rt, p.indexMacros[i]);
  return d;
}

// The definitions parsed so far, by name, each with the place and the bytes
// of the record it was parsed from. One per Runtime.
class ParsedDefinitions {
 public:
  // The definition parsed from the record at `start` when the record there
  // still holds the same bytes; moves `r` anywhere.
  const Parsed* find(std::string_view name, uint64_t start, res::ResourceReader& r) {
    auto it = known_.find(name);
    if (it == known_.end() || it->second.start != start) return nullptr;
    r.seek(start);
    return r.readString(it->second.bytes.size()) == it->second.bytes ? &it->second.parsed : nullptr;
  }
  // Parses the record at `start` and keeps it with its bytes.
  const Parsed& parseAndKeep(std::string_view name, uint64_t start, res::ResourceReader& r) {
    r.seek(start);
    Parsed parsed = parse(r);
    const uint64_t end = r.position();
    r.seek(start);
    Known& k = known_[std::string(name)];
    k = Known{start, r.readString(static_cast<size_t>(end - start)), std::move(parsed)};
    return k.parsed;
  }

 private:
  struct Known {
    uint64_t start = 0;
    std::string bytes;
    Parsed parsed;
  };
  std::map<std::string, Known, std::less<>> known_;
};

// Puts the shared position back however the reading ends.
class PositionGuard {
 public:
  PositionGuard(res::ResourceReader& r, uint64_t pos) : r_(r), pos_(pos) {}
  ~PositionGuard() { r_.seek(pos_); }
  PositionGuard(const PositionGuard&) = delete;
  PositionGuard& operator=(const PositionGuard&) = delete;

 private:
  res::ResourceReader& r_;
  uint64_t pos_;
};

}  // namespace

std::optional<TableDefinition> readTableDefinition(Runtime& rt, std::string_view name) {
  auto& rf = rt.service<res::ResourceFile>();
  std::string key = "f" + std::string(name);
  std::optional<res::ResourceReader> r = rf.reader(rt);
  uint64_t old = r ? r->position() : 0;
  bool found = false;
  rf.seek(rt, key, &found);
  if (!found || !r) {
    if (r) r->seek(old);
    rf.seek(rt, key);  // raises "Object ... not found"
    if (r) r->seek(old);
    return std::nullopt;
  }
  PositionGuard guard(*r, old);
  const uint64_t start = r->position();
  auto& parsed = rt.service<ParsedDefinitions>();
  const Parsed* known = parsed.find(key, start, *r);
  return evaluated(rt, known ? *known : parsed.parseAndKeep(key, start, *r), name);
}

}  // namespace kob::data
