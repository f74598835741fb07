// ResourceFile: opening, header test and look-up by key.
#include "vorlan/resources/resource_file.h"

#include "platform/files/filesystem.h"
#include "platform/files/handles.h"

namespace kob::res {

Ref<ErrorObject> resourceError(int code, std::string description, std::string operation, std::string file) {
  // The error gets error severity and the file's name, so a handler sees which file failed.
  Ref<ErrorObject> e = makeError(0, code, "Vorlan", std::move(description), std::move(operation));
  e->severity = es::kError;
  e->fileName = std::move(file);
  return e;
}

bool testResourceHeader(Runtime& rt, ResourceReader& reader, const std::string& path,
                        std::string_view programName, std::string_view version) {
  // Reads the two length-prefixed strings at the file's start in order. The program name is
  // compared in upper case, the version exactly.
  reader.seek(0);
  if (reader.readString() != upperName(programName)) {
    rt.raise(resourceError(kResourceMismatch, "Mismatching app resource file", "FOpen()", path));
    return false;
  }
  if (reader.readString() != version) {
    rt.raise(resourceError(kResourceVersion, "Mismatching resource file version", "", path));
    return false;
  }
  return true;
}

uint64_t seekResource(Runtime& rt, ResourceReader& reader, std::string_view name, bool* found,
                      const std::string& lookupFileName) {
  const uint64_t before = reader.position();
  // The key is cut or padded to the 8 bytes of a directory key: "AB" becomes "AB" followed by six
  // blanks.
  std::string key(name.substr(0, 8));
  key.resize(8, ' ');
  const uint64_t size = reader.size();
  bool hit = false;
  // The last four bytes hold the directory offset. A file shorter than that has no directory, so
  // every key misses.
  if (size >= 4) {
    reader.seek(size - 4);
    const uint64_t directory = reader.readLong();
    reader.seek(directory);
    // Only a match at an entry boundary is a key: the same bytes may occur
    // across the offset of one entry and the key of the next.
    while (!hit && reader.locate(key) >= 0) {
      // Entries are 12 bytes from the directory start. A match 24 bytes in is the third entry's
      // key, while one 30 bytes in falls inside an entry, and the search goes on one byte later.
      if ((reader.position() - directory) % 12 == 0) hit = true;
      else reader.seek(reader.position() + 1);
    }
  }
  if (found) *found = hit;
  if (!hit) {
    // With found given, a miss is reported only through it; without it, the miss raises 1011.
    if (!found)
      rt.raise(resourceError(kResourceMismatch, "Object " + std::string(name) + " not found", "FLocate()",
                             lookupFileName));
    return before;
  }
  // Skips the 8-byte key to read the record offset, then moves to the record. The caller gets the
  // earlier position so it can return there.
  reader.seek(reader.position() + 8);
  reader.seek(reader.readLong());
  return before;
}

bool ResourceFile::start(Runtime& rt, std::string_view bytes, std::string_view exeName,
                         std::string_view exeFolder, std::string_view version) {
  // The container is written to a "mem:" path so it opens through the file system service like any
  // file. Look-up errors still name the .hlp file beside the executable.
  std::string memPath = "mem:" + std::string(exeName) + ".hlp";
  std::error_code ec;
  if (!rt.service<files::FileSystem>().writeAll(memPath, bytes, ec)) return false;
  return open(rt, memPath, exeName, version, std::string(exeFolder) + std::string(exeName) + ".hlp");
}

bool ResourceFile::open(Runtime& rt, std::string_view path, std::string_view programName,
                        std::string_view version, std::string lookupFileName) {
  lookupFileName_ = std::move(lookupFileName);
  std::error_code ec;
  files::File file = rt.service<files::FileSystem>().open(path, files::kRead, ec);
  if (!file.isOpen()) {
    handle_ = -1;
    rt.raise(resourceError(kResourceNotFound, "Resource file not found", "FOpen()", std::string(path)));
    return false;
  }
  // The file goes into the handle table, so the application's readers share its handle and its one
  // read position.
  handle_ = rt.service<files::HandleTable>().add(std::move(file));
  std::optional<ResourceReader> r = reader(rt);
  return testResourceHeader(rt, *r, std::string(path), programName, version);
}

std::optional<ResourceReader> ResourceFile::reader(Runtime& rt) const {
  files::HandleTable::Handle* h = rt.service<files::HandleTable>().find(handle_);
  if (!h) return std::nullopt;
  return ResourceReader(h->file, h->position);
}

uint64_t ResourceFile::seek(Runtime& rt, std::string_view name, bool* found) {
  std::optional<ResourceReader> r = reader(rt);
  if (r) return seekResource(rt, *r, name, found, lookupFileName_);
  // No open file: every key is missing.
  files::File none;
  // Even this reader goes through seekResource, so a miss raises or sets *found just as it would
  // with a file.
  uint64_t position = 0;
  ResourceReader empty(none, position);
  return seekResource(rt, empty, name, found, lookupFileName_);
}

}  // namespace kob::res
