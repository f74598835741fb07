// Fuzzes a restore's reading of a backup archive: the extraction of its
// entries (names, cipher, deflate, sizes) into an empty folder and the
// checks of the extracted tables as a company. The input is taken either as
// the archive's bytes, or (first byte odd) as the files of a sound archive
// written with the backup password and then damaged at places the input
// gives, so that the fuzzer reaches past the zip structure. Every name
// written must be a bare name, and no entry may write more than it declares.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "books/archives/restore_checks.h"
#include "books/archives/zip_store.h"
#include "platform/lang/runtime.h"
#include "vorlan/users/backup_password.h"

namespace {

namespace fs = std::filesystem;

// Files named by the input ("name\0bytes\0..."), written into `folder`.
std::vector<std::string> filesOf(const std::string& in, const fs::path& folder) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < in.size() && names.size() < 6) {
    size_t end = in.find('\0', at);
    std::string name = in.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) break;
    at = end + 1;
    end = in.find('\0', at);
    const std::string bytes = in.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? in.size() : end + 1;
    if (!kob::archives::bareEntryName(name) || name.size() > 40) name = "t" + std::to_string(names.size()) + ".dbf";
    std::ofstream(folder / name, std::ios::binary) << bytes;
    names.push_back(name);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  // In memory when the system has a RAM disk: the target writes files at every run.
  static const fs::path work = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                               ("kob_fuzz_restore_" + std::to_string(::getpid()));
  static Runtime rt;
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work / "sorgente");
  fs::create_directories(work / "estratti");
  const std::string zip = (work / "kob_001_2026_x.zip").string();
  const std::string in(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1)) {
    const std::vector<std::string> names = filesOf(in.substr(1), work / "sorgente");
    if (!archives::writeArchive(zip, (work / "sorgente").string(), names, users::kDefaultBackupPassword).ok()) return 0;
    // Damage: up to four bytes at places the input's tail gives.
    std::fstream f(zip, std::ios::in | std::ios::out | std::ios::binary);
    const auto length = static_cast<size_t>(fs::file_size(zip));
    for (size_t i = 0; i + 2 < std::min<size_t>(size, 12) && length > 0; i += 3) {
      f.seekp(static_cast<std::streamoff>((data[size - 1 - i] * 257u + data[size - 2 - i]) % length));
      f.put(static_cast<char>(data[size - 3 - i]));
    }
  } else {
    std::ofstream(zip, std::ios::binary) << in;
  }
  archives::ExtractResult x = archives::extractArchive(zip, (work / "estratti").string(), users::kDefaultBackupPassword);
  for (const auto& e : fs::directory_iterator(work / "estratti")) {
    const std::string name = e.path().filename().string();
    if (!archives::bareEntryName(name)) std::abort();
    if (e.is_regular_file() && e.file_size() > (64u << 20)) std::abort();
  }
  if (x.ok()) (void)archives::checkRestoredCompany(rt, (work / "estratti").string(), x.names, "001", "2026");
  fs::remove_all(work, ec);
  return 0;
}
