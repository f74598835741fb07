// The table functions of expressions: record pointer, fields, orders, seeks,
// filters, relations, scopes, locks, appends and opens, each working on the
// current work area.
#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"

namespace kob::dbf {
namespace {

// Each call looks up the runtime's WorkAreas service. registerTableFunctions makes the same lookup
// once and discards the result.
WorkAreas& areas(Runtime& rt) { return rt.service<WorkAreas>(); }
// Null when no table is open in the selected area. The functions below test this and then raise
// through noTable or return an empty, zero or false result.
WorkArea* cur(Runtime& rt) { return areas(rt).current(); }

// Raises an error with generic code and subcode kNoTable, OS code 0 and no file name, naming the
// calling function as the operation. It returns whatever rt.raise returns.
Value noTable(Runtime& rt, const char* op) {
  return rt.raise(tableError(eg::kNoTable, sub::kNoTable, 0, {}, "Area di lavoro non in uso", op));
}

Value logical(bool b) { return Value::logical(b); }
Value num(double n) { return Value::number(n); }

// A block argument or an expression text, evaluated with area `n` current.
Evaluator evaluatorOf(Runtime& rt, WorkArea& wa, const Value& block, const Value& text) {
  // A non-empty text takes precedence over the block and is compiled by the work area. With
  // neither a text nor a block, the result is an empty Evaluator.
  if (text.isText() && !text.asText().empty()) return wa.compile(text.asText());
  if (!block.isBlock()) return {};
  // The lambda captures the block together with raw pointers to the areas and the runtime, so both
  // must outlive the evaluator.
  Ref<BlockData> b(block.asBlock());
  WorkAreas* w = &areas(rt);
  int n = wa.number();
  Runtime* r = &rt;
  // Each call selects area n through a Selection held for the call, so the block reads that area's
  // fields whatever area is current when it runs.
  return [w, n, r, b]() {
    WorkAreas::Selection s(*w, n);
    return b->call(*r, {});
  };
}

// A number is truncated and used as the area number. A text is looked up as an alias and gives 0
// when no area has it. Any other value gives the current area.
int areaArg(Runtime& rt, const Value& v) {
  if (v.isNumber()) return static_cast<int>(v.asNumber());
  if (v.isText()) {
    WorkArea* wa = areas(rt).find(v.asText());
    return wa ? wa->number() : 0;
  }
  return areas(rt).currentNumber();
}

// Follows the same pattern as areaArg: a number is used as given, a text goes through orderByName,
// and anything else gives the current order.
int orderArg(WorkArea& wa, const Value& v) {
  if (v.isNumber()) return static_cast<int>(v.asNumber());
  if (v.isText()) return wa.orderByName(v.asText());
  return wa.order();
}

// ---- record pointer ----
Value fRecno(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->recno() : 0); }
// Without a table, EOF and BOF report true while FOUND and DELETED report false, so loops that
// test them end at once.
Value fEof(Runtime& rt, Args&) { WorkArea* w = cur(rt); return logical(!w || w->eof()); }
Value fBof(Runtime& rt, Args&) { WorkArea* w = cur(rt); return logical(!w || w->bof()); }
Value fFound(Runtime& rt, Args&) { WorkArea* w = cur(rt); return logical(w && w->found()); }
Value fDeleted(Runtime& rt, Args&) { WorkArea* w = cur(rt); return logical(w && w->deleted()); }
// LASTREC and RECCOUNT both map here; the result is the table's record count, not the pointer's
// position.
Value fLastrec(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->table().recCount() : 0); }
Value fGoto(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "DBGOTO");
  // Negative numbers are clamped to 0 before the unsigned cast, so DBGOTO(-5) goes to record 0
  // instead of wrapping to a huge record number.
  w->goTo(static_cast<uint32_t>(std::max(0.0, a[0].asNumber())));
  return Value();
}
Value fGoTop(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->goTop(); else return noTable(rt, "DBGOTOP"); return Value(); }
Value fGoBottom(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->goBottom(); else return noTable(rt, "DBGOBOTTOM"); return Value(); }
Value fSkip(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "DBSKIP");
  // With no argument the step is 1. A number is truncated toward zero, so DBSKIP(-1.7) moves back
  // one record.
  w->skip(a.has(0) ? static_cast<int64_t>(a[0].asNumber()) : 1);
  return Value();
}
Value fSeek(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "DBSEEK");
  return logical(w->seek(a[0], a[1].asLogical(), a[2].asLogical()));
}

// ---- areas ----
Value fAlias(Runtime& rt, Args& a) {
  // With an argument, the area is chosen by number only. An unused area gives an empty text.
  WorkArea* w = a.has(0) ? areas(rt).area(static_cast<int>(a[0].asNumber())) : cur(rt);
  return Value::text(w ? w->alias() : std::string());
}
Value fSelect(Runtime& rt, Args& a) {
  // SELECT() gives the current area number, while SELECT("X") gives the number of alias X, or 0,
  // without changing the selection.
  if (!a.has(0)) return num(areas(rt).currentNumber());
  return num(areaArg(rt, a[0]));
}
Value fSelectArea(Runtime& rt, Args& a) {
  int n = areaArg(rt, a[0]);
  // Only a text alias that matched nothing raises an error. A number is selected as given, even
  // one that names an unused area.
  if (a[0].isText() && n == 0) return rt.raise(tableError(eg::kNoAlias, sub::kNoTable, 0, {}, "Alias inesistente", "DBSELECTAREA"));
  areas(rt).select(n);
  return Value();
}
Value fUsed(Runtime& rt, Args&) { return logical(cur(rt) != nullptr); }
Value fNetErr(Runtime& rt, Args& a) {
  // Returns the flag as it was before any change; only a logical argument sets a new value.
  bool old = areas(rt).netErr();
  if (a[0].isLogical()) areas(rt).setNetErr(a[0].asLogical());
  return logical(old);
}
Value fUseArea(Runtime& rt, Args& a) {
  WorkAreas& w = areas(rt);
  // A true first argument opens the table in the area freeArea gives; otherwise the current area
  // is reused.
  int n = a[0].asLogical() ? w.freeArea() : w.currentNumber();
  // The fifth argument means shared, so it is inverted into exclusive; when it is not logical, the
  // runtime's exclusive setting decides. For example, .T. gives exclusive false.
  bool exclusive = a[4].isLogical() ? !a[4].asLogical() : rt.settings().exclusive;
  w.use(a[2].asText(), a[3].asText(), exclusive, a[5].asLogical(), n);
  return Value();
}
Value fCloseArea(Runtime& rt, Args&) { areas(rt).close(areas(rt).currentNumber()); return Value(); }
Value fCloseAll(Runtime& rt, Args&) { areas(rt).closeAll(); return Value(); }
Value fCommit(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->commit(); return Value(); }
Value fCommitAll(Runtime& rt, Args&) {
  // Commits every area that openAreas lists; area(n) is dereferenced without a null test.
  for (int n : areas(rt).openAreas()) areas(rt).area(n)->commit();
  return Value();
}

// ---- fields ----
Value fFieldGet(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  int n = static_cast<int>(a[0].asNumber());
  // Field numbers are 1-based. Outside 1..fieldCount, or without a table, the result is an empty
  // Value, so FIELDGET(0) gives empty.
  return w && n >= 1 && n <= w->fieldCount() ? w->get(n - 1) : Value();
}
Value fFieldPut(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  int n = static_cast<int>(a[0].asNumber());
  if (!w || n < 1 || n > w->fieldCount()) return Value();
  w->put(n - 1, a[1]);
  // Returns the value passed in, not the field as stored after put.
  return a[1];
}
Value fFieldPos(Runtime& rt, Args& a) { WorkArea* w = cur(rt); return num(w ? w->fieldPos(a[0].asText()) : 0); }
Value fFieldName(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  int n = static_cast<int>(a[0].asNumber());
  if (!w || n < 1 || n > w->fieldCount()) return Value::text("");
  return Value::text(w->table().layout().fields()[n - 1].name);
}
Value fFCount(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->fieldCount() : 0); }
Value fHeader(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->table().layout().headerLength() : 0); }
Value fRecSize(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->table().layout().recordLength() : 0); }

// Builds one row per field holding the name, a one-character type text, the length and the
// decimals. fieldsOf reads rows of this same shape.
Value structArray(const DbfLayout& l) {
  std::vector<Value> rows;
  for (const auto& f : l.fields())
    rows.push_back(Value::array({Value::text(f.name), Value::text(std::string(1, f.type)), num(f.length), num(f.decimals)}));
  return Value::array(std::move(rows));
}
Value fStruct(Runtime& rt, Args&) { WorkArea* w = cur(rt); return w ? structArray(w->table().layout()) : Value::newArray(0); }

// Rows that are not arrays, or that have fewer than three items, are skipped. An empty type
// defaults to 'C' and a missing fourth item to 0 decimals, so {"NAME","",10} becomes a character
// field of length 10.
std::vector<FieldDef> fieldsOf(const Value& v) {
  std::vector<FieldDef> out;
  if (ArrayData* arr = v.asArray())
    for (const Value& row : arr->items)
      if (ArrayData* r = row.asArray(); r && r->items.size() >= 3) {
        FieldDef f;
        f.name = std::string(r->items[0].asText());
        f.type = r->items[1].asText().empty() ? 'C' : r->items[1].asText()[0];
        f.length = static_cast<int>(r->items[2].asNumber());
        f.decimals = r->items.size() > 3 ? static_cast<int>(r->items[3].asNumber()) : 0;
        out.push_back(std::move(f));
      }
  return out;
}
Value fCreate(Runtime& rt, Args& a) { return logical(areas(rt).create(a[0].asText(), fieldsOf(a[1]))); }

// ---- writes and locks ----
Value fAppend(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "DBAPPEND");
  // A first argument that is not logical counts as true.
  w->append(a[0].isLogical() ? a[0].asLogical() : true);
  return Value();
}
Value fDelete(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->setDeleted(true); return Value(); }
Value fRecall(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->setDeleted(false); return Value(); }
// RLOCK passes true with the current record, while DBRLOCK passes false with an optional record
// number.
Value fRLock(Runtime& rt, Args&) { WorkArea* w = cur(rt); return logical(w && w->lockRecord(w->recno(), true)); }
Value fDbRLock(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return logical(false);
  uint32_t n = a.has(0) ? static_cast<uint32_t>(a[0].asNumber()) : w->recno();
  return logical(w->lockRecord(n, false));
}
Value fFLock(Runtime& rt, Args&) { WorkArea* w = cur(rt); return logical(w && w->lockFile()); }
Value fUnlock(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->unlock(0); return Value(); }
Value fRUnlock(Runtime& rt, Args& a) {
  if (WorkArea* w = cur(rt)) w->unlock(a.has(0) ? static_cast<uint32_t>(a[0].asNumber()) : 0);
  return Value();
}
Value fUnlockAll(Runtime& rt, Args&) {
  for (int n : areas(rt).openAreas()) areas(rt).area(n)->unlock(0);
  return Value();
}
Value fZap(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->zap(); return Value(); }
Value fPack(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->pack(); return Value(); }

// ---- orders ----
Value fOrdKeyNo(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? static_cast<double>(w->keyNo()) : 0); }
Value fOrdKeyCount(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? static_cast<double>(w->keyCount()) : 0); }
Value fOrdKeyGoto(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  // Clamps the position at 0. The result is true only when gotoKeyNo succeeds and the area is not
  // at EOF afterwards.
  return logical(w && w->gotoKeyNo(static_cast<uint64_t>(std::max(0.0, a[0].asNumber()))) && !w->eof());
}
Value fOrdSetFocus(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return Value::text("");
  const TableOrder* o = w->controlling();
  // Returns the name of the controlling order from before any change, or empty text when there is
  // none.
  Value old = Value::text(o ? o->name() : std::string());
  if (a.has(0)) w->setOrder(orderArg(*w, a[0]));
  return old;
}
Value fSetOrder(Runtime& rt, Args& a) { if (WorkArea* w = cur(rt)) w->setOrder(orderArg(*w, a[0])); return Value(); }
Value fIndexOrd(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->order() : 0); }
Value fOrdName(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  int n = w ? orderArg(*w, a[0]) : 0;
  // Order numbers are 1-based here as well; 0 or a number past orderCount gives empty text.
  return Value::text(w && n > 0 && n <= w->orderCount() ? w->table().orders()[n - 1].name() : std::string());
}
Value fOrdKey(Runtime& rt, Args& a) { WorkArea* w = cur(rt); return Value::text(w ? w->orderKeyText(orderArg(*w, a[0])) : ""); }
Value fOrdFor(Runtime& rt, Args& a) { WorkArea* w = cur(rt); return Value::text(w ? w->orderForText(orderArg(*w, a[0])) : ""); }
Value fOrdCount(Runtime& rt, Args&) { WorkArea* w = cur(rt); return num(w ? w->orderCount() : 0); }
Value fOrdScope(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return Value();
  // Exactly 1 selects the bottom scope; any other number selects the top.
  bool bottom = a[0].asNumber() == 1;
  Value old = bottom ? w->scopeBottom() : w->scopeTop();
  // A second argument replaces only the chosen end and passes the other end back unchanged.
  if (a.size() > 1) bottom ? w->setScope(w->scopeTop(), a[1]) : w->setScope(a[1], w->scopeBottom());
  return old;
}
Value fOrdCreate(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "ORDCREATE");
  IndexRequest s;
  s.file = std::string(a[0].asText());
  s.tag = std::string(a[1].asText());
  s.key = std::string(a[2].asText());
  s.unique = a[4].asLogical();
  w->createIndex(s);
  return Value();
}
Value fOrdDestroy(Runtime& rt, Args& a) { WorkArea* w = cur(rt); return logical(w && w->destroyOrder(a[0].asText())); }
Value fOrdListAdd(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "ORDLISTADD");
  w->addIndexFile(a[0].asText());
  return Value();
}
Value fOrdListClear(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->closeIndexFiles(); return Value(); }

// ---- filters and relations ----
Value fSetFilter(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "DBSETFILTER");
  // A non-empty text in the second argument takes precedence and is compiled by the area.
  // Otherwise a block supplies its source as the filter text, and anything else clears the filter.
  if (a[1].isText() && !a[1].asText().empty()) w->setFilter(a[1].asText());
  else if (a[0].isBlock()) w->setFilter(a[0].asBlock()->source(), evaluatorOf(rt, *w, a[0], Value()));
  else w->setFilter("");
  return Value();
}
Value fClearFilter(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->setFilter(""); return Value(); }
Value fFilter(Runtime& rt, Args&) { WorkArea* w = cur(rt); return Value::text(w ? w->filterText() : ""); }
Value fSetRelation(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  if (!w) return noTable(rt, "DBSETRELATION");
  // An unknown alias gives 0 and an unused number gives no area; both cases raise the no-alias
  // error.
  int child = areaArg(rt, a[0]);
  if (child == 0 || !areas(rt).area(child))
    return rt.raise(tableError(eg::kNoAlias, sub::kNoTable, 0, {}, "Alias inesistente", "DBSETRELATION"));
  w->addRelation(child, a[2].asText(), evaluatorOf(rt, *w, a[1], a[2]));
  return Value();
}
Value fClearRelation(Runtime& rt, Args&) { if (WorkArea* w = cur(rt)) w->clearRelations(); return Value(); }
Value fRelation(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  size_t n = static_cast<size_t>(a[0].asNumber());
  // Relations are 1-based; a number out of range, or no table, gives empty text.
  return Value::text(w && n >= 1 && n <= w->relations().size() ? w->relations()[n - 1].text : std::string());
}
Value fRSelect(Runtime& rt, Args& a) {
  WorkArea* w = cur(rt);
  size_t n = static_cast<size_t>(a[0].asNumber());
  return num(w && n >= 1 && n <= w->relations().size() ? w->relations()[n - 1].child : 0);
}

struct Entry {
  const char* name;
  NativeFunction fn;
};
// Several names share one implementation: LASTREC and RECCOUNT, FIELDNAME and FIELD, ORDLISTADD
// and DBSETINDEX.
constexpr Entry kFunctions[] = {
    {"RECNO", fRecno}, {"EOF", fEof}, {"BOF", fBof}, {"FOUND", fFound}, {"DELETED", fDeleted},
    {"LASTREC", fLastrec}, {"RECCOUNT", fLastrec}, {"DBGOTO", fGoto}, {"DBGOTOP", fGoTop},
    {"DBGOBOTTOM", fGoBottom}, {"DBSKIP", fSkip}, {"DBSEEK", fSeek}, {"ALIAS", fAlias}, {"SELECT", fSelect},
    {"DBSELECTAREA", fSelectArea}, {"USED", fUsed}, {"NETERR", fNetErr}, {"DBUSEAREA", fUseArea},
    {"DBCLOSEAREA", fCloseArea}, {"DBCLOSEALL", fCloseAll}, {"DBCOMMIT", fCommit}, {"DBCOMMITALL", fCommitAll},
    {"FIELDGET", fFieldGet}, {"FIELDPUT", fFieldPut}, {"FIELDPOS", fFieldPos}, {"FIELDNAME", fFieldName},
    {"FIELD", fFieldName}, {"FCOUNT", fFCount}, {"HEADER", fHeader}, {"RECSIZE", fRecSize},
    {"DBSTRUCT", fStruct}, {"DBCREATE", fCreate}, {"DBAPPEND", fAppend}, {"DBDELETE", fDelete},
    {"DBRECALL", fRecall}, {"RLOCK", fRLock}, {"DBRLOCK", fDbRLock}, {"FLOCK", fFLock}, {"DBUNLOCK", fUnlock},
    {"DBRUNLOCK", fRUnlock}, {"DBUNLOCKALL", fUnlockAll}, {"__DBZAP", fZap}, {"__DBPACK", fPack},
    {"ORDKEYNO", fOrdKeyNo}, {"ORDKEYCOUNT", fOrdKeyCount}, {"ORDKEYGOTO", fOrdKeyGoto},
    {"ORDSETFOCUS", fOrdSetFocus}, {"DBSETORDER", fSetOrder}, {"INDEXORD", fIndexOrd}, {"ORDNAME", fOrdName},
    {"ORDKEY", fOrdKey}, {"ORDFOR", fOrdFor}, {"ORDCOUNT", fOrdCount}, {"ORDSCOPE", fOrdScope},
    {"ORDCREATE", fOrdCreate}, {"ORDDESTROY", fOrdDestroy}, {"ORDLISTCLEAR", fOrdListClear},
    {"ORDLISTADD", fOrdListAdd}, {"DBSETINDEX", fOrdListAdd},
    {"DBSETFILTER", fSetFilter}, {"DBCLEARFILTER", fClearFilter}, {"DBFILTER", fFilter},
    {"DBSETRELATION", fSetRelation}, {"DBCLEARRELATION", fClearRelation}, {"DBRELATION", fRelation},
    {"DBRSELECT", fRSelect},
};

}  // namespace

void registerTableFunctions(Runtime& rt) {
  for (const auto& e : kFunctions) rt.functions().add(e.name, e.fn);
  // What reads the current record without moving or changing anything.
  rt.functions().markPure({"RECNO", "EOF", "BOF", "DELETED", "FIELDGET", "FIELDPOS", "FIELDNAME", "FIELD",
                           "FCOUNT", "ALIAS"});
  // Requests the WorkAreas service once at registration, with the result unused.
  rt.service<WorkAreas>();
}

}  // namespace kob::dbf
