// The all-or-nothing writer: validation, locks, checks, writes, commit.
#include "vorlan/data/document_writer.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/text.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_locks.h"

namespace kob::data {

// The fields a row's values go to, shared by the rows that name the same
// fields in the same order (the rows of a document mostly do).
struct DocumentWriter::FieldShape {
  std::vector<int> fields;  // field index of each value
  bool memos = false;       // a value goes to a memo field
};

// One row of a document, resolved; small, as a document may hold many rows.
struct DocumentWriter::Target {
  dbf::WorkArea* area = nullptr;
  const FieldValues* values = nullptr;     // what the change writes: the row's own, or `computed`
  std::unique_ptr<FieldValues> computed;   // an update's values, once computed under the lock
  std::unique_ptr<FieldShape> own;         // the row's shape when no earlier row's serves it
  const FieldShape* shape = nullptr;       // the row's own, or an earlier row's
  // The row's values encoded one after another at their fields' widths
  // (memos left out). A string of each row's own: a document's rows do not
  // take, and give back, one large block each time.
  std::string cells;
};

namespace {

constexpr size_t kListedChanges = 20;  // changes named one by one in a report

const char* actionWord(RowAction a) {
  switch (a) {
    case RowAction::Append: return "aggiunto";
    case RowAction::Replace: return "modificato";
    case RowAction::Delete: return "cancellato";
  }
  return "";
}

std::string recordText(uint32_t recno, const std::string& alias) {
  return "il record n. " + std::to_string(recno) + " dell'archivio " + alias;
}

// Whether `v` can be stored in field `f` (type and width), without touching
// the table: encoded into `cell` (the field's width), kept so that the write
// copies the bytes without encoding them again.
std::string valueProblem(const dbf::DbfLayout& layout, int f, const Value& v, const std::string& alias,
                         char* cell) {
  const dbf::FieldDef& def = layout.fields()[static_cast<size_t>(f)];
  auto where = [&] { return " per il campo " + def.name + " dell'archivio " + alias; };
  if (def.type == 'M') return v.isText() || v.isNil() ? std::string() : "valore di tipo errato" + where();
  switch (layout.encodeCell(cell, f, v)) {
    case dbf::PutResult::Ok: return {};
    case dbf::PutResult::WrongType: return "valore di tipo errato" + where();
    case dbf::PutResult::TooWide: return "valore troppo grande" + where();
  }
  return {};
}

std::string causeText(const ErrorObject& e) {
  std::string what;
  switch (e.genCode) {
    case eg::kWrite:
    case eg::kCreate: what = "errore di scrittura"; break;
    case eg::kRead: what = "errore di lettura"; break;
    case eg::kCorruption: what = "archivio o indice danneggiato"; break;
    case eg::kLock:
    case eg::kAppendLock:
    case eg::kUnlocked: what = "blocco non ottenuto"; break;
    case eg::kDataType:
    case eg::kDataWidth: what = "valore non ammesso"; break;
    default: what = "errore " + std::to_string(e.genCode) + "/" + std::to_string(e.subCode); break;
  }
  if (e.osCode) what += ", codice di sistema " + std::to_string(e.osCode);
  return what;
}

std::string writtenText(const Document& doc, const WriteOutcome& out) {
  if (out.written == 0) return "Nessuna modifica scritta.";
  std::string s = "Modifiche scritte: " + std::to_string(out.written) + " su " + std::to_string(doc.size()) + " (";
  for (size_t i = 0; i < out.written && i < kListedChanges; ++i) {
    const RowChange& c = doc.rows()[i];
    s += (i ? ", " : "") + upperAscii(c.alias) + " " + std::to_string(out.recnos[i]) + " " + actionWord(c.action);
  }
  if (out.written > kListedChanges) s += " e altre " + std::to_string(out.written - kListedChanges);
  return s + ").";
}

// The record pointer of each work area of a document, put back at the end.
class AreaPositions {
 public:
  void remember(dbf::WorkArea* area) {
    if (!saved_.count(area)) saved_[area] = area->eof() ? 0 : area->recno();
  }
  void restore() {
    for (auto& [area, recno] : saved_) area->goTo(recno);
    saved_.clear();
  }

 private:
  std::map<dbf::WorkArea*, uint32_t> saved_;
};

// Whether `values` name the same fields in the same order as `before` (the
// rows of a document mostly do): their field numbers are then the same.
bool sameNames(const FieldValues& values, const FieldValues* before) {
  if (!before || before->size() != values.size()) return false;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i].first != (*before)[i].first) return false;
  return true;
}

}  // namespace

std::string DocumentWriter::resolveFields(Target& t, const FieldValues& values, const std::string& alias,
                                          const Target* before) const {
  const dbf::DbfLayout& layout = t.area->table().layout();
  const auto& defs = layout.fields();
  const bool known = before && before->area == t.area && sameNames(values, before->values);
  t.own.reset();
  if (!known) {
    t.own = std::make_unique<FieldShape>();
    t.own->fields.reserve(values.size());
  }
  FieldShape* own = t.own.get();
  t.shape = known ? before->shape : own;
  std::string& cells = t.cells;
  cells.clear();
  t.values = &values;
  if (known) {  // the cells of the earlier row's width, each value encoded at its place
    cells.assign(before->cells.size(), ' ');
    char* cell = cells.data();
    for (size_t i = 0; i < values.size(); ++i) {
      const int f = t.shape->fields[i];
      std::string problem = valueProblem(layout, f, values[i].second, alias, cell);
      if (!problem.empty()) return problem;
      cell += defs[static_cast<size_t>(f)].length;
    }
    return {};
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& [name, value] = values[i];
    const int f = layout.fieldIndex(name);
    if (f < 0) return "il campo " + upperAscii(name) + " non esiste nell'archivio " + alias;
    const dbf::FieldDef& def = defs[static_cast<size_t>(f)];
    const size_t at = cells.size();
    cells.resize(at + static_cast<size_t>(def.length), ' ');
    std::string problem = valueProblem(layout, f, value, alias, cells.data() + at);
    if (!problem.empty()) return problem;
    own->fields.push_back(f);
    own->memos = own->memos || def.type == 'M';
  }
  return {};
}

std::string DocumentWriter::resolve(const Document& doc, std::vector<Target>& targets) const {
  auto& areas = rt_.service<dbf::WorkAreas>();
  targets.clear();
  targets.reserve(doc.size());
  const RowChange* previous = nullptr;  // the rows of one table mostly follow each other
  const Target* resolved = nullptr;     // the last row with its fields resolved
  std::string alias;
  for (const RowChange& c : doc.rows()) {
    Target t;
    const bool sameTable = previous && previous->alias == c.alias;
    t.area = sameTable ? targets.back().area : areas.find(c.alias);
    if (!sameTable) alias = upperAscii(c.alias);
    previous = &c;
    if (!t.area) return "l'archivio " + alias + " non \xE8 aperto";
    dbf::Table& table = t.area->table();
    if (table.readOnly()) return "l'archivio " + alias + " \xE8 aperto in sola lettura";
    if (c.action != RowAction::Append && (c.recno == 0 || c.recno > table.recCount()))
      return recordText(c.recno, alias) + " non esiste";
    if (!c.update) {
      std::string problem = resolveFields(t, c.fields, alias, resolved);
      if (!problem.empty()) return problem;
    }
    targets.push_back(std::move(t));
    if (!c.update) resolved = &targets.back();
  }
  return {};
}

std::string DocumentWriter::validate(const Document& doc) const {
  std::vector<Target> targets;
  return resolve(doc, targets);
}

std::string DocumentWriter::recheck(const Document& doc, std::vector<Target>& targets, WriteStage& stage) {
  stage = WriteStage::Rejected;
  for (size_t i = 0; i < doc.size(); ++i) {
    const RowChange& c = doc.rows()[i];
    if (c.action == RowAction::Append) continue;
    dbf::WorkArea& area = *targets[i].area;
    std::string alias = upperAscii(c.alias);
    area.goTo(c.recno);
    if (area.eof() || area.deleted()) return recordText(c.recno, alias) + " \xE8 stato cancellato";
    if (c.update) {
      Target& t = targets[i];
      t.computed = std::make_unique<FieldValues>(c.update(area));
      std::string problem = resolveFields(t, *t.computed, alias, nullptr);
      if (!problem.empty()) {
        stage = WriteStage::Invalid;
        return problem;
      }
    }
  }
  for (const Check& check : checks_) {
    std::string problem = check(rt_);
    if (!problem.empty()) return problem;
  }
  return {};
}

// The tables of a document write their rows as one group each (one update
// of each index file for the whole document); the groups end on every path,
// an unwinding handler's included, before the failure is settled.
class WriteGroups {
 public:
  explicit WriteGroups(const std::vector<dbf::WorkArea*>& areas) : areas_(areas) {
    for (dbf::WorkArea* a : areas_) a->table().beginWrites();
  }
  ~WriteGroups() {
    Ref<ErrorObject> ignored;  // the path that cares has ended them already
    if (!end(ignored)) ignored = nullptr;
  }
  WriteGroups(const WriteGroups&) = delete;
  WriteGroups& operator=(const WriteGroups&) = delete;
  // Ends every group; the first failure is reported, naming its table.
  bool end(Ref<ErrorObject>& cause, std::string* where = nullptr) {
    bool ok = true;
    for (dbf::WorkArea* a : areas_) {
      Ref<ErrorObject> err;
      if (a->table().endWrites(err) || !ok) continue;
      ok = false;
      if (!cause) cause = err;
      if (where) *where = upperAscii(a->alias());
    }
    return ok;
  }

 private:
  std::vector<dbf::WorkArea*> areas_;
};

bool DocumentWriter::writeRows(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out,
                               Ref<ErrorObject>& cause, std::string& where) {
  std::vector<dbf::WorkArea*> areas;
  for (const Target& t : targets)
    if (std::none_of(areas.begin(), areas.end(), [&](dbf::WorkArea* a) { return &a->table() == &t.area->table(); }))
      areas.push_back(t.area);
  WriteGroups groups(areas);
  if (!writeGroupedRows(doc, targets, out, cause, where)) {
    Ref<ErrorObject> more;
    if (!groups.end(more)) {
      // the row's own failure is the one reported
    }
    return false;
  }
  std::string at;
  if (!groups.end(cause, &at)) {
    where = at;
    keepWrittenRows(doc, targets, out);
    return false;
  }
  return true;
}

// After a group's end failed: new rows go to the file when their group ends,
// and those that did not get there (past the record count) were never
// written. The rows reported written end before the first of them.
void DocumentWriter::keepWrittenRows(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out) {
  for (size_t i = 0; i < out.written; ++i)
    if (doc.rows()[i].action == RowAction::Append && out.recnos[i] > targets[i].area->table().recCount()) {
      out.written = i;
      return;
    }
}

bool DocumentWriter::writeGroupedRows(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out,
                                      Ref<ErrorObject>& cause, std::string& where) {
  for (size_t i = 0; i < doc.size(); ++i) {
    const RowChange& c = doc.rows()[i];
    dbf::Table& table = targets[i].area->table();
    // One alias names one area: the name is made again only where the area changes.
    if (i == 0 || targets[i].area != targets[i - 1].area) where = upperAscii(c.alias);
    if (c.action == RowAction::Append) {
      bool refused = false;
      if (!table.append(false, refused, cause)) {
        if (!cause)
          cause = dbf::tableError(eg::kAppendLock, dbf::sub::kAppendLock, 0, table.path(),
                                  "Impossibile aggiungere record all'archivio " + where, "APPEND");
        return false;
      }
    } else if (!table.go(c.recno, cause)) {
      return false;
    }
    out.recnos[i] = table.recno();
    const Target& t = targets[i];
    const auto& fields = table.layout().fields();
    const std::vector<int>& indexes = t.shape->fields;
    const bool memos = t.shape->memos;
    const std::string_view row = t.cells;
    // Every value is encoded already: all at once, memo texts aside.
    if (!memos && !table.putPackedCells(indexes, row, cause)) return false;
    for (size_t f = 0, at = 0; memos && f < indexes.size(); ++f) {
      const int field = indexes[f];
      const dbf::FieldDef& def = fields[static_cast<size_t>(field)];
      // Memo texts go to the memo file; every other value is encoded already.
      bool put = def.type == 'M' ? table.put(field, (*t.values)[f].second, cause)
                                 : table.putCell(field, row.substr(at, static_cast<size_t>(def.length)), cause);
      if (!put) return false;
      at += static_cast<size_t>(def.length);
    }
    if (c.action == RowAction::Delete && !table.setDeleted(true, cause)) return false;
    if (!table.flush(cause)) return false;
    out.written = i + 1;
  }
  return true;
}

bool DocumentWriter::commitTables(const std::vector<Target>& targets, Ref<ErrorObject>& cause,
                                  std::string& where) {
  std::vector<dbf::WorkArea*> done;
  for (const Target& t : targets) {
    if (std::find(done.begin(), done.end(), t.area) != done.end()) continue;
    done.push_back(t.area);
    where = upperAscii(t.area->alias());
    if (!t.area->table().commit(cause)) return false;
  }
  return true;
}

// After a failed write: the row being written loses its unwritten changes (a
// new row left blank is deleted, so that no empty row shows) and every table
// is committed as far as it was written. Returns what went wrong on the way.
std::string DocumentWriter::settleAfterFailure(const Document& doc, const std::vector<Target>& targets,
                                               WriteOutcome& out) {
  std::string note;
  Ref<ErrorObject> err;
  // A new row past the record count never reached the file: nothing to undo.
  if (out.written < doc.size() && out.recnos[out.written] != 0 &&
      out.recnos[out.written] <= targets[out.written].area->table().recCount()) {
    const RowChange& c = doc.rows()[out.written];
    dbf::Table& table = targets[out.written].area->table();
    table.discardChanges();
    if (c.action == RowAction::Append) {
      if (table.setDeleted(true, err) && table.flush(err))
        note = "La riga aggiunta vuota (" + recordText(out.recnos[out.written], upperAscii(c.alias)) +
               ") \xE8 stata cancellata.";
      else
        note = "Resta vuoto " + recordText(out.recnos[out.written], upperAscii(c.alias)) + ": " +
               causeText(*err) + ".";
    }
  }
  std::string where;
  err = nullptr;
  try {
    if (!commitTables(targets, err, where))
      note += std::string(note.empty() ? "" : "\n") + "Salvataggio non riuscito anche nell'archivio " + where +
              ": " + causeText(*err) + ".";
  } catch (const ErrorUnwind& e) {
    note += std::string(note.empty() ? "" : "\n") + "Salvataggio non riuscito: " + causeText(*e.error()) + ".";
  }
  return note;
}

WriteOutcome& DocumentWriter::failWrite(const Document& doc, WriteOutcome& out, const Ref<ErrorObject>& cause,
                                        const std::string& where) {
  out.stage = WriteStage::Writing;
  out.message = "Registrazione interrotta nell'archivio " + where + ": " + causeText(*cause) + ".\n" +
                writtenText(doc, out);
  out.error = makeError(eg::kWrite, kWrite, "VORLAN", out.message, "DOCUMENTO");
  out.error->fileName = cause->fileName;
  out.error->osCode = cause->osCode;
  out.error->args.push_back(Value::text(cause->summary()));
  return out;
}

// A document stopped before its first write; a fault of the caller is raised.
WriteOutcome& DocumentWriter::refuse(WriteOutcome& out, WriteStage stage, const std::string& problem) {
  out.stage = stage;
  out.message = "Documento non registrato: " + problem + ".";
  if (stage == WriteStage::Invalid) {
    out.error = makeError(eg::kArg, kInvalid, "VORLAN", out.message, "DOCUMENTO");
    rt_.raise(out.error);
  }
  return out;
}

WriteOutcome DocumentWriter::write(const Document& doc) {
  WriteOutcome out;
  out.recnos.assign(doc.size(), 0);
  std::vector<Target> targets;
  std::string problem = resolve(doc, targets);
  if (!problem.empty()) return refuse(out, WriteStage::Invalid, problem);
  if (doc.empty()) return out;

  AreaPositions positions;
  std::map<dbf::WorkArea*, DocumentLockNeed> needs;
  DocumentLockNeed* need = nullptr;
  for (size_t i = 0; i < doc.size(); ++i) {
    dbf::WorkArea* area = targets[i].area;
    if (!need || need->area != area) {
      positions.remember(area);
      need = &needs[area];
      need->area = area;
    }
    need->whole = need->whole || options_.lockWholeTables || doc.rows()[i].action == RowAction::Append;
    if (doc.rows()[i].action != RowAction::Append) need->records.insert(doc.rows()[i].recno);
  }
  DocumentLockOptions lockOptions{options_.lockSeconds,
                                  options_.askOnLock ? std::nullopt : std::optional<std::string>("")};
  DocumentLocks locks(rt_, lockOptions);
  std::vector<DocumentLockNeed> list;
  for (auto& [area, need] : needs) list.push_back(need);
  std::string refused;
  if (!locks.take(std::move(list), refused)) {
    positions.restore();
    out.stage = WriteStage::LockRefused;
    out.message = "Documento non registrato: " + refused;
    return out;
  }
  WriteStage stage = WriteStage::Done;
  problem = recheck(doc, targets, stage);
  if (!problem.empty()) {
    locks.release();
    positions.restore();
    return refuse(out, stage, problem);
  }

  Ref<ErrorObject> cause;
  std::string where;
  bool written = false;
  try {
    written = writeRows(doc, targets, out, cause, where) && commitTables(targets, cause, where);
  } catch (const ErrorUnwind& e) {
    // A key or condition expression failed and its handler unwound: the
    // document stops here like on any other failure of the writes.
    cause = e.error();
  }
  if (!written) {
    if (!cause) cause = makeError(eg::kWrite, kWrite, "VORLAN", "Errore di scrittura", "DOCUMENTO");
    std::string after = settleAfterFailure(doc, targets, out);
    locks.release();
    failWrite(doc, out, cause, where);
    if (!after.empty()) out.message += "\n" + after;
    out.error->description = out.message;
    rt_.raise(out.error);
    positions.restore();
    return out;
  }
  locks.release();
  positions.restore();
  return out;
}

std::string writerReason(const std::string& message) {
  constexpr std::string_view prefix = "Documento non registrato: ";
  return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace kob::data
