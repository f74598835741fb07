// ResourceFile: the program's resource file, open read-only for the whole run
// on a numbered file handle (the application's nHandle, usable with FREADBYTE
// and the other readers) with one shared read position; its header test and
// the look-up of a record by key (SeekResource). One per Runtime:
// rt.service<kob::res::ResourceFile>().
//
// Container: unsigned 16-bit length + program name (upper case); unsigned
// 16-bit length + version text; the records; a directory of 12-byte entries
// (8-byte key, the record name blank padded, case-sensitive; signed 32-bit
// record offset); last, the 32-bit offset of the directory.
//
// Failures are framework errors (subsystem "Vorlan", severity 2) raised
// through Runtime::raise: 1010 "Resource file not found", 1011 "Mismatching
// app resource file", 1012 "Mismatching resource file version", 1011
// "Object <name> not found".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"
#include "vorlan/resources/resource_reader.h"

namespace kob::res {

// Framework error codes of the resource file.
constexpr int kResourceNotFound = 1010;
constexpr int kResourceMismatch = 1011;
constexpr int kResourceVersion = 1012;

class ResourceFile {
 public:
  // Start-up: writes `bytes` (the embedded container) to "mem:" + exeName +
  // ".hlp", then open() with exeName as the program name and exeFolder +
  // exeName + ".hlp" as the file named by failed look-ups.
  bool start(Runtime& rt, std::string_view bytes, std::string_view exeName, std::string_view exeFolder,
             std::string_view version);

  // Opens `path` read-only on a new handle and tests that its header holds
  // `programName` in upper case and `version`. On failure raises 1010, 1011
  // or 1012 and returns false when a handler lets it go on (the handle, when
  // one was opened, stays open, as the application keeps it).
  bool open(Runtime& rt, std::string_view path, std::string_view programName, std::string_view version,
            std::string lookupFileName);

  // The handle number; -1 before a successful open.
  int handle() const { return handle_; }

  // Moves to the start of record `name` (cut to 8 characters, blank padded)
  // and returns the position before the call. Without `found`, a missing key
  // raises 1011; with it, *found tells the outcome and a miss leaves the
  // position meaningless.
  uint64_t seek(Runtime& rt, std::string_view name, bool* found = nullptr);

  // A reader on the handle; nothing when the handle is not open.
  std::optional<ResourceReader> reader(Runtime& rt) const;

 private:
  int handle_ = -1;
  std::string lookupFileName_;
};

// The header test on an open file, read from offset 0 (the reader is left
// after the header). Raises 1011 or 1012 with `path`; returns false on failure.
bool testResourceHeader(Runtime& rt, ResourceReader& reader, const std::string& path,
                        std::string_view programName, std::string_view version);

// SeekResource on any reader over a resource file; see ResourceFile::seek.
uint64_t seekResource(Runtime& rt, ResourceReader& reader, std::string_view name, bool* found,
                      const std::string& lookupFileName);

// A framework error object of the resource file.
Ref<ErrorObject> resourceError(int code, std::string description, std::string operation, std::string file);

}  // namespace kob::res
