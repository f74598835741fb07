// The done folder of an import.
#include "books/felimport/done_folder.h"

#include "books/einvoice/file_names.h"
#include "books/einvoice/xml_document.h"
#include "books/felimport/metadata_file.h"
#include "platform/core/text.h"
#include "platform/files/exact_names.h"
#include "platform/files/bounded_read.h"

namespace kob::felimport {

DoneFolder::DoneFolder(Runtime& rt, const std::string& folder) : rt_(rt), asGiven_(folder) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  made_ = fs.makeDirs(folder, ec);
  if (!made_) return;
  folder_ = fs.onDisk(folder);
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  for (const files::DirEntry& e : fs.list(folder_))
    if (!e.isDir) names_.emplace(upperAscii(e.name), e.name);
}

std::string DoneFolder::moveIn(const std::string& from, const std::string* held) {
  if (!made_) return "Impossibile creare la cartella " + asGiven_;
  const std::string base = einvoice::FileNames::baseName(nameOf(from));
  if (base.empty()) return "Nome di file non valido: " + from;
  const std::string name = names_.emplace(upperAscii(base), base).first->second;
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  const std::string source = fs.onDisk(from);
  std::error_code ec;
  bool moved = false;
  {
    const files::ExactNames exact;
    if (files::FileSystem::isMemoryPath(source) && held && fs.exists(source)) {
      moved = fs.writeAll(folder_ + name, *held, ec) && fs.eraseIfPresent(source, ec);
    } else if (files::FileSystem::isMemoryPath(source)) {
      files::BoundedRead read = files::readBounded(fs, source, einvoice::XmlDocument::kMaxFileBytes);
      if (!read.ok()) ec = read.error;
      moved = read.ok() && fs.writeAll(folder_ + name, *read.bytes, ec) && fs.eraseIfPresent(source, ec);
    } else {
      moved = fs.rename(source, folder_ + name, ec);
    }
  }
  if (moved) return "";
  return "Impossibile spostare il file " + base + "\nnella cartella " + asGiven_ + "\n" + files::italianMessage(ec);
}

}  // namespace kob::felimport
