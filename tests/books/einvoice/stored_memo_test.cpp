// The register's memos: one packer compressing many texts in a row gives
// each the memo a single compression gives, a zlib stream that reads back
// whole; a raw deflate stream wrapped gives the memo zlib makes at its level.
#include "books/einvoice/stored_memo.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

// `text` deflated at `level`, raw (no header, no check) or as zlib wraps it.
std::string deflated(const std::string& text, int level, bool raw) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(StoredMemo, ARawStreamWrappedIsTheMemoZlibMakesAtItsLevel) {
  std::vector<std::string> texts = {"", "x", sample(4400, 1, false), sample(300, 2, true), sample(200000, 3, false)};
  if (!sharedDataMissing()) texts.push_back(received("IT01234567890_FPR04.xml"));
  for (const int level : {1, 2, 5, 6, 7, 9}) {
    for (const std::string& text : texts) {
      const std::string memo = StoredMemo::wrapDeflate(deflated(text, level, true), text, level);
      EXPECT_EQ(memo, deflated(text, level, false)) << level << " " << text.size();
      EXPECT_TRUE(StoredMemo::compressed(memo));
      EXPECT_EQ(StoredMemo::expand(memo).value_or("?"), text) << level << " " << text.size();
    }
  }
  // Wrapped over other bytes than the stream's, the memo does not read back.
  const std::string raw = deflated(texts[2], 6, true);
  EXPECT_FALSE(StoredMemo::expand(StoredMemo::wrapDeflate(raw, texts[2] + "!", 6)));
}

}  // namespace
}  // namespace kob::einvoice::test
