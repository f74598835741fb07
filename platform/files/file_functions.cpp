// The low-level file functions of expressions (FOPEN, FREAD, DIRECTORY, ...).
#include "platform/files/file_functions.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/picture.h"
#include "platform/files/filesystem.h"
#include "platform/files/handles.h"
#include "platform/lang/stdlib.h"

namespace kob::files {

namespace {

using stdlib::argumentError;
using stdlib::toInt;
using stdlib::toInteger;

FileSystem& fs(Runtime& rt) { return rt.service<FileSystem>(); }
HandleTable& handles(Runtime& rt) { return rt.service<HandleTable>(); }

// Argument `i` as a file name under the SET rules.
std::string nameArg(Runtime& rt, const Args& a, int i) { return conventionalName(rt.settings(), a[i].asText()); }

// Records the outcome of a file operation in FERROR().
void note(Runtime& rt, const std::error_code& ec) {
  // A success clears FERROR, so FERROR() always reflects only the most recent file function.
  if (ec)
    handles(rt).setError(ec);
  else
    handles(rt).clearError();
}

// The open handle named by argument `i`, or null (FERROR 6) when it is not one.
HandleTable::Handle* handleArg(Runtime& rt, const Args& a, int i) {
  // Callers that get null return their own failure value. FERROR 6 is already set here.
  HandleTable::Handle* h = handles(rt).find(toInt(a[i].asNumber()));
  if (!h) handles(rt).setError(6);
  return h;
}

// Folder and name parts of a path ("mem:" and both slashes count as ends of a folder).
std::pair<std::string, std::string> splitPath(std::string_view path) {
  // The last slash of either kind wins, and "mem:" splits only when there is no slash. Examples:
  // "mem:a/b.txt" gives {"mem:a/", "b.txt"}, "mem:b.txt" gives {"mem:", "b.txt"}, and "b.txt"
  // gives {"", "b.txt"}.
  size_t cut = path.find_last_of("/\\");
  if (cut != std::string_view::npos) return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
  if (FileSystem::isMemoryPath(path)) return {std::string(path.substr(0, 4)), std::string(path.substr(4))};
  return {std::string(), std::string(path)};
}

std::string folderOf(const std::string& folderPart) {
  if (folderPart.empty()) return ".";
  // An empty folder part means the current folder. A trailing separator is dropped, except for a
  // lone "/", so the root stays "/".
  if (folderPart.size() > 1 && (folderPart.back() == '/' || folderPart.back() == '\\'))
    return folderPart.substr(0, folderPart.size() - 1);
  return folderPart;
}

Value fOpen(Runtime& rt, Args& a) {
  if (!a[0].isText() || (a.has(1) && !a[1].isNumber())) return argumentError(rt, "FOPEN", a, 2021);
  // Only the low two bits are kept, so sharing bits are ignored. Example: 18 & 3 = 2 means
  // read-write. A value of 3 is neither 1 nor 2, so it opens for reading.
  int mode = a.has(1) ? toInt(a[1].asNumber()) & 3 : 0;
  unsigned flags = mode == 1 ? kWrite : mode == 2 ? kReadWrite : kRead;
  std::error_code ec;
  File f = fs(rt).open(nameArg(rt, a, 0), flags, ec);
  note(rt, ec);
  if (!f.isOpen()) return Value::integer(-1);
  return Value::integer(handles(rt).add(std::move(f)));
}

Value fCreate(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "FCREATE", a, 2022);
  std::error_code ec;
  // kTruncate empties a file that already exists. The attribute argument is never read.
  File f = fs(rt).open(nameArg(rt, a, 0), kReadWrite | kCreate | kTruncate, ec);
  note(rt, ec);
  if (!f.isOpen()) return Value::integer(-1);
  return Value::integer(handles(rt).add(std::move(f)));
}

Value fClose(Runtime& rt, Args& a) {
  if (!a[0].isNumber()) return argumentError(rt, "FCLOSE", a, 2023);
  bool ok = handles(rt).close(toInt(a[0].asNumber()));
  // An unknown handle number makes close fail, which sets FERROR 6. Success clears it.
  handles(rt).setError(ok ? 0 : 6);
  return Value::logical(ok);
}

Value fRead(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !a[1].isText() || !a[2].isNumber()) return argumentError(rt, "FREAD", a, 2024);
  auto* h = handleArg(rt, a, 0);
  if (!h) return Value::integer(0);
  // The read goes into a copy of the buffer, which a.assign then stores back into argument 1. want
  // is clamped to 0..buffer length. Example: buffer "xxxxx" with n 10 reads at most 5 bytes. Bytes
  // past `got` keep their old contents.
  std::string buf = a[1].textCopy();
  size_t want = static_cast<size_t>(
      std::max<int64_t>(0, std::min<int64_t>(toInteger(a[2].asNumber()), static_cast<int64_t>(buf.size()))));
  std::error_code ec;
  size_t got = h->file.readAt(h->position, buf.data(), want, ec);
  // The position advances by the bytes actually read, even when an error stopped the read partway.
  h->position += got;
  note(rt, ec);
  a.assign(1, Value::text(buf));
  return Value::integer(static_cast<int64_t>(got));
}

Value fReadStr(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !a[1].isNumber()) return argumentError(rt, "FREADSTR", a, 2025);
  auto* h = handleArg(rt, a, 0);
  if (!h) return Value::text("");
  int64_t n = std::clamp<int64_t>(toInteger(a[1].asNumber()), 0, 65535);
  std::string buf(static_cast<size_t>(n), '\0');
  std::error_code ec;
  size_t got = h->file.readAt(h->position, buf.data(), buf.size(), ec);
  h->position += got;
  note(rt, ec);
  buf.resize(got);
  // The position has already moved past everything read. So for the file bytes "ab", NUL, "cd"
  // with n 5, the position advances 5 but "ab" is returned.
  if (auto nul = buf.find('\0'); nul != std::string::npos) buf.resize(nul);
  return Value::text(buf);
}

Value fWrite(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !a[1].isText() || (a.has(2) && !a[2].isNumber())) return argumentError(rt, "FWRITE", a, 2026);
  auto* h = handleArg(rt, a, 0);
  if (!h) return Value::integer(0);
  std::string_view text = a[1].asText();
  size_t n = text.size();
  // An explicit count is clamped to 0..text length, so it can never read past the text.
  if (a.has(2)) n = static_cast<size_t>(std::clamp<int64_t>(toInteger(a[2].asNumber()), 0, static_cast<int64_t>(n)));
  std::error_code ec;
  size_t done = h->file.writeAt(h->position, text.data(), n, ec);
  h->position += done;
  note(rt, ec);
  return Value::integer(static_cast<int64_t>(done));
}

Value fSeek(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !a[1].isNumber() || (a.has(2) && !a[2].isNumber()))
    return argumentError(rt, "FSEEK", a, 2027);
  auto* h = handleArg(rt, a, 0);
  if (!h) return Value::integer(0);
  int origin = a.has(2) ? toInt(a[2].asNumber()) : 0;
  std::error_code ec;
  // Any origin other than 1 or 2 counts from the start. If size() fails, base is 0 with ec set,
  // which the check below catches.
  int64_t base = origin == 1   ? static_cast<int64_t>(h->position)
                 : origin == 2 ? static_cast<int64_t>(h->file.size(ec))
                               : 0;
  int64_t offset = toInteger(a[1].asNumber());
  // An overflowing sum is treated like a negative target.
  bool tooFar = offset > 0 && base > INT64_MAX - offset;
  int64_t target = tooFar ? -1 : base + offset;
  // On a failed seek the position stays where it was and is returned. Example: position 10 with
  // FSEEK(h, -20, 1) sets FERROR 25 and returns 10.
  if (ec || target < 0) {
    handles(rt).setError(ec ? HandleTable::dosCode(ec) : 25);
    return Value::integer(static_cast<int64_t>(h->position));
  }
  // Seeking past the end is allowed. A later FWRITE there extends the file.
  h->position = static_cast<uint64_t>(target);
  handles(rt).clearError();
  return Value::integer(target);
}

Value fError(Runtime& rt, Args&) { return Value::integer(handles(rt).lastError()); }

Value fileExists(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "FILE", a, 2028);
  std::string path = nameArg(rt, a, 0);
  // A name without * or ? is checked directly. With wildcards, the folder is listed and only an
  // entry that is not a folder counts.
  if (path.find_first_of("*?") == std::string_view::npos) return Value::logical(fs(rt).exists(path));
  auto [folder, mask] = splitPath(path);
  for (const auto& e : fs(rt).list(folderOf(folder), mask))
    if (!e.isDir) return Value::logical(true);
  return Value::logical(false);
}

Value fErase(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "FERASE", a, 2029);
  std::error_code ec;
  bool ok = fs(rt).erase(nameArg(rt, a, 0), ec);
  note(rt, ec);
  return Value::integer(ok ? 0 : -1);
}

Value fRename(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isText()) return argumentError(rt, "FRENAME", a, 2030);
  std::string from = nameArg(rt, a, 0), to = nameArg(rt, a, 1);
  // Same size, same letters ignoring case, and an existing source: a rename that only changes
  // case, such as "a.dbf" to "A.DBF", is let through even though `to` "exists".
  bool sameFile = from.size() == to.size() && fs(rt).exists(from) &&
                  std::equal(from.begin(), from.end(), to.begin(),
                             [](char x, char y) { return charclass::toUpper(x) == charclass::toUpper(y); });
  if (!sameFile && fs(rt).exists(to)) {  // never replaces another file
    // FERROR 5 is set directly, and rename is never called.
    handles(rt).setError(5);
    return Value::integer(-1);
  }
  std::error_code ec;
  bool ok = fs(rt).rename(from, to, ec);
  note(rt, ec);
  return Value::integer(ok ? 0 : -1);
}

Value entryRow(const DirEntry& e) {
  // mtime is split in local time: the date goes into a Date and the time into an "hh:mm:ss"
  // string. Each row is {name, size, date, time, "D" or "A"}.
  std::time_t t = static_cast<std::time_t>(e.mtime);
  std::tm tm{};
  localtime_r(&t, &tm);
  char hms[16];
  std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return Value::array(std::vector<Value>{Value::text(e.name), Value::integer(static_cast<int64_t>(e.size)),
                                         Value::date(Date::fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)),
                                         Value::text(hms), Value::text(e.isDir ? "D" : "A")});
}

Value directory(Runtime& rt, Args& a) {
  if (!a[0].isText() && a.has(0)) return argumentError(rt, "DIRECTORY", a, 2031);
  if (a.has(1) && !a[1].isText()) return argumentError(rt, "DIRECTORY", a, 2031);
  // The attribute letters are upper-cased, so "d" and "h" work too.
  std::string attrs = stdlib::upper(a[1].asText());
  bool folders = attrs.find('D') != std::string::npos, hidden = attrs.find('H') != std::string::npos;
  std::string path = a.has(0) ? nameArg(rt, a, 0) : "*";
  auto [folder, mask] = splitPath(path);
  // A path ending in a separator lists the whole folder.
  if (mask.empty()) mask = "*";
  std::vector<Value> rows;
  for (const auto& e : fs(rt).list(folderOf(folder), mask)) {
    // Folders appear only with "D". Names beginning with "." count as hidden and appear only with
    // "H".
    if ((e.isDir && !folders) || (!hidden && !e.name.empty() && e.name[0] == '.')) continue;
    rows.push_back(entryRow(e));
  }
  return Value::array(std::move(rows));
}

Value memoRead(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "MEMOREAD", a, 2032);
  std::error_code ec;
  auto data = fs(rt).readAll(nameArg(rt, a, 0), ec);
  note(rt, ec);
  // A missing or unreadable file gives "". Only FERROR tells that apart from an empty file.
  return Value::text(data ? *data : std::string());
}

Value memoWrit(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isText()) return argumentError(rt, "MEMOWRIT", a, 2033);
  std::error_code ec;
  bool ok = fs(rt).writeAll(nameArg(rt, a, 0), a[1].asText(), ec);
  note(rt, ec);
  return Value::logical(ok);
}

}  // namespace

std::string conventionalName(const Settings& settings, std::string_view name) {
  std::string out(name);
  if (settings.dirSeparator == "/") std::replace(out.begin(), out.end(), '\\', '/');
  if (!settings.trimFileName) return out;
  auto trim = [](std::string_view s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
  };
  out = trim(out);
  // The base name starts after the last "/", or after "mem:" when there is none. Only the base
  // name's two parts are trimmed inside. Example: " data/tab001  .dbf " becomes "data/tab001.dbf".
  size_t base = out.find_last_of('/');
  base = base == std::string::npos ? (FileSystem::isMemoryPath(out) ? 4 : 0) : base + 1;
  std::string file = out.substr(base);
  // Only the last dot splits off the extension. A name with no dot is trimmed as a whole.
  size_t dot = file.rfind('.');
  if (dot != std::string::npos)
    file = trim(file.substr(0, dot)) + "." + trim(file.substr(dot + 1));
  else
    file = trim(file);
  return out.substr(0, base) + file;
}

void registerFileFunctions(Runtime& rt) {
  // Each entry maps an expression function name to its implementation above.
  auto& f = rt.functions();
  f.add("FOPEN", fOpen);
  f.add("FCREATE", fCreate);
  f.add("FCLOSE", fClose);
  f.add("FREAD", fRead);
  f.add("FREADSTR", fReadStr);
  f.add("FWRITE", fWrite);
  f.add("FSEEK", fSeek);
  f.add("FERROR", fError);
  f.add("FILE", fileExists);
  f.add("FERASE", fErase);
  f.add("FRENAME", fRename);
  f.add("DIRECTORY", directory);
  f.add("MEMOREAD", memoRead);
  f.add("MEMOWRIT", memoWrit);
}

}  // namespace kob::files
