// Adapters of the line-file functions on the numbered handles of the low-level
// file functions. An unknown handle sets FERROR() to 6 and gives the failure
// value ("" , 0, or -1 for the moves); a read or write fault sets FERROR().
#include "vorlan/util/line_functions.h"

#include <algorithm>

#include "platform/files/handles.h"
#include "platform/lang/runtime.h"
#include "vorlan/util/arg_read.h"
#include "vorlan/util/line_file.h"

namespace kob::util {

namespace {

// The error number handleArg records when the first argument names no open handle.
constexpr int kInvalidHandle = 6;

// A non-numeric first argument counts as unknown, just like a number the table does not find.
// Either way the error is set before null is returned, so each caller only has to return its
// failure value.
files::HandleTable::Handle* handleArg(Runtime& rt, const Args& a) {
  auto& table = rt.service<files::HandleTable>();
  files::HandleTable::Handle* h = a[0].isNumber() ? table.find(intArg(a, 0)) : nullptr;
  if (!h) table.setError(kInvalidHandle);
  return h;
}

// A successful call clears the table's error, so a fault left by an earlier call does not show
// through FERROR() after this one.
void recordOutcome(Runtime& rt, const std::error_code& ec) {
  auto& table = rt.service<files::HandleTable>();
  if (ec) table.setError(ec);
  else table.clearError();
}

Value fnFReadLine(Runtime& rt, Args& a) {
  auto* h = handleArg(rt, a);
  if (!h) return Value::text("");
  std::error_code ec;
  // The LineFile wraps the handle's own position by reference, so reading moves the handle's
  // position; the temporary keeps no other state between calls.
  std::string line = LineFile(h->file, h->position).readLine(ec);
  recordOutcome(rt, ec);
  return Value::text(line);
}

Value fnFLoadLine(Runtime& rt, Args& a) {
  auto* h = handleArg(rt, a);
  ArrayData* arr = a[1].asArray();
  if (!h || !arr) return Value::integer(0);
  // The limit starts at the array's size, so loadLines never yields more lines than the array has
  // slots.
  size_t max = arr->items.size();
  // A third argument can only lower the limit, and a negative one counts as 0. For example, a
  // 10-slot array with 25 gives 10, and with -3 gives 0.
  if (auto m = wholeArg(a, 2)) max = std::min(max, static_cast<size_t>(std::max(0LL, *m)));
  std::error_code ec;
  std::vector<std::string> lines;
  size_t n = LineFile(h->file, h->position).loadLines(lines, max, ec);
  // Only the first n slots are overwritten; the remaining slots keep whatever they held.
  for (size_t i = 0; i < n; ++i) arr->items[i] = Value::text(lines[i]);
  recordOutcome(rt, ec);
  return Value::integer(static_cast<int64_t>(n));
}

Value fnFWriteLine(Runtime& rt, Args& a) {
  auto* h = handleArg(rt, a);
  if (!h) return Value::integer(0);
  std::error_code ec;
  size_t n = LineFile(h->file, h->position).writeLine(a[1].asText(), ec);
  recordOutcome(rt, ec);
  return Value::integer(static_cast<int64_t>(n));
}

Value fnFAdvance(Runtime& rt, Args& a) {
  auto* h = handleArg(rt, a);
  // -1 marks an unknown handle because 0 is a valid position that a move can return.
  if (!h) return Value::integer(-1);
  std::error_code ec;
  // The returned value is also the handle's new position, since pos_ refers to h->position.
  uint64_t pos = LineFile(h->file, h->position).advance(ec);
  recordOutcome(rt, ec);
  return Value::integer(static_cast<int64_t>(pos));
}

Value fnFRewind(Runtime& rt, Args& a) {
  auto* h = handleArg(rt, a);
  if (!h) return Value::integer(-1);
  std::error_code ec;
  uint64_t pos = LineFile(h->file, h->position).rewind(ec);
  recordOutcome(rt, ec);
  return Value::integer(static_cast<int64_t>(pos));
}

}  // namespace

void registerLineFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("FREADLINE", fnFReadLine);
  f.add("FLOADLINE", fnFLoadLine);
  f.add("FWRITELINE", fnFWriteLine);
  f.add("FADVANCE", fnFAdvance);
  f.add("FREWIND", fnFRewind);
}

}  // namespace kob::util
