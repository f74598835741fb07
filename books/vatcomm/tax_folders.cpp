// The folders of the tax communications.
#include "books/vatcomm/tax_folders.h"

#include <filesystem>
#include <fstream>

#include "books/common/data_paths.h"
#include "platform/os/desktop.h"

namespace kob::vatcomm {

std::string TaxFolders::base() const {
  std::string root = common::DataPaths(rt_).root();
  if (root.empty()) root = common::DataPaths::normalize(rt_.settings().defaultPath);
  if (!root.empty() && root.back() != '/') root += '/';
  return root + "ivatel/";
}

std::string TaxFolders::receipts() const { return base() + "ricevute/"; }

common::Outcome TaxFolders::ensure() const {
  std::error_code ec;
  std::filesystem::create_directories(receipts(), ec);
  if (ec) return common::Outcome::refused("Impossibile creare la cartella " + receipts() + ": " + ec.message());
  return common::Outcome::done();
}

common::Outcome TaxFolders::write(const std::string& path, const std::string& bytes) const {
  if (common::Outcome o = ensure(); !o.ok()) return o;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) return common::Outcome::refused("Impossibile scrivere il file " + path);
  return common::Outcome::done();
}

common::Outcome TaxFolders::show(const std::string& path, const std::string& bytes) const {
  if (common::Outcome o = write(path, bytes); !o.ok()) return o;
  std::string error;
  if (!rt_.service<os::Desktop>().open(path, error))
    return common::Outcome::refused("Impossibile aprire il file " + path + (error.empty() ? "" : ": " + error));
  return common::Outcome::done();
}

}  // namespace kob::vatcomm
