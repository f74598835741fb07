// The stand-in table functions registered by name.
#include "picklist_table_fake.h"

namespace kob::forms::test {

namespace {

// Every function here works on the one FakeTables service of the runtime, so they share the same
// areas and current area.
FakeTables& fake(Runtime& rt) { return rt.service<FakeTables>(); }
Value yes(bool b) { return Value::logical(b); }

// With an argument, the area of that number or alias is returned, or 0 for an unknown alias. With
// none, the current area is returned.
Value fSelect(Runtime& rt, Args& a) {
  return Value::integer(a.has(0) ? fake(rt).areaOf(a[0]) : fake(rt).current);
}
Value fSelectArea(Runtime& rt, Args& a) {
  fake(rt).current = fake(rt).areaOf(a[0]);
  return Value();
}
Value fIndexOrd(Runtime& rt, Args&) { return Value::integer(fake(rt).area().order); }
Value fSetOrder(Runtime& rt, Args& a) {
  fake(rt).area().order = static_cast<int>(a[0].asNumber());
  return Value();
}
Value fFilter(Runtime& rt, Args&) { return Value::text(fake(rt).area().filter); }
Value fSetFilter(Runtime& rt, Args& a) {
  fake(rt).area().filter = a[1].isText() ? a[1].textCopy() : std::string();
  return Value();
}
// A first argument of 1 selects the bottom end and any other value the top end. The old end is
// returned and replaced only when a second argument is given. For example, ORDSCOPE(0, "M") sets
// the top to "M".
Value fOrdScope(Runtime& rt, Args& a) {
  FakeArea& ar = fake(rt).area();
  Value& end = a[0].asNumber() == 1 ? ar.bottom : ar.top;
  Value old = end;
  if (a.size() > 1) end = a[1];
  return old;
}
// The seek lands on the first visible key not below the one asked. It reports true unless it
// passed the last record.
Value fSeek(Runtime& rt, Args& a) {
  fake(rt).seek(a[0].textCopy());
  return yes(!fake(rt).area().eof);
}
Value fGoto(Runtime& rt, Args& a) {
  fake(rt).area().recno = static_cast<int>(a[0].asNumber());
  fake(rt).area().eof = false;
  return Value();
}
Value fGoTop(Runtime& rt, Args&) {
  fake(rt).place(fake(rt).visible(), 0);
  return Value();
}
Value fGoBottom(Runtime& rt, Args&) {
  const std::vector<int> v = fake(rt).visible();
  // On an empty list the position is 0, which `place` treats as end of file.
  fake(rt).place(v, std::max(static_cast<int>(v.size()) - 1, 0));
  return Value();
}
Value fSkip(Runtime& rt, Args& a) {
  // With no argument, one record is skipped.
  fake(rt).skip(a.has(0) ? static_cast<int>(a[0].asNumber()) : 1);
  return Value();
}
Value fEof(Runtime& rt, Args&) { return yes(fake(rt).area().eof); }
Value fBof(Runtime& rt, Args&) { return yes(fake(rt).area().bof); }
Value fRecno(Runtime& rt, Args&) { return Value::integer(fake(rt).area().recno); }
Value fKey(Runtime& rt, Args&) {
  FakeArea& ar = fake(rt).area();
  // At end of file `recno` is one past the last key, so the eof check returns "" instead of
  // reading past `keys`.
  return Value::text(ar.eof ? std::string() : ar.keys[static_cast<size_t>(ar.recno - 1)]);
}

}  // namespace

// The fake functions must be installed before a list calls these names; each is added under its
// name.
void FakeTables::install(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("SELECT", fSelect);
  f.add("DBSELECTAREA", fSelectArea);
  f.add("INDEXORD", fIndexOrd);
  f.add("DBSETORDER", fSetOrder);
  f.add("DBFILTER", fFilter);
  f.add("DBSETFILTER", fSetFilter);
  f.add("ORDSCOPE", fOrdScope);
  f.add("DBSEEK", fSeek);
  f.add("DBGOTO", fGoto);
  f.add("DBGOTOP", fGoTop);
  f.add("DBGOBOTTOM", fGoBottom);
  f.add("DBSKIP", fSkip);
  f.add("EOF", fEof);
  f.add("BOF", fBof);
  f.add("RECNO", fRecno);
  f.add("FAKEKEY", fKey);
}

}  // namespace kob::forms::test
