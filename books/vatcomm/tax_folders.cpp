// The folders of the tax communications.
#include "books/vatcomm/tax_folders.h"

#include <system_error>

#include "books/common/data_paths.h"
#include "platform/files/filesystem.h"
#include "platform/os/desktop.h"

namespace kob::vatcomm {

std::string TaxFolders::base() const {
  std::string root = common::DataPaths(rt_).root();
  if (root.empty()) root = common::DataPaths::normalize(rt_.settings().defaultPath);
  if (!root.empty() && root.back() != '/') root += '/';
  return root + "ivatel/";
}

std::string TaxFolders::receipts() const { return base() + "ricevute/"; }

// Through the file facade, which finds each part of the data root as it is
// spelled on disk: the root the user typed may differ from it in case.
common::Outcome TaxFolders::ensure() const {
  std::error_code ec;
  if (!rt_.service<files::FileSystem>().makeDirs(receipts(), ec))
    return common::Outcome::refused("Impossibile creare la cartella " + receipts() + ": " + files::italianMessage(ec));
  return common::Outcome::done();
}

common::Outcome TaxFolders::write(const std::string& path, const std::string& bytes) const {
  if (common::Outcome o = ensure(); !o.ok()) return o;
  std::error_code ec;
  if (!rt_.service<files::FileSystem>().writeAll(path, bytes, ec))
    return common::Outcome::refused("Impossibile scrivere il file " + path + ": " + files::italianMessage(ec));
  return common::Outcome::done();
}

common::Outcome TaxFolders::show(const std::string& path, const std::string& bytes) const {
  if (common::Outcome o = write(path, bytes); !o.ok()) return o;
  return open(path);
}

common::Outcome TaxFolders::open(const std::string& path) const {
  const std::string real = rt_.service<files::FileSystem>().onDisk(path);
  std::string error;
  if (!rt_.service<os::Desktop>().open(real, error))
    return common::Outcome::refused("Impossibile aprire il file " + real + (error.empty() ? "" : ": " + error));
  return common::Outcome::done();
}

}  // namespace kob::vatcomm
