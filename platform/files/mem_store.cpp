// The in-memory file system of "mem:" paths.
#include "platform/files/mem_store.h"

#include <cerrno>
#include <ctime>
#include <set>

#include "platform/core/text.h"

namespace kob::files {

namespace {

// Generic category, so the codes compare equal to the errno constants the callers test.
std::error_code storeError(int e) { return std::error_code(e, std::generic_category()); }


// The text after the last "/", or the whole path when there is none: "DATA/A.DBF" gives "A.DBF".
std::string_view lastPart(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether `path` is already normalised: parts separated by single "/", none
// of them empty, "." or "..".
bool plainPath(std::string_view path) {
  // An empty path takes the slow way, which also yields an empty name, the root.
  if (path.empty()) return false;
  size_t start = 0;
  // Runs one step past the end so that the last part is checked too; a backslash fails at once
  // because normalise treats it as a separator.
  for (size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') {
      if (path[at] == '\\') return false;
      continue;
    }
    const std::string_view part = path.substr(start, at - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = at + 1;
  }
  return true;
}

}  // namespace

// Splits on "/" and "\\"; ".", empty parts and a ".." with nothing before it are dropped:
// "a\\b/../c/" gives "a/c", "../x" gives "x".
std::string MemStore::normalise(std::string_view path) {
  if (plainPath(path)) return std::string(path);
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

// Keys differ from names only in ASCII case and keep their length, which list and
// existingCaseLocked rely on when cutting a name at a key's positions.
std::string MemStore::key(std::string_view normalised) { return upperAscii(normalised); }

// A key is a folder when it is the root, was made explicitly, or prefixes any file or folder key.
// Map order keeps every key beginning "K/" together from lower_bound, so one comparison per map
// decides. The caller holds mutex_.
bool MemStore::folderLocked(const std::string& k) const {
  if (k.empty() || folders_.count(k)) return true;
  std::string prefix = k + "/";
  auto it = files_.lower_bound(prefix);
  if (it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0) return true;
  auto ft = folders_.lower_bound(prefix);
  return ft != folders_.end() && ft->first.compare(0, prefix.size(), prefix) == 0;
}

// For each prefix ending before a "/": the spelling of an explicit folder, else the spelling in
// the name of the first file under it, else as given. With folder "Data" made, "DATA/x.dbf"
// becomes "Data/x.dbf".
std::string MemStore::existingCaseLocked(const std::string& name) const {
  std::string out = name;
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    std::string k = key(name.substr(0, slash));
    if (auto f = folders_.find(k); f != folders_.end()) {
      out.replace(0, slash, f->second);
      continue;
    }
    auto it = files_.lower_bound(k + "/");
    if (it != files_.end() && it->first.compare(0, k.size() + 1, k + "/") == 0)
      out.replace(0, slash, it->second.name, 0, slash);
  }
  return out;
}

// For "A/B/C" checks the file keys "A" and "A/B".
bool MemStore::parentIsFileLocked(const std::string& k) const {
  for (size_t slash = k.find('/'); slash != std::string::npos; slash = k.find('/', slash + 1))
    if (files_.count(k.substr(0, slash))) return true;
  return false;
}

// Normalising happens before the lock. An existing file is shared as it is; kRead and kWrite are
// not checked here.
std::shared_ptr<MemFile> MemStore::open(std::string_view path, unsigned flags, std::error_code& ec) {
  std::string name = normalise(path);
  std::string k = key(name);
  std::lock_guard lock(mutex_);
  if (auto it = files_.find(k); it != files_.end()) {
    if ((flags & kExclusive) && (flags & kCreate)) {
      ec = storeError(EEXIST);
      return nullptr;
    }
    if (flags & kTruncate) {
      // The data is cleared under the file's own mutex, since other Files may be using the same
      // MemFile.
      std::lock_guard fl(it->second.file->mutex);
      it->second.file->data.clear();
      it->second.file->mtime = std::time(nullptr);
    }
    return it->second.file;
  }
  // A folder name cannot be opened, even with kCreate.
  if (folderLocked(k)) {
    ec = storeError(EISDIR);
    return nullptr;
  }
  // Missing parent folders are not required: creating "A/B/x" makes "A" and "A/B" exist through
  // the file's key.
  if (!(flags & kCreate) || parentIsFileLocked(k)) {
    ec = storeError(flags & kCreate ? ENOTDIR : ENOENT);
    return nullptr;
  }
  auto file = std::make_shared<MemFile>();
  file->mtime = std::time(nullptr);
  files_.emplace(k, Entry{existingCaseLocked(name), file});
  return file;
}

bool MemStore::isFile(std::string_view path) const {
  std::lock_guard lock(mutex_);
  return files_.count(key(normalise(path))) != 0;
}

bool MemStore::isFolder(std::string_view path) const {
  std::lock_guard lock(mutex_);
  return folderLocked(key(normalise(path)));
}

// Only the name goes; Files already open keep their shared MemFile. Explicit folders are not
// erased here (EISDIR).
bool MemStore::erase(std::string_view path, std::error_code& ec) {
  std::string k = key(normalise(path));
  std::lock_guard lock(mutex_);
  if (files_.erase(k)) return true;
  ec = storeError(folderLocked(k) ? EISDIR : ENOENT);
  return false;
}

bool MemStore::rename(std::string_view from, std::string_view to, std::error_code& ec) {
  std::string kf = key(normalise(from));
  std::string toName = normalise(to);
  std::string kt = key(toName);
  std::lock_guard lock(mutex_);
  auto it = files_.find(kf);
  if (it == files_.end()) {
    ec = storeError(folderLocked(kf) ? EISDIR : ENOENT);
    return false;
  }
  // Same key: only the listing spelling changes.
  if (kf == kt) {  // a change of case only
    it->second.name = toName;
    return true;
  }
  // An existing file at `to` is not refused: the assignment below replaces its entry, and its
  // MemFile lives on in any open File.
  if (kt.empty() || (!files_.count(kt) && folderLocked(kt))) {
    ec = storeError(EISDIR);
    return false;
  }
  if (parentIsFileLocked(kt)) {
    ec = storeError(ENOTDIR);
    return false;
  }
  // Copied before the erase, which destroys the entry holding it.
  auto file = it->second.file;
  files_.erase(it);
  files_[kt] = Entry{existingCaseLocked(toName), file};
  return true;
}

// EEXIST when the path is a file, ENOTDIR when a part on the way is. The loop inserts every prefix
// and then the whole name: "a/b/c" gives "a", "a/b", "a/b/c"; emplace keeps an existing spelling;
// an empty name adds nothing.
bool MemStore::makeDirs(std::string_view path, std::error_code& ec) {
  std::string name = normalise(path);
  std::string k = key(name);
  std::lock_guard lock(mutex_);
  if (files_.count(k) || parentIsFileLocked(k)) {
    ec = storeError(files_.count(k) ? EEXIST : ENOTDIR);
    return false;
  }
  name = existingCaseLocked(name);
  for (size_t pos = 0; pos != std::string::npos;) {
    pos = name.find('/', pos + 1);
    std::string part = name.substr(0, pos);
    if (!part.empty()) folders_.emplace(key(part), part);
  }
  return true;
}

std::vector<DirEntry> MemStore::list(std::string_view folder, std::string_view mask) const {
  std::string k = key(normalise(folder));
  // The root lists every top-level key, so its prefix is empty.
  std::string prefix = k.empty() ? std::string() : k + "/";
  std::vector<DirEntry> out;
  std::set<std::string> seenFolders;
  std::lock_guard lock(mutex_);
  // Takes the part after the prefix up to the next "/", spelt as in the stored name: prefix
  // "DATA/", name "Data/Old/x.dbf" gives "Old". Each folder is listed once, compared by key.
  auto addFolder = [&](const std::string& fullKey, const std::string& fullName) {
    std::string rest = fullKey.substr(prefix.size());
    auto slash = rest.find('/');
    std::string sub = fullName.substr(prefix.size(), slash == std::string::npos ? std::string::npos : slash);
    if (seenFolders.insert(key(sub)).second && FileSystem::matchMask(sub, mask))
      out.push_back(DirEntry{sub, 0, true, 0});
  };
  // Results come in the order found: file keys first, then folders known only from folders_.
  for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    std::string_view rest = std::string_view(it->first).substr(prefix.size());
    if (rest.find('/') != std::string_view::npos) {
      addFolder(it->first, it->second.name);
      continue;
    }
    std::string name(lastPart(it->second.name));
    if (!FileSystem::matchMask(name, mask)) continue;
    std::lock_guard fl(it->second.file->mutex);
    out.push_back(DirEntry{name, it->second.file->data.size(), false, it->second.file->mtime});
  }
  for (auto it = folders_.lower_bound(prefix); it != folders_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    if (it->first.size() > prefix.size()) addFolder(it->first, it->second);
  }
  return out;
}

}  // namespace kob::files
