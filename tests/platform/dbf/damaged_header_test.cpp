// A table whose header is damaged is refused at open with an error naming
// the damage in Italian, like every message of the engine.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "dbf_fixture.h"

namespace kob::dbf {
namespace {

class DamagedHeaderTest : public testing::DbfTest {
 protected:
  // A sound table of one field, its bytes changed by `damage`.
  std::string damagedTable(const std::string& name, void (*damage)(std::string&)) {
    const std::string path = tmp.file(name + ".dbf");
    EXPECT_TRUE(areas().create(path, {{"NOME", 'C', 10, 0}}));
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    damage(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
};

TEST_F(DamagedHeaderTest, TheDamageIsNamedInItalian) {
  struct Case {
    const char* name;
    void (*damage)(std::string&);
    const char* description;
  };
  const Case cases[] = {
      {"versione", [](std::string& b) { b[0] = '\x07'; }, "Archivio danneggiato: non \xE8 un archivio"},
      {"record", [](std::string& b) { b[10] = static_cast<char>(b[10] + 1); },
       "Archivio danneggiato: lunghezza del record diversa da quella dei campi"},
      {"campi", [](std::string& b) { b[32 + 11] = 'X'; }, "Archivio danneggiato: tipo non valido del campo NOME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = damagedTable(c.name, c.damage);
    Ref<ErrorObject> err = testing::caught([&] { areas().use(path, c.name, false, false); });
    ASSERT_TRUE(err);
    EXPECT_EQ(err->description, c.description);
  }
}

}  // namespace
}  // namespace kob::dbf
