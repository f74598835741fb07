// kob_bookcheck <company folder> [year]: checks the books of one company
// (books/common/book_check.h) and prints one line per violation naming the
// document. The company code is the part of the folder name after its last
// "."; the year defaults to the name of the folder above it. Exit code 0 when
// the books are sound, 1 on any violation, 2 on wrong arguments or books that
// cannot be read.
#include <cstdio>
#include <filesystem>
#include <string>

#include "books/common/book_check.h"
#include "platform/core/codepage.h"
#include "platform/files/filesystem.h"

namespace {

bool allDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

int usage() {
  std::fprintf(stderr, "uso: kob_bookcheck <cartella azienda> [anno]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || argv[1][0] == '\0' || argv[1][0] == '-') return usage();
  std::filesystem::path folder = std::filesystem::path(argv[1]);
  if (!folder.has_filename()) folder = folder.parent_path();
  const std::string name = folder.filename().string();
  const size_t dot = name.rfind('.');
  const std::string code = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
  const std::string year = argc == 3 ? argv[2] : folder.parent_path().filename().string();
  if (!allDigits(code) || !allDigits(year) || year.size() != 4) {
    std::fprintf(stderr, "cartella azienda o anno non validi: %s\n", argv[1]);
    return usage();
  }
  kob::files::FileSystem fs;
  kob::books::BookReport report = kob::books::BookCheck::run(fs, folder.string(), code, std::stoi(year));
  if (!report.problem.empty()) {
    std::fprintf(stderr, "%s\n", kob::cp1252::toUtf8(report.problem).c_str());
    return 2;
  }
  for (const std::string& line : report.violations) std::printf("%s\n", kob::cp1252::toUtf8(line).c_str());
  if (report.violations.empty()) std::printf("Nessuna anomalia nei movimenti dell'anno %s.\n", year.c_str());
  return report.violations.empty() ? 0 : 1;
}
