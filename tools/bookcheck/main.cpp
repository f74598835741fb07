// kob_bookcheck <company folder> [year]: checks the books of one company
// (books/common/book_check.h) and prints one line per violation naming the
// document. The company code is the part of the folder name after its last
// "."; the year defaults to the name of the folder above it. Exit code 0 when
// the books are sound, 1 on any violation, 2 on wrong arguments or books that
// cannot be read.
// kob_bookcheck <folder of a year> <folder of the next year>: checks both
// years and that the opening of the second reverses the closing of the
// first.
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

struct Company {
  std::filesystem::path folder;
  std::string code, year;
};

// The company folder named by `arg`, its code and year (`year` when given).
bool companyOf(const char* arg, const char* year, Company& c) {
  c.folder = std::filesystem::path(arg);
  if (!c.folder.has_filename()) c.folder = c.folder.parent_path();
  const std::string name = c.folder.filename().string();
  const size_t dot = name.rfind('.');
  c.code = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
  c.year = year ? year : c.folder.parent_path().filename().string();
  if (allDigits(c.code) && allDigits(c.year) && c.year.size() == 4) return true;
  std::fprintf(stderr, "cartella azienda o anno non validi: %s\n", arg);
  return false;
}

void print(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s\n", kob::cp1252::toUtf8(line).c_str());
}

// Reads and checks one year; 2 when it cannot be read.
int checkYear(kob::files::FileSystem& fs, const Company& c, kob::books::BookData& data, size_t& violations) {
  std::string problem;
  if (!data.read(fs, c.folder.string(), c.code, problem)) {
    std::fprintf(stderr, "%s\n", kob::cp1252::toUtf8(problem).c_str());
    return 2;
  }
  const std::vector<std::string> lines = kob::books::BookCheck::check(data, std::stoi(c.year));
  print(lines);
  if (lines.empty()) std::printf("Nessuna anomalia nei movimenti dell'anno %s.\n", c.year.c_str());
  violations += lines.size();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || argv[1][0] == '\0' || argv[1][0] == '-') return usage();
  const bool twoYears = argc == 3 && !allDigits(argv[2]);
  Company first, second;
  if (!companyOf(argv[1], argc == 3 && !twoYears ? argv[2] : nullptr, first)) return usage();
  if (twoYears && !companyOf(argv[2], nullptr, second)) return usage();
  kob::files::FileSystem fs;
  kob::books::BookData before, after;
  size_t violations = 0;
  if (checkYear(fs, first, before, violations)) return 2;
  if (twoYears) {
    if (checkYear(fs, second, after, violations)) return 2;
    const std::vector<std::string> lines = kob::books::BookCheck::checkOpening(before, after);
    print(lines);
    violations += lines.size();
    if (lines.empty()) std::printf("L'apertura dell'anno %s riprende la chiusura dell'anno %s.\n", second.year.c_str(), first.year.c_str());
  }
  return violations == 0 ? 0 : 1;
}
