// The working folders of the e-invoice functions.
#include "books/einvoice/work_folders.h"

#include <system_error>

#include "books/common/data_paths.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"

namespace kob::einvoice {

std::string WorkFolders::company() const {
  std::string root = common::DataPaths(rt_).root();
  // With no data root, the table engine's default path, normalised, stands in.
  if (root.empty()) root = common::DataPaths::normalize(rt_.settings().defaultPath);
  // Example: a root of "/dati/" with CODAZ "01" gives "/dati/ftel/01/".
  return root + "ftel/" + common::DataPaths::variableText(rt_, "CODAZ") + "/";
}

std::string WorkFolders::ensure(std::string_view sub, std::string& problem) const {
  const std::string path = company() + std::string(sub);
  std::error_code ec;
  // makeDirs creates every missing level; on failure the path is "" and `problem` names the folder
  // and the error in Italian.
  if (!rt_.service<files::FileSystem>().makeDirs(path, ec)) {
    problem = "Impossibile creare la cartella " + path + ": " + files::italianMessage(ec);
    return "";
  }
  return path;
}

}  // namespace kob::einvoice
