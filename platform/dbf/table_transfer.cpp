// Copy-to, append-from, total, copy structure and create-from.
#include "platform/dbf/table_transfer.h"

#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

// Opens a table in a free area for the life of the scope; the current area is kept.
class TemporaryArea {
 public:
  // The alias is built from the free area's number. The area that was current before the open is
  // selected again afterwards, whatever area use left current.
  TemporaryArea(WorkAreas& areas, std::string_view path, bool exclusive)
      : areas_(areas), old_(areas.currentNumber()) {
    std::string alias = "__T" + std::to_string(areas.freeArea());
    // wa_ stays null when the open fails; every caller checks get() before using it.
    wa_ = areas.use(path, alias, exclusive, false, areas.freeArea());
    areas.select(old_);
  }
  // Only an area that was opened is closed, and the caller's area is reselected either way.
  ~TemporaryArea() {
    if (wa_) areas_.close(wa_->number());
    areas_.select(old_);
  }
  TemporaryArea(const TemporaryArea&) = delete;
  TemporaryArea& operator=(const TemporaryArea&) = delete;
  WorkArea* get() const { return wa_; }

 private:
  WorkAreas& areas_;
  int old_;
  WorkArea* wa_ = nullptr;
};

// For each field of `to`, the field of the same name in `from` (-1: none).
std::vector<int> fieldMap(WorkArea& from, WorkArea& to) {
  std::vector<int> map;
  // fieldPos counts from 1, so a name missing from `from` becomes -1 here.
  for (const auto& f : to.table().layout().fields()) map.push_back(from.fieldPos(f.name) - 1);
  return map;
}

void copyRecord(WorkArea& from, WorkArea& to, const std::vector<int>& map) {
  const auto& fields = to.table().layout().fields();
  for (size_t i = 0; i < map.size(); ++i) {
    if (map[i] < 0) continue;
    Value v = from.get(map[i]);
    const FieldDef& src = from.table().layout().fields()[static_cast<size_t>(map[i])];
    // Field types must match, except that memo and character fields pass either way. A numeric
    // field copied into a character field is skipped and keeps what the append gave it.
    bool sameKind = src.type == fields[i].type || (src.type == 'M' && fields[i].type == 'C') ||
                    (src.type == 'C' && fields[i].type == 'M');
    if (sameKind) to.put(static_cast<int>(i), v);
  }
  // The deletion flag is only ever set here, never cleared, so a source record that is not deleted
  // leaves the flag as the append left it.
  if (from.deleted()) to.setDeleted(true);
}

}  // namespace

std::vector<FieldDef> TableTransfer::chosenFields(WorkArea& src, const std::vector<std::string>& names) {
  const auto& all = src.table().layout().fields();
  // An empty list means every field of the source, in its own order.
  if (names.empty()) return all;
  std::vector<FieldDef> out;
  for (const auto& n : names) {
    int i = src.fieldPos(n) - 1;
    // An unknown name is reported through areas_.fail and gives an empty list, which copyStructure
    // takes as failure.
    if (i < 0) {
      areas_.fail(tableError(eg::kArg, sub::kNoField, 0, src.table().path(), "No such field: " + upperName(n)));
      return {};
    }
    out.push_back(all[static_cast<size_t>(i)]);
  }
  return out;
}

template <class F>
long TableTransfer::walk(WorkArea& src, const TransferOptions& request, F&& each) {
  WorkAreas::Selection sel(areas_, src.number());
  Evaluator forCond = request.forCond.empty() ? Evaluator() : src.compile(request.forCond);
  Evaluator whileCond = request.whileCond.empty() ? Evaluator() : src.compile(request.whileCond);
  // With a WHILE condition the walk starts from the current record; without one it starts from the
  // top.
  if (!whileCond) src.goTop();
  long n = 0;
  // A false WHILE ends the whole walk, while a false FOR skips only that record. n counts each
  // record handed to `each`, even when its append then fails.
  for (; !src.eof(); src.skip(1)) {
    if (whileCond && !whileCond().asLogical()) break;
    if (forCond && !forCond().asLogical()) continue;
    each();
    ++n;
  }
  return n;
}

bool TableTransfer::copyStructure(WorkArea& src, std::string_view path, const std::vector<std::string>& fields) {
  auto chosen = chosenFields(src, fields);
  return !chosen.empty() && areas_.create(path, std::move(chosen));
}

long TableTransfer::copyTo(WorkArea& src, std::string_view path, const TransferOptions& request) {
  if (!copyStructure(src, path, request.fields)) return -1;
  TemporaryArea dst(areas_, path, true);
  if (!dst.get()) return -1;
  auto map = fieldMap(src, *dst.get());
  long n = walk(src, request, [&] {
    // A failed append skips this record, but walk still counts it.
    if (dst.get()->append(true)) copyRecord(src, *dst.get(), map);
  });
  dst.get()->commit();
  return n;
}

long TableTransfer::appendFrom(WorkArea& dst, std::string_view path, const TransferOptions& request) {
  TemporaryArea src(areas_, path, false);
  if (!src.get()) return -1;
  auto map = fieldMap(*src.get(), dst);
  // A field list leaves unfilled every destination field that it does not name. Only the requested
  // names are upper-cased before they are compared with the destination names.
  if (!request.fields.empty())
    for (size_t i = 0; i < map.size(); ++i) {
      const std::string& name = dst.table().layout().fields()[i].name;
      bool wanted = false;
      for (const auto& f : request.fields) wanted = wanted || upperName(f) == name;
      if (!wanted) map[i] = -1;
    }
  long n = walk(*src.get(), request, [&] {
    if (dst.append(true)) copyRecord(*src.get(), dst, map);
  });
  dst.commit();
  return n;
}

// One output record is written per run of consecutive records with equal keys, so keys A, A, B, A
// give three groups.
long TableTransfer::total(WorkArea& src, std::string_view path, std::string_view keyText,
                          const std::vector<std::string>& sumFields, const TransferOptions& request) {
  if (!copyStructure(src, path, request.fields)) return -1;
  TemporaryArea dst(areas_, path, true);
  if (!dst.get()) return -1;
  WorkArea& out = *dst.get();
  auto map = fieldMap(src, out);
  std::vector<int> sums;
  for (const auto& f : sumFields) {
    int i = out.fieldPos(f) - 1;
    // Only numeric output fields are summed; sum names that are missing or not numeric are dropped
    // without an error.
    if (i >= 0 && out.table().layout().fields()[static_cast<size_t>(i)].type == 'N') sums.push_back(i);
  }
  Evaluator key = src.compile(keyText);
  Value groupKey;
  bool open = false;
  std::vector<double> acc(sums.size());
  // The sums are written into the last appended record, overwriting the values copied from the
  // group's first record.
  auto close = [&] {
    if (!open) return;
    for (size_t i = 0; i < sums.size(); ++i) out.put(sums[i], Value::number(acc[i]));
    open = false;
  };
  long groups = 0;
  walk(src, request, [&] {
    Value k = key();
    if (!open || !k.sameAs(groupKey)) {
      close();
      // After a failed append, open is already false, so the next record starts a new group and
      // this record adds nothing.
      if (!out.append(true)) return;
      copyRecord(src, out, map);
      groupKey = k;
      open = true;
      std::fill(acc.begin(), acc.end(), 0.0);
      ++groups;
    }
    for (size_t i = 0; i < sums.size(); ++i) {
      // A summed output field with no source field of the same name adds nothing and stays 0.
      int from = map[static_cast<size_t>(sums[i])];
      if (from >= 0) acc[i] += src.get(from).asNumber();
    }
  });
  // The last group is still open when the walk ends.
  close();
  out.commit();
  // The count is of groups, not of records read.
  return groups;
}

bool TableTransfer::copyStructureExtended(WorkArea& src, std::string_view path) {
  if (!areas_.create(path, {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_TYPE", 'C', 1, 0}, {"FIELD_LEN", 'N', 3, 0},
                            {"FIELD_DEC", 'N', 3, 0}}))
    return false;
  TemporaryArea dst(areas_, path, true);
  if (!dst.get()) return false;
  for (const auto& f : src.table().layout().fields()) {
    if (!dst.get()->append(true)) return false;
    dst.get()->put(0, Value::text(f.name));
    dst.get()->put(1, Value::text(std::string(1, f.type)));
    dst.get()->put(2, Value::number(f.length));
    dst.get()->put(3, Value::number(f.decimals));
  }
  dst.get()->commit();
  return true;
}

bool TableTransfer::createFrom(std::string_view path, std::string_view fieldListTable) {
  std::vector<FieldDef> fields;
  {
    TemporaryArea list(areas_, fieldListTable, false);
    if (!list.get()) return false;
    WorkArea& l = *list.get();
    int name = l.fieldPos("FIELD_NAME") - 1, type = l.fieldPos("FIELD_TYPE") - 1;
    int len = l.fieldPos("FIELD_LEN") - 1, dec = l.fieldPos("FIELD_DEC") - 1;
    // FIELD_DEC may be missing, in which case every field gets 0 decimals.
    if (name < 0 || type < 0 || len < 0)
      return areas_.fail(tableError(eg::kArg, sub::kNoField, 0, l.table().path(), "Not a field list table"));
    for (l.goTop(); !l.eof(); l.skip(1)) {
      std::string n(l.get(name).asText());
      std::string t(l.get(type).asText());
      // Trailing blanks are cut from the name; an all-blank name becomes empty, since npos + 1
      // wraps to 0.
      n.erase(n.find_last_not_of(' ') + 1);
      // An empty type defaults to 'C'; only the first character of the type is used.
      fields.push_back({n, t.empty() ? 'C' : t[0], static_cast<int>(l.get(len).asNumber()),
                        dec >= 0 ? static_cast<int>(l.get(dec).asNumber()) : 0});
    }
  }
  // The inner block has already closed the list table before the new table is created.
  return areas_.create(path, std::move(fields));
}

}  // namespace kob::dbf
