// Damaged sources: every fixture source, cut and altered at many places, is
// either compiled or refused with a SourceError; nothing else escapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tools/rescomp/generic_source.h"
#include "tools/rescomp/lookup_source.h"
#include "tools/rescomp/source_error.h"
#include "tools/rescomp/table_source.h"

namespace kob::rescomp {
namespace {

namespace fs = std::filesystem;

// Makes 1 to 4 random edits. Each edit deletes 1 to 8 characters, inserts a syntax fragment or an
// invalid UTF-8 byte, or overwrites one byte with any value. Editing stops early once the text is
// empty.
std::string mutate(const std::string& text, std::mt19937& rng) {
  std::string s = text;
  static const std::string kPieces[] = {"\"", "-", "end", "list byte x", "count int16 x", "@", "#", "\n",
                                        "\xC3", "\xFF", "0x", "99999999999", "label a", "entry", " "};
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < edits && !s.empty(); ++i) {
    size_t at = rng() % s.size();
    switch (rng() % 3) {
      case 0: s.erase(at, 1 + rng() % 8); break;
      case 1: s.insert(at, kPieces[rng() % std::size(kPieces)]); break;
      default: s[at] = static_cast<char>(rng() % 256); break;
    }
  }
  return s;
}

TEST(DamagedSources, AreCompiledOrRefusedWithAPlace) {
  // A fixed seed makes every run produce the same damaged texts.
  std::mt19937 rng(20261214);
  int refused = 0;
  for (const auto& e : fs::recursive_directory_iterator(KOB_SOURCE_DIR "/tests/tools/rescomp/fixtures/resources")) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string ext = e.path().extension().string();
    for (int i = 0; i < 300; ++i) {
      std::string text = mutate(buf.str(), rng);
      try {
        // The extension picks the compiler. Any extension other than .tab and .lkp goes to the
        // generic record syntax.
        if (ext == ".tab") TableSource::compile(text, "x");
        else if (ext == ".lkp") LookupSource::compile(text, "x");
        else GenericSource::compile(text, "x");
      } catch (const SourceError& err) {
        ++refused;
        // A refusal must name a line of at least 1, and its message must start with the file name
        // passed in, "x".
        EXPECT_GE(err.line(), 1);
        EXPECT_EQ(std::string(err.what()).rfind("x:", 0), 0u);
      }
    }
  }
  // At least one refusal shows that the mutations reach the error paths.
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kob::rescomp
