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
  if (root.empty()) root = common::DataPaths::normalize(rt_.settings().defaultPath);
  return root + "ftel/" + common::DataPaths::variableText(rt_, "CODAZ") + "/";
}

std::string WorkFolders::ensure(std::string_view sub, std::string& problem) const {
  const std::string path = company() + std::string(sub);
  std::error_code ec;
  if (!rt_.service<files::FileSystem>().makeDirs(path, ec)) {
    problem = "Impossibile creare la cartella " + path + ": " + ec.message();
    return "";
  }
  return path;
}

std::string WorkFolders::baseName(std::string_view name) {
  std::string s = trimmed(name);
  const size_t cut = s.find_last_of("/\\");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  while (s.find("..") != std::string::npos) s.erase(s.find(".."), 1);
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32 && c != ':') out.push_back(c);
  if (out == "." || out.empty()) return "";
  return out;
}

}  // namespace kob::einvoice
