// The done folder of an import.
#include "books/felimport/done_folder.h"

#include "books/einvoice/file_names.h"
#include "books/einvoice/xml_document.h"
#include "books/felimport/metadata_file.h"
#include "platform/core/text.h"
#include "platform/files/exact_names.h"
#include "platform/files/bounded_read.h"
#include "platform/files/filesystem.h"

namespace kob::felimport {

DoneFolder::DoneFolder(Runtime& rt, const std::string& folder) : rt_(rt), asGiven_(folder) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  // When the folder cannot be made, made_ stays false and every moveIn() returns only the creation
  // message.
  made_ = fs.makeDirs(folder, ec);
  if (!made_) return;
  folder_ = fs.onDisk(folder);
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  for (const files::DirEntry& e : fs.list(folder_))
    if (!e.isDir) names_.emplace(upperAscii(e.name), e.name);
}

namespace {

// Writes `bytes` as the new file `path`; EEXIST when a file is already there.
bool writeNew(files::FileSystem& fs, const std::string& path, const std::string& bytes, std::error_code& ec) {
  // kExclusive makes the open fail when a file already has the name, with ec telling so.
  files::File f = fs.open(path, files::kWrite | files::kCreate | files::kExclusive, ec);
  if (!f.isOpen()) return false;
  std::error_code local;
  // A short write that sets no error is turned into io_error.
  if (f.writeAt(0, bytes.data(), bytes.size(), local) != bytes.size() && !local)
    local = std::make_error_code(std::errc::io_error);
  // close() runs even after a failed write; its error or the write's reaches `ec`.
  if (!f.close(local) || local) return ec = local, false;
  return true;
}

}  // namespace

bool DoneFolder::write(const std::string& path, const std::string& bytes, bool fresh, std::error_code& ec) {
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  if (!fresh) return fs.writeAll(path, bytes, ec);
  if (writeNew(fs, path, bytes, ec)) return true;
  // Only "already exists" falls back to overwriting; any other failure is returned.
  if (ec != std::errc::file_exists) return false;
  ec.clear();  // put there since the folder was read: replaced, as any other
  return fs.writeAll(path, bytes, ec);
}

std::string DoneFolder::moveIn(const std::string& from, const std::string* held) {
  if (!made_) return "Impossibile creare la cartella " + asGiven_;
  const std::string base = einvoice::FileNames::baseName(nameOf(from));
  if (base.empty()) return "Nome di file non valido: " + from;
  // When the folder already holds the name in another case, fresh is false and the folder's
  // spelling is used. "IT01_abc.XML" there turns base "IT01_ABC.xml" into "IT01_abc.XML". The name
  // stays recorded even if the move then fails.
  const auto [at, fresh] = names_.emplace(upperAscii(base), base);
  const std::string& name = at->second;
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  const std::string source = fs.onDisk(from);
  std::error_code ec;
  bool moved = false;
  {
    const files::ExactNames exact;
    // The caller's bytes are used without reading the file again, but only while the memory file
    // still exists.
    if (files::FileSystem::isMemoryPath(source) && held && fs.exists(source)) {
      moved = write(folder_ + name, *held, fresh, ec) && fs.eraseIfPresent(source, ec);
    } else if (files::FileSystem::isMemoryPath(source)) {
      // Otherwise the memory file is read, bounded by the largest invoice file accepted.
      files::BoundedRead read = files::readBounded(fs, source, einvoice::XmlDocument::kMaxFileBytes);
      if (!read.ok()) ec = read.error;
      moved = read.ok() && write(folder_ + name, *read.bytes, fresh, ec) && fs.eraseIfPresent(source, ec);
    } else {
      moved = fs.rename(source, folder_ + name, ec);
    }
  }
  if (moved) return "";
  return "Impossibile spostare il file " + base + "\nnella cartella " + asGiven_ + "\n" + files::italianMessage(ec);
}

}  // namespace kob::felimport
