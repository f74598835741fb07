// The resource readers registered by name, on HandleTable handles.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/files/handles.h"
#include "vorlan/resources/resource_functions.h"
#include "vorlan/resources/resource_reader.h"

namespace kob::res {

namespace {

// The FERROR code set for a handle that is not open.
constexpr int kInvalidHandle = 6;

// The reader of the handle in argument 0; nothing (and FERROR 6) when it is not open.
std::optional<ResourceReader> readerOf(Runtime& rt, Args& args) {
  files::HandleTable& table = rt.service<files::HandleTable>();
  files::HandleTable::Handle* h = nullptr;
  // Only finite numbers below 1e9 in magnitude are converted, so the cast to int stays defined;
  // 3.7 is truncated to handle 3.
  if (args[0].isNumber() && std::isfinite(args[0].asNumber()) && std::abs(args[0].asNumber()) < 1e9)
    h = table.find(static_cast<int>(args[0].asNumber()));
  if (!h) {
    table.setError(kInvalidHandle);
    return std::nullopt;
  }
  // A valid handle clears any earlier FERROR, so FERROR reflects the last call.
  table.clearError();
  // The reader borrows the handle's file and stored position, so each read advances the handle
  // itself and the next call continues from there.
  return ResourceReader(h->file, h->position);
}

Value fReadByte(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  return Value::integer(r ? r->readByte() : 0);
}

Value fReadInt(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  return Value::integer(r ? r->readInt() : 0);
}

Value fReadUInt(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  return Value::integer(r ? r->readUInt() : 0);
}

Value fReadLong(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  return Value::integer(r ? r->readLong() : 0);
}

Value fStrRead(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  if (!r) return Value::text("");
  // A second argument that is not a number reads a 16-bit length prefix and then that many bytes.
  if (!args[1].isNumber()) return Value::text(r->readString());
  double n = args[1].asNumber();
  // Counts below 1 read nothing and leave the position where it is; larger counts are capped at
  // 4e9 before the conversion to size_t.
  return Value::text(n >= 1 ? r->readString(static_cast<size_t>(std::min(n, 4.0e9))) : std::string());
}

Value fMacroRead(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  return r ? r->readMacro(rt) : Value::text("");
}

Value fLocate(Runtime& rt, Args& args) {
  auto r = readerOf(rt, args);
  if (!r) return Value::integer(-2);
  // When locate returns -2, the handle's position is left unchanged.
  return Value::integer(r->locate(args[1].asText(), args[2].asLogical()));
}

}  // namespace

// Each name maps to one wrapper above, and each wrapper first resolves its handle through
// readerOf.
void registerResourceFunctions(Runtime& rt) {
  rt.functions().add("FREADBYTE", fReadByte);
  rt.functions().add("FREADINT", fReadInt);
  rt.functions().add("FREADUINT", fReadUInt);
  rt.functions().add("FREADLONG", fReadLong);
  rt.functions().add("FSTRREAD", fStrRead);
  rt.functions().add("FMACROREAD", fMacroRead);
  rt.functions().add("FLOCATE", fLocate);
}

}  // namespace kob::res
