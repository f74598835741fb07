// A form record in the resource layout, decoded and run by the form engine.
#include "engine_fixture.h"
#include "vorlan/forms/engine/form_engine_record.h"

namespace kob::forms::test {
namespace {

std::string str(std::string_view s) {
  std::string out;
  out += static_cast<char>(s.size() & 0xFF);
  out += static_cast<char>(s.size() >> 8);
  out += s;
  return out;
}

// top 2, left 1, size 23x6, no colours, F10 saves; a label and two fields.
std::string recordBytes() {
  std::string b;
  b += '\x02';
  b += '\x01';
  b += str("") + str("2306Chiave") + str("") + str("-9|SaveGets()");
  b += '\x03';
  b += 'S';
  b += '\x00';
  b += '\x01';
  b += str("Documento :");
  for (auto [col, src, valid] : {std::tuple{13, "mTDoc", "_VAR $ 'AVP'"}, std::tuple{16, "mNDoc", ""}}) {
    b += 'G';
    b += '\x00';
    b += static_cast<char>(col);
    b += str(src) + str("") + str("") + str(std::string_view(src) == "mTDoc" ? "!" : "999") + str("") + str(valid) +
         str("") + str("aiuto");
  }
  return b;
}

TEST_F(EngineTest, RunsAFormRecordFromTheResourceLayout) {
  const std::string bytes = recordBytes();
  size_t pos = 0;
  const FormRecord rec = FormRecord::decode(bytes, pos);
  EXPECT_EQ(pos, bytes.size());
  rt.service<FormCatalog>().add(formSpecOf(rec, "ricmov"));
  pub("mTDoc", txt("P"));
  pub("mNDoc", num(0));
  // "x" is refused (message closed with Enter), "v" is accepted, then the
  // number and F10.
  backend->text("x");
  backend->keys({key::kEnter});
  backend->text("v 12");
  backend->key(key::kF10);
  EXPECT_TRUE(evaluate(rt, "DataEntry('ricmov')").asLogical());
  EXPECT_EQ(text("mTDoc"), "V");
  EXPECT_EQ(var("mNDoc").asNumber(), 12);
  EXPECT_EQ(firstWait().textCp1252(2, 2, 11), "Documento :");
  EXPECT_EQ(firstWait().textCp1252(2, 14, 1), "P");
}

}  // namespace
}  // namespace kob::forms::test
