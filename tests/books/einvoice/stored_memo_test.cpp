// The register's memos: one packer compressing many texts in a row gives
// each the memo a single compression gives, a zlib stream that reads back
// whole.
#include "books/einvoice/stored_memo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/books/einvoice/shared_files.h"

namespace kob::einvoice::test {
namespace {

// Text of `size` bytes from `seed`: XML-like rows that compress, or bytes
// that do not.
std::string sample(size_t size, unsigned seed, bool random) {
  std::mt19937 g(seed);
  std::string s;
  while (s.size() < size)
    s += random ? std::string(1, static_cast<char>(g() & 0xFF)) : "<Riga>" + std::to_string(g() % 1000) + "</Riga>";
  return s.substr(0, size);
}

TEST(StoredMemo, OnePackerGivesEachTextTheMemoOfOneCompression) {
  std::vector<std::string> texts = {"",
                                    "x",
                                    sample(4400, 1, false),
                                    sample(300, 2, true),
                                    sample(200000, 3, false),
                                    sample(70000, 4, true),
                                    sample(4400, 1, false)};
  if (!sharedDataMissing()) texts.push_back(received("IT01234567890_FPR04.xml"));
  MemoPacker packer;
  for (const std::string& text : texts) {
    const std::string memo = packer.pack(text);
    EXPECT_EQ(memo, StoredMemo::compress(text)) << text.size();
    EXPECT_TRUE(StoredMemo::compressed(memo)) << text.size();
    EXPECT_EQ(StoredMemo::expand(memo).value_or("?"), text) << text.size();
  }
  EXPECT_LT(packer.pack(texts[4]).size(), texts[4].size() / 3) << "text that repeats itself shrinks";
}

}  // namespace
}  // namespace kob::einvoice::test
