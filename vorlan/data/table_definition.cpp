// Reading table definitions from the resource file.
#include "vorlan/data/table_definition.h"

#include <cctype>

#include "vorlan/resources/resource_file.h"

namespace kob::data {
namespace {

std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return std::string(s.substr(b, e - b));
}

std::string macroText(Runtime& rt, res::ResourceReader& r) {
  Value v = r.readMacro(rt);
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

IndexEntry readIndex(Runtime& rt, res::ResourceReader& r) {
  IndexEntry e;
  e.file = macroText(rt, r);
  e.key = trimmed(r.readString());
  e.condition = trimmed(r.readString());
  e.tag = trimmed(r.readString());
  e.flags = trimmed(r.readString());
  return e;
}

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
  TableDefinition d;
  d.name = std::string(name);
  d.file = macroText(rt, *r);
  d.driver = trimmed(r->readString());
  d.exclusive = r->readByte();
  int fields = r->readUInt();
  for (int i = 0; i < fields; ++i) d.fields.push_back(readField(*r));
  int indexes = r->readByte();
  for (int i = 0; i < indexes; ++i) d.indexes.push_back(readIndex(rt, *r));
  return d;
}

}  // namespace kob::data
