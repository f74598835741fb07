// The file system: dispatches "mem:" paths to the in-memory store and the rest
// to the disk. On disk, a name that does not exist as written is looked up
// ignoring case, part by part, so that "CLIENTI.DBF" finds "clienti.dbf".
#include "platform/files/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/files/exact_names.h"
#include "platform/files/mem_store.h"

namespace kob::files {

namespace {

std::error_code systemError(int e) { return std::error_code(e, std::generic_category()); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool pathExists(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case, or `name` itself.
std::string findInFolder(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* e = ::readdir(dir)) {
    if (sameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// `p`, not there as written, with each missing part replaced by an
// existing one that differs only in case.
std::string lookUp(const std::string& p) {
  // Most often only the name is missing (a file not made yet, an index a
  // table has not): its folder, there as written, is the one looked in.
  const size_t lastSlash = p.find_last_of('/');
  if (lastSlash != std::string::npos && lastSlash > 0 && lastSlash + 1 < p.size()) {
    const std::string folder = p.substr(0, lastSlash);
    if (pathExists(folder)) return folder + '/' + findInFolder(folder, p.substr(lastSlash + 1));
  }
  std::string out = p[0] == '/' ? "/" : "";
  size_t pos = p[0] == '/' ? 1 : 0;
  bool missing = false;
  while (pos <= p.size()) {
    size_t slash = p.find('/', pos);
    std::string part = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty()) {
      std::string candidate = out + part;
      if (!missing && !pathExists(candidate)) {
        std::string folder = out.empty() ? "." : out;
        part = findInFolder(folder, part);
        missing = !pathExists(out + part);
      }
      out += part;
      if (slash != std::string::npos) out += '/';
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return out;
}

// The disk path as written when it exists (or inside an ExactNames scope),
// else as lookUp finds it.
std::string resolve(std::string_view path) {
  std::string p(path);
  if (p.empty() || ExactNames::active() || pathExists(p)) return p;
  return lookUp(p);
}

// No link is followed; a pipe does not block the open.
int openNoFollow(const std::string& path, int mode) {
  return ::open(path.c_str(), mode | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
}

// An open that creates nothing tries the name as written first and looks it
// up ignoring case only when it is not there; one that may create looks first,
// so that it never makes a second spelling of a file that is there.
int openDisk(std::string_view path, int mode, std::string& real) {
  if (mode & O_CREAT) {
    real = resolve(path);
    return openNoFollow(real, mode);
  }
  real = std::string(path);
  int fd = openNoFollow(real, mode);
  if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR) || real.empty() || ExactNames::active()) return fd;
  const int first = errno;
  std::string found = lookUp(real);
  if (found == real) {
    errno = first;
    return -1;
  }
  real = std::move(found);
  return openNoFollow(real, mode);
}

std::string_view memPart(std::string_view path) { return path.substr(4); }

}  // namespace

FileSystem::FileSystem() : mem_(std::make_unique<MemStore>()) {}
FileSystem::~FileSystem() = default;

bool FileSystem::isMemoryPath(std::string_view path) {
  return path.size() >= 4 && sameIgnoringCase(path.substr(0, 4), "mem:");
}

bool FileSystem::matchMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  // As on the old systems, a final ".*" also matches a name with no extension.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    mask.remove_suffix(2);
  // Iterative wildcard match with one back-track point for the last "*".
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || upper(mask[m]) == upper(name[n]))) {
      ++n, ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

namespace {

// The open(2) access and creation flags of `flags`.
int openMode(unsigned flags) {
  int mode = (flags & kReadWrite) == kReadWrite ? O_RDWR : (flags & kWrite) ? O_WRONLY : O_RDONLY;
  if (flags & kCreate) mode |= O_CREAT;
  if (flags & kTruncate) mode |= O_TRUNC;
  return mode;
}

// A file an open creates is a new regular file: nothing there to check, no
// pipe to keep from blocking. The descriptor, or -1 with errno set.
int createNew(const std::string& real, unsigned flags) {
  return ::open(real.c_str(), openMode(flags) | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
}

}  // namespace

File FileSystem::open(std::string_view path, unsigned flags, std::error_code& ec) {
  if (!(flags & kReadWrite)) flags |= kRead;
  if ((flags & kTruncate) && !(flags & kWrite)) return ec = systemError(EINVAL), File();
  if (isMemoryPath(path)) {
    auto mem = mem_->open(memPart(path), flags, ec);
    if (!mem) return File();
    return File(std::move(mem), std::string(path), flags);
  }
  if ((flags & kExclusive) && (flags & kCreate)) {
    const std::string real = resolve(path);
    const int fd = createNew(real, flags);
    if (fd < 0) return ec = systemError(errno), File();
    return File(fd, real);
  }
  std::string real;
  int fd = openDisk(path, openMode(flags), real);
  if (fd < 0) return ec = systemError(errno), File();
  // The descriptor itself tells what was opened. Of the status flags only
  // O_NONBLOCK was asked for: clearing them all clears just that one.
  struct stat st {};
  int refused = 0;
  if (::fstat(fd, &st) != 0) refused = errno;
  else if (S_ISDIR(st.st_mode)) refused = EISDIR;
  else if (!S_ISREG(st.st_mode)) refused = EPERM;
  else if (::fcntl(fd, F_SETFL, 0) != 0) refused = errno;
  if (refused) {
    ::close(fd);
    return ec = systemError(refused), File();
  }
  return File(fd, real);
}

std::string FileSystem::onDisk(std::string_view path) const {
  return isMemoryPath(path) ? std::string(path) : resolve(path);
}

bool FileSystem::exists(std::string_view path) const {
  if (isMemoryPath(path)) return mem_->isFile(memPart(path)) || mem_->isFolder(memPart(path));
  return pathExists(resolve(path));
}

bool FileSystem::erase(std::string_view path, std::error_code& ec) {
  if (isMemoryPath(path)) return mem_->erase(memPart(path), ec);
  if (::unlink(resolve(path).c_str()) != 0) return ec = systemError(errno), false;
  return true;
}

bool FileSystem::eraseIfPresent(std::string_view path, std::error_code& ec) {
  std::error_code local;
  if (erase(path, local) || local == std::errc::no_such_file_or_directory) return true;
  ec = local;
  return false;
}

bool FileSystem::injectWriteFault(std::string_view path, WriteFault fault, std::error_code& ec) {
  if (!isMemoryPath(path)) return ec = systemError(EINVAL), false;
  auto mem = mem_->open(memPart(path), kReadWrite | kCreate, ec);
  if (!mem) return false;
  std::lock_guard lock(mem->mutex);
  mem->fault = fault;
  mem->bytesWritten = 0;
  return true;
}

bool FileSystem::rename(std::string_view from, std::string_view to, std::error_code& ec) {
  bool memFrom = isMemoryPath(from), memTo = isMemoryPath(to);
  if (memFrom != memTo) return ec = systemError(EXDEV), false;
  if (memFrom) return mem_->rename(memPart(from), memPart(to), ec);
  if (::rename(resolve(from).c_str(), resolve(to).c_str()) != 0) return ec = systemError(errno), false;
  return true;
}

bool FileSystem::replace(std::string_view from, std::string_view to, std::error_code& ec) {
  if (isMemoryPath(from) || isMemoryPath(to)) return rename(from, to, ec);
  const std::string source = resolve(from), target = resolve(to);
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return rename(from, to, ec);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    // A file system without the swap, or `to` gone meanwhile: a plain rename.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOENT) return rename(from, to, ec);
    return ec = systemError(errno), false;
  }
  // `from` now names the old file.
  if (::unlink(source.c_str()) != 0) return ec = systemError(errno), false;
  return true;
}

int FileSystem::eraseMatching(std::string_view folder, std::string_view mask) {
  int count = 0;
  std::string base(folder);
  if (!base.empty() && base.back() != '/' && base.back() != ':') base += '/';
  for (const auto& e : list(folder, mask)) {
    std::error_code ec;  // a file that cannot go is not counted
    if (!e.isDir && erase(base + e.name, ec)) ++count;
  }
  return count;
}

std::vector<DirEntry> FileSystem::list(std::string_view folder, std::string_view mask) const {
  std::vector<DirEntry> out = isMemoryPath(folder) ? mem_->list(memPart(folder), mask) : listDisk(folder, mask);
  std::stable_sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
  });
  return out;
}

std::vector<DirEntry> FileSystem::listDisk(std::string_view folder, std::string_view mask) {
  std::vector<DirEntry> out;
  std::string real = folder.empty() ? std::string(".") : resolve(folder);
  DIR* dir = ::opendir(real.c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || !matchMask(name, mask)) continue;
    struct stat st {};
    if (::stat((real + "/" + name).c_str(), &st) != 0) continue;
    out.push_back(
        DirEntry{name, static_cast<uint64_t>(st.st_size), S_ISDIR(st.st_mode), static_cast<int64_t>(st.st_mtime)});
  }
  ::closedir(dir);
  return out;
}

bool FileSystem::makeDirs(std::string_view path, std::error_code& ec) {
  if (isMemoryPath(path)) return mem_->makeDirs(memPart(path), ec);
  std::string real = resolve(path);
  std::error_code fsEc;
  std::filesystem::create_directories(real, fsEc);
  if (fsEc) return ec = systemError(fsEc.value()), false;
  if (!std::filesystem::is_directory(real, fsEc)) return ec = systemError(EEXIST), false;
  return true;
}

std::optional<std::string> FileSystem::readAll(std::string_view path, std::error_code& ec) {
  return readAll(path, ec, UINT64_MAX);
}

std::optional<std::string> FileSystem::readAll(std::string_view path, std::error_code& ec, uint64_t maxBytes) {
  std::error_code local;
  File f = open(path, kRead, local);
  uint64_t size = f.isOpen() ? f.size(local) : 0;
  if (!local && size > maxBytes) local = systemError(EFBIG);
  std::string data;
  if (!local) {
    data.resize(size);
    data.resize(f.readAt(0, data.data(), data.size(), local));
  }
  if (local) {
    ec = local;
    return std::nullopt;
  }
  return data;
}

bool FileSystem::writeAll(std::string_view path, std::string_view data, std::error_code& ec) {
  std::error_code local;
  File f = open(path, kWrite | kCreate | kTruncate, local);
  if (f.isOpen() && f.writeAt(0, data.data(), data.size(), local) != data.size() && !local)
    local = systemError(EIO);
  if (f.isOpen() && !f.close(local)) ec = local;
  if (local) ec = local;
  return !local;
}

std::string italianMessage(const std::error_code& ec) {
  if (!ec) return "nessun errore";
  if (ec.category() != std::generic_category() && ec.category() != std::system_category())
    return "errore " + std::to_string(ec.value());
  switch (ec.value()) {
    case EPERM: return "operazione non consentita";
    case ENOENT: return "file o cartella inesistente";
    case EIO: return "errore di lettura o scrittura sul disco";
    case EACCES: return "permesso negato";
    case EEXIST: return "il file esiste gi\xE0";
    case EXDEV: return "spostamento tra dischi diversi non ammesso";
    case ENOTDIR: return "il percorso non \xE8 una cartella";
    case EISDIR: return "il percorso \xE8 una cartella";
    case EINVAL: return "argomento non valido";
    case EFBIG: return "file troppo grande";
    case ENOSPC: return "spazio su disco esaurito";
    case EROFS: return "disco di sola lettura";
    case ENAMETOOLONG: return "nome del file troppo lungo";
    case ELOOP: return "collegamento simbolico non ammesso";
    case EAGAIN: return "risorsa occupata, riprovare";
    case ENOMEM: return "memoria insufficiente";
    case EBUSY: return "file in uso";
    default: return "errore di sistema " + std::to_string(ec.value());
  }
}

}  // namespace kob::files
