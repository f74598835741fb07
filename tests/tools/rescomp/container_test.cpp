// The container built from the fixture sources, read back through the
// readers: every record byte for byte, the look-up by key and the header test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/resources/lookup_table.h"
#include "vorlan/resources/resource_file.h"

namespace kob::res {
namespace {

// Root of the fixture sources. SetUp and the lookup tests compile this tree with program name
// "KOB" and version "1.6.029".
const char* kFixtures = KOB_SOURCE_DIR "/tests/tools/rescomp/fixtures/resources";
// The container exists only in the runtime's file system service under this mem: path, so a test
// can replace its bytes through install before it opens the file.
const char* kMemPath = "mem:kob.hlp";

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name and version given here become the two header texts. The tests open with the same
    // pair, or with a changed one to provoke the header errors.
    compiled_ = rescomp::ResourceTree::compile(kFixtures, "KOB", "1.6.029");
    install(compiled_.container);
  }
  // Overwrites the whole file at kMemPath. Tests that need a hand-built or empty container call it
  // again after SetUp and before open.
  void install(const std::string& bytes) {
    std::error_code ec;
    // ASSERT_TRUE here returns only from install, so the calling test carries on after a failed
    // write.
    ASSERT_TRUE(rt_.service<files::FileSystem>().writeAll(kMemPath, bytes, ec));
  }
  // Opens under a handler that records the error and lets the caller go on.
  bool open(std::string_view path, std::string_view name, std::string_view version) {
    // The scope covers just this open call. Each error raised is kept in errors_, and the handler
    // answers logical false, so tests inspect errors_ after open returns false.
    Runtime::HandlerScope scope(rt_, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
      errors_.push_back(Ref<ErrorObject>(&e));
      return Value::logical(false);
    });
    // Errors raised by later seeks report this last argument as their file name (see
    // MissingKeyWithoutFlagRaises1011). Header errors report the opened path itself.
    return file_.open(rt_, path, name, version, "/opt/kob/kob.hlp");
  }

  Runtime rt_;
  rescomp::CompiledResources compiled_;
  ResourceFile file_;
  // HeaderTestErrors clears this before each case, so each case can expect exactly one error.
  std::vector<Ref<ErrorObject>> errors_;
};

// Directory of the container as the file holds it: key -> entry offset.
std::vector<std::pair<std::string, uint32_t>> directoryOf(ResourceReader& r) {
  // Parses the layout the tests rely on. The last 4 bytes hold the directory offset d, and from d
  // up to those 4 bytes lie 12-byte entries, each an 8-byte space-padded key followed by a 4-byte
  // record offset.
  std::vector<std::pair<std::string, uint32_t>> out;
  r.seek(r.size() - 4);
  uint32_t d = r.readLong();
  // For example, a 200-byte file with d = 172 gives (200 - 4 - 172) / 12 = 2 entries.
  uint64_t n = (r.size() - 4 - d) / 12;
  r.seek(d);
  for (uint64_t i = 0; i < n; ++i) {
    std::string key = r.readString(8);
    out.emplace_back(key, r.readLong());
  }
  return out;
}

using Checker = std::function<void(Runtime&, ResourceReader&, std::vector<std::pair<uint64_t, uint64_t>>&)>;

// Reads `fn` from the current position and notes the bytes it covered.
void covered(ResourceReader& r, std::vector<std::pair<uint64_t, uint64_t>>& spans,
             const std::function<void()>& fn) {
  // The span is half-open, [start, end). The coverage check in the first test sorts these spans
  // and requires them to tile the record area with no gap or overlap.
  uint64_t start = r.position();
  fn();
  spans.emplace_back(start, r.position());
}

// What each fixture source says, read in its order.
std::map<std::string, Checker> checkers() {
  // Keyed by the name without padding, as the first test derives it from the directory key. Each
  // checker must read its record exactly to the end, or its span and the coverage check go wrong.
  std::map<std::string, Checker> m;
  m["vricmove"] = [](Runtime& rt, ResourceReader& r, auto& spans) {
    covered(r, spans, [&] {
      EXPECT_EQ(r.readByte(), 3);
      EXPECT_EQ(r.readByte(), 2);
      EXPECT_EQ(r.readMacro(rt).asText(), "");
      EXPECT_EQ(r.readMacro(rt).asText(), "-7-3Ricerca movimenti|per data\xA7Invio conferma");
      EXPECT_EQ(r.readMacro(rt).asText(), "31,112");
      EXPECT_EQ(r.readMacro(rt).asText(), "-8#Allega file|GetPdf()\xA7-9|RicMov()");
      EXPECT_EQ(r.readByte(), 2);
      // A width argument reads that many bytes as they stand, padding included, as the 10-byte
      // field names show. Calls without a width read the length-prefixed texts.
      EXPECT_EQ(r.readString(1), "S");
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readByte(), 1);
      EXPECT_EQ(r.readString(), "Citt\xE0:");
      EXPECT_EQ(r.readString(1), "G");
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readByte(), 22);
      const char* strings[] = {"mData", "", ".t.", "@D", "", "!Empty(_VAR) .and. _VAR <= Date()",
                               "-1|LkpTab(\"C\")", "Data della registrazione"};
      for (const char* s : strings) EXPECT_EQ(r.readString(), s);
    });
  };
  m["vEF24"] = [](Runtime& rt, ResourceReader& r, auto& spans) {
    covered(r, spans, [&] {
      EXPECT_EQ(r.readByte(), 1);
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readMacro(rt).asText(), "");
      EXPECT_EQ(r.readMacro(rt).asText(), "2306F24");
      EXPECT_EQ(r.readMacro(rt).asText(), "");
      EXPECT_EQ(r.readMacro(rt).asText(), "");
      EXPECT_EQ(r.readByte(), 0);
    });
  };
  m["vbytes"] = [](Runtime&, ResourceReader& r, auto& spans) {
    covered(r, spans, [&] {
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readByte(), 255);
      // The expected -32768 and 65535 are the ends of a signed and an unsigned 16-bit range.
      // readLong covers 32 unsigned bits.
      EXPECT_EQ(r.readInt(), -32768);
      EXPECT_EQ(r.readInt(), -1);
      EXPECT_EQ(r.readUInt(), 65535);
      EXPECT_EQ(r.readLong(), 4294967295u);
      EXPECT_EQ(r.readLong(), 4294967295u);
      EXPECT_EQ(r.readLong(), 0x01020304u);
      EXPECT_EQ(r.readString(1), "a");
      EXPECT_EQ(r.readString(10), "NET_FLG   ");
      // The fixed-width read keeps the embedded zero byte, and the explicit length 4 keeps that
      // byte in the expected string too.
      EXPECT_EQ(r.readString(4), std::string("\x1B\x40\x00\x1A", 4));
      EXPECT_EQ(r.readString(), "");
      EXPECT_EQ(r.readString(), "\"tipo\"+\"codice\"");
      EXPECT_EQ(r.readString(), "\xE8\x80\xA7");
    });
  };
  m["ftabe"] = [](Runtime&, ResourceReader& r, auto& spans) {
    covered(r, spans, [&] {
      EXPECT_EQ(r.readString(), "=\"tab\"+codaz");
      EXPECT_EQ(r.readString(), "");
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readInt(), 8);
      // Each field descriptor is a 10-byte padded name, a 1-byte type letter, a 16-bit length and
      // an 8-bit decimal count. It repeats as many times as the count read just before, here 8.
      struct F { const char* name; const char* type; int len, dec; };
      const F fields[] = {{"TIPO      ", "c", 1, 0},  {"CODICE    ", "c", 10, 0}, {"DESCR     ", "c", 30, 0},
                          {"IMPORTO   ", "n", 15, 2}, {"DATA      ", "d", 8, 0},  {"ATTIVO    ", "l", 1, 0},
                          {"NOTE      ", "m", 10, 0}, {"NET_FLG   ", "c", 1, 0}};
      for (const F& f : fields) {
        EXPECT_EQ(r.readString(10), f.name);
        EXPECT_EQ(r.readString(1), f.type);
        EXPECT_EQ(r.readInt(), f.len);
        EXPECT_EQ(r.readByte(), f.dec);
      }
      EXPECT_EQ(r.readByte(), 2);
      const char* strings[] = {"=\"tabe\"+codaz", "tipo+codice", "", "", "d",
                               "tabe2", "tipo+descr", "!empty(descr)", "", "u"};
      for (const char* s : strings) EXPECT_EQ(r.readString(), s);
    });
  };
  m["fsemnet"] = [](Runtime& rt, ResourceReader& r, auto& spans) {
    covered(r, spans, [&] {
      EXPECT_EQ(r.readMacro(rt).asText(), "semnet");
      EXPECT_EQ(r.readString(), "");
      EXPECT_EQ(r.readByte(), 1);
      EXPECT_EQ(r.readInt(), 1);
      EXPECT_EQ(r.readString(10), "UTENTE    ");
      EXPECT_EQ(r.readString(1), "c");
      EXPECT_EQ(r.readInt(), 3);
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readByte(), 0);
    });
  };
  m["smastrin"] = [](Runtime&, ResourceReader& r, auto& spans) {
    // The layout header starts with five block offsets. Only blocks[1] and blocks[2] point at
    // blocks; the others must be zero.
    uint32_t blocks[5];
    uint32_t breakHead = 0;
    covered(r, spans, [&] {
      for (uint32_t& b : blocks) b = r.readLong();
      EXPECT_EQ(r.readInt(), 66);
      EXPECT_EQ(r.readInt(), 80);
      EXPECT_EQ(r.readInt(), 2);
      EXPECT_EQ(r.readString(), "A4");
      EXPECT_EQ(r.readString(), "P");
      EXPECT_EQ(r.readInt(), -1);
      EXPECT_EQ(r.readInt(), -1);
      EXPECT_EQ(r.readInt(), 0);
      EXPECT_EQ(r.readString(), "");
      EXPECT_EQ(r.readString(), ".t.");
      EXPECT_EQ(r.readString(), "(mov->(dbSkip()), !mov->(eof()))");
      EXPECT_EQ(r.readInt(), 1);
      EXPECT_EQ(r.readString(), "nSaldo");
      EXPECT_EQ(r.readString(), "nSaldo+mov->dare-mov->avere");
      EXPECT_EQ(r.readString(), "N");
      EXPECT_EQ(r.readInt(), 1);
      EXPECT_EQ(r.readString(), "mov->conto");
      // This offset inside the header must equal blocks[2], which is checked once the header span
      // closes.
      breakHead = r.readLong();
      EXPECT_EQ(r.readLong(), 0u);
      EXPECT_EQ(r.readInt(), 0);
    });
    EXPECT_EQ(blocks[0], 0u);
    EXPECT_EQ(blocks[3], 0u);
    EXPECT_EQ(blocks[4], 0u);
    EXPECT_EQ(breakHead, blocks[2]);
    // Remembers where the header ended, reads the two blocks at their own offsets, then returns
    // there, so the checker leaves the reader at the end of its header span.
    uint64_t header = r.position();
    r.seek(blocks[1]);
    covered(r, spans, [&] {
      EXPECT_EQ(r.readInt(), 1);
      EXPECT_EQ(r.readInt(), 2);
      EXPECT_EQ(r.readString(1), "A");
      EXPECT_EQ(r.readInt(), 0);
      EXPECT_EQ(r.readInt(), 0);
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readString(), "b");
      EXPECT_EQ(r.readString(), "\"Mastrino\"");
      EXPECT_EQ(r.readString(), "");
    });
    r.seek(blocks[2]);
    covered(r, spans, [&] {
      EXPECT_EQ(r.readInt(), 2);
      EXPECT_EQ(r.readInt(), 0);
      EXPECT_EQ(r.readString(1), "r");
      EXPECT_EQ(r.readInt(), 1);
      EXPECT_EQ(r.readInt(), 0);
      EXPECT_EQ(r.readByte(), 0);
      EXPECT_EQ(r.readString(), "");
      EXPECT_EQ(r.readString(), "mov->datreg");
      EXPECT_EQ(r.readString(), "");
      EXPECT_EQ(r.readInt(), 0);
      EXPECT_EQ(r.readInt(), -1);
      EXPECT_EQ(r.readByte(), 1);
      EXPECT_EQ(r.readString(), "=iif(nSaldo<0,\"b\",\"\")");
      EXPECT_EQ(r.readString(), "nSaldo");
      EXPECT_EQ(r.readString(), "@ZE 99,999,999,999.99");
    });
    r.seek(header);
  };
  return m;
}

TEST_F(ContainerTest, EveryRecordReadsBackAsItsSourceSays) {
  // Opening with "kob" succeeds against a container written as "KOB", so the program-name test
  // ignores case. "kob2" in HeaderTestErrors shows that a different name still fails.
  ASSERT_TRUE(open(kMemPath, "kob", "1.6.029"));
  EXPECT_TRUE(errors_.empty());
  ResourceReader r = *file_.reader(rt_);
  EXPECT_EQ(r.position(), 14u);  // records start after "KOB" and "1.6.029"
  auto dir = directoryOf(r);
  std::vector<std::string> keys;
  for (auto& [k, off] : dir) keys.push_back(k);
  // Forms, then tables, then layouts, each in name order.
  EXPECT_EQ(keys, (std::vector<std::string>{"vEF24   ", "vbytes  ", "vricmove", "fsemnet ", "ftabe   ",
                                             "smastrin"}));
  auto check = checkers();
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  for (auto& [key, offset] : dir) {
    SCOPED_TRACE(key);
    // Directory keys are padded with spaces to eight, so cutting at the first space gives the
    // lookup name. A full eight-letter key such as "vricmove" has no space, so find returns npos
    // and substr keeps the key whole.
    std::string name = key.substr(0, key.find(' '));
    ASSERT_TRUE(check.count(name));
    bool found = false;
    // With a found flag, seek reports a miss through the flag instead of raising. It moves the
    // reader to the record and returns the prior position, which the loop restores after the
    // check.
    uint64_t back = file_.seek(rt_, name, &found);
    ASSERT_TRUE(found);
    // r reports the position that file_.seek set, so r and the file share one reading position.
    EXPECT_EQ(r.position(), offset);
    check[name](rt_, r, spans);
    r.seek(back);
  }
  // The records cover every byte between the header and the directory once.
  std::sort(spans.begin(), spans.end());
  // Records begin right after the 14-byte header (a 2-byte length, "KOB", a 2-byte length,
  // "1.6.029"), so the first span must start at 14.
  uint64_t at = 14;
  for (auto& [from, to] : spans) {
    EXPECT_EQ(from, at);
    at = to;
  }
  r.seek(r.size() - 4);
  // The last span must end exactly at the directory offset held in the trailer.
  EXPECT_EQ(at, r.readLong());
  EXPECT_EQ(r.size(), compiled_.container.size());
}

TEST_F(ContainerTest, KeysAreCutToEightAndCaseSensitive) {
  ASSERT_TRUE(open(kMemPath, "KOB", "1.6.029"));
  struct Case {
    const char* name;
    bool found;
  };
  // Names longer than eight are cut, so "vricmovex" finds "vricmove". Shorter names are padded
  // with spaces, so "vricmov" misses and "ftabe " matches "ftabe   ". Letter case must match.
  const Case cases[] = {{"vricmove", true}, {"vricmovex", true}, {"vricmov", false}, {"vEF24", true},
                        {"vef24", false},   {"VEF24", false},    {"smastrin", true}, {"fsemnet", true},
                        {"", false},        {"ftabe ", true},    {"tabe", false}};
  ResourceReader r = *file_.reader(rt_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts at 100 with found preset to the wrong answer. This proves seek writes the
    // flag and returns the position held before the call, whether or not the key exists.
    r.seek(100);
    bool found = !c.found;
    uint64_t back = file_.seek(rt_, c.name, &found);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(back, 100u);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ContainerTest, MissingKeyWithoutFlagRaises1011) {
  ASSERT_TRUE(open(kMemPath, "KOB", "1.6.029"));
  try {
    // Without the found pointer, a missing key raises error 1011 as an ErrorUnwind, and the error
    // carries the name given at open as its file name.
    file_.seek(rt_, "sassente");
    ADD_FAILURE() << "no error";
  } catch (const ErrorUnwind& u) {
    const ErrorObject& e = *u.error();
    EXPECT_EQ(e.subCode, 1011);
    EXPECT_EQ(e.subsystem, "Vorlan");
    EXPECT_EQ(e.severity, es::kError);
    EXPECT_EQ(e.description, "Object sassente not found");
    EXPECT_EQ(e.operation, "FLocate()");
    EXPECT_EQ(e.fileName, "/opt/kob/kob.hlp");
  }
}

TEST_F(ContainerTest, LocateFindsFromThePositionUpToFourBytesBeforeTheEnd) {
  ASSERT_TRUE(open(kMemPath, "KOB", "1.6.029"));
  ResourceReader r = *file_.reader(rt_);
  r.seek(0);
  // locate returns the offset of the match and moves there. 7 is where "1.6.029" starts, after its
  // 2-byte length. A miss returns -2 and leaves the position unchanged.
  EXPECT_EQ(r.locate("1.6.029"), 7);
  EXPECT_EQ(r.position(), 7u);
  r.seek(8);
  EXPECT_EQ(r.locate("1.6.029"), -2);
  EXPECT_EQ(r.position(), 8u);
  r.seek(0);
  EXPECT_EQ(r.locate("vef24"), -2);
  // The second argument makes the search ignore case, so "vef24" finds the stored "vEF24". The
  // last comparison shows the folding also pairs 0xC0 with 0xE0.
  EXPECT_GT(r.locate("vef24", true), 0);
  EXPECT_EQ(r.readString(5), "vEF24");
  r.seek(0);
  EXPECT_EQ(r.locate("citt\xC0", true), r.locate("Citt\xE0"));
  // The trailer's 4 bytes are outside the search.
  std::string trailer = compiled_.container.substr(compiled_.container.size() - 4);
  // Starting 12 bytes before the end, the trailer's own bytes would otherwise match. The -2 shows
  // the search stops 4 bytes short of the end.
  r.seek(compiled_.container.size() - 12);
  EXPECT_EQ(r.locate(trailer), -2);
}

TEST_F(ContainerTest, ReadersPastTheEndGiveZeroAndShortTexts) {
  ASSERT_TRUE(open(kMemPath, "KOB", "1.6.029"));
  ResourceReader r = *file_.reader(rt_);
  uint64_t size = r.size();
  // Reads that run past the end yield zero and still advance to the end. A fixed-width text read
  // returns only the bytes left, here 3 of 10.
  r.seek(size - 1);
  EXPECT_EQ(r.readLong(), 0u);
  EXPECT_EQ(r.position(), size);
  r.seek(size - 1);
  EXPECT_EQ(r.readInt(), 0);
  r.seek(size - 3);
  EXPECT_EQ(r.readString(10).size(), 3u);
  // Once at the end, every further read gives 0 or the empty text.
  EXPECT_EQ(r.readByte(), 0);
  EXPECT_EQ(r.readUInt(), 0);
  EXPECT_EQ(r.readString(), "");
}

struct HeaderCase {
  const char* label;
  const char* path;
  const char* name;
  const char* version;
  int code;
  const char* description;
  const char* operation;
};

TEST_F(ContainerTest, HeaderTestErrors) {
  // The version mismatch reports an empty operation, unlike the two FOpen() cases. Every case
  // reports the opened path as its file name.
  const HeaderCase cases[] = {
      {"missing file", "mem:altro.hlp", "KOB", "1.6.029", 1010, "Resource file not found", "FOpen()"},
      {"renamed program", kMemPath, "kob2", "1.6.029", 1011, "Mismatching app resource file", "FOpen()"},
      {"other version", kMemPath, "KOB", "1.6.030", 1012, "Mismatching resource file version", ""},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.label);
    errors_.clear();
    EXPECT_FALSE(open(c.path, c.name, c.version));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0]->subCode, c.code);
    EXPECT_EQ(errors_[0]->subsystem, "Vorlan");
    EXPECT_EQ(errors_[0]->description, c.description);
    EXPECT_EQ(errors_[0]->operation, c.operation);
    EXPECT_EQ(errors_[0]->fileName, c.path);
  }
}

TEST_F(ContainerTest, EmptyFileIsAMismatch) {
  // With no bytes there is no header, so open reports the program-name mismatch 1011 rather than
  // file not found. A later seek with the flag reports a miss instead of raising.
  install("");
  EXPECT_FALSE(open(kMemPath, "KOB", "1.6.029"));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0]->subCode, 1011);
  bool found = true;
  file_.seek(rt_, "vEF24", &found);
  EXPECT_FALSE(found);
}

TEST_F(ContainerTest, KeyAcrossTwoEntriesIsNotAMatch) {
  // Directory bytes: "vA      " + offset 14 + "vB      " + offset 15. The text
  // "  " + 0E 00 00 00 + "vB" spans two entries; it is no key.
  std::string c = std::string("\x03\x00KOB\x07\x00" "1.6.029", 14) + "xy";
  // The directory starts at 16, after the 14-byte header and the two record bytes "x" and "y". vA
  // points at 14 and vB at 15.
  uint32_t dir = static_cast<uint32_t>(c.size());
  c += std::string("vA      \x0E\x00\x00\x00", 12) + std::string("vB      \x0F\x00\x00\x00", 12);
  // The trailer is the directory offset as four bytes, copied from the integer's memory.
  c += std::string(reinterpret_cast<const char*>(&dir), 4);
  install(c);
  ASSERT_TRUE(open(kMemPath, "KOB", "1.6.029"));
  bool found = false;
  // This 8-byte probe equals the raw directory bytes that straddle the end of vA and the start of
  // vB. Seek still reports no match, because it compares whole entries only.
  file_.seek(rt_, std::string("  \x0E\x00\x00\x00vB", 8), &found);
  EXPECT_FALSE(found);
  file_.seek(rt_, "vB", &found);
  EXPECT_TRUE(found);
  // The successful seek left the shared reader at vB's record offset.
  EXPECT_EQ(file_.reader(rt_)->position(), 15u);
}

TEST(LookupTable, DecodesTheFixtureTable) {
  auto compiled = rescomp::ResourceTree::compile(kFixtures, "KOB", "1.6.029");
  // The fixture tree yields exactly one lookup table, named TAB_TP, and its bytes must decode to
  // an array.
  ASSERT_EQ(compiled.lookups.size(), 1u);
  EXPECT_EQ(compiled.lookups[0].first, "TAB_TP");
  std::optional<Value> v = LookupTable::decode(compiled.lookups[0].second);
  ASSERT_TRUE(v && v->isArray());
  const auto& items = v->asArray()->items;
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].asText(), "I  - immediata");
  EXPECT_EQ(items[2].asText(), "S  - scissione dei pagamenti");
  // Items keep their trailing spaces. Item 4 is an empty text and item 5 is nil, so decode tells
  // the two apart.
  EXPECT_EQ(items[3].asText(), "TP99    ");
  EXPECT_TRUE(items[4].isText());
  EXPECT_EQ(items[4].asText(), "");
  EXPECT_TRUE(items[5].isNil());
}

TEST(LookupTable, RejectsDamagedBytes) {
  // Each of these byte strings, including the empty one, must decode to no value at all rather
  // than a partial array.
  const std::string bad[] = {"",
                             std::string("\x0E\x02\x1D", 3),
                             std::string("\x0B\x05" "abc", 5),
                             std::string("\x1E\x03", 2),
                             std::string("\x42", 1),
                             std::string("\x1D\x1D", 2)};
  for (const std::string& b : bad) EXPECT_FALSE(LookupTable::decode(b).has_value());
  // A long run of one repeated byte must also be rejected.
  EXPECT_FALSE(LookupTable::decode(std::string(100, '\x0E')).has_value());
}

}  // namespace
}  // namespace kob::res
