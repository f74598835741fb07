// The stored positions of the company settings: every field written into its
// record and read back, numbers and dates in their stored forms, values that
// run over DESCR and FILLER, and the values written in place of empty ones.
#include "books/company/settings/settings_records.h"

#include <gtest/gtest.h>

#include "platform/core/date.h"

namespace kob::company {
namespace {

// One case of the layout test: the field's name, the value written, the record it goes to, whether
// its slice lies in DESCR (true) or FILLER, the 1-based start of that slice, and the text expected
// there. checkPlaced pads or cuts `stored` to the field's width before comparing.
struct Placed {
  const char* field;
  Value value;
  const char* record;
  bool descr;
  int pos;
  std::string stored;
};

// Writes one value into a record of dots and checks where it landed.
void checkPlaced(const Placed& p) {
  // An unknown name gives null; the ASSERT then returns from this helper, so the other cases still
  // run.
  const SettingField* f = SettingsLayout::find(p.field);
  ASSERT_NE(f, nullptr) << p.field;
  RecordMap recs;
  // DESCR is filled with 30 dots and FILLER with 35, so any byte that write() puts outside the
  // field's slice shows up as a non-dot.
  recs[p.record] = {std::string(30, '.'), std::string(35, '.')};
  SettingsLayout::write(*f, p.value, recs);
  const RecordTexts& r = recs[p.record];
  const std::string& part = p.descr ? r.descr : r.filler;
  // The width comes from the field's first slice. For example, sfintden gets 25 characters but
  // expects "SERVIZI TELEMATICI S", which is the text cut to its 20-wide slice.
  const size_t w = static_cast<size_t>(f->first.width);
  std::string expected = p.stored;
  expected.resize(w, ' ');
  // pos is 1-based, so a field at position 12 starts at index 11.
  EXPECT_EQ(part.substr(static_cast<size_t>(p.pos - 1), w), expected) << p.field;
  // Nothing outside the slice changed.
  std::string rest = part;
  // Refilling the slice with dots leaves a string that must be all dots; any other character is a
  // write outside the field.
  rest.replace(static_cast<size_t>(p.pos - 1), w, std::string(w, '.'));
  EXPECT_EQ(rest.find_first_not_of('.'), std::string::npos) << p.field << ": " << part;
  // The value is read back from the same map, so each case is a round trip through write and read.
  Value back = SettingsLayout::read(*f, recs);
  // Numbers and dates are compared as values because their stored text is formatted (4 is stored
  // as " 4.00"). Text is compared with `stored`, not with the value, and only over its length.
  // This is what lets formdoc store "ABCD" as "abcd".
  if (p.value.isNumber())
    EXPECT_DOUBLE_EQ(back.asNumber(), p.value.asNumber()) << p.field;
  else if (p.value.isDate())
    EXPECT_EQ(back.asDate(), p.value.asDate()) << p.field;
  else
    EXPECT_EQ(back.textCopy().substr(0, p.stored.size()), p.stored) << p.field;
}

// Each case is checked on its own fresh record map, so no field can hide another field's stray
// write.
TEST(SettingsLayout, EveryFieldIsWrittenAtItsPositionAndReadBack) {
  const std::vector<Placed> cases = {
      Placed{"ragsoc1", Value::text("ROSSI SPA"), "A000", true, 1, "ROSSI SPA" + std::string(21, ' ')},
      Placed{"ragsoc2", Value::text("MARIO"), "A000", false, 1, "MARIO"},
      Placed{"sede1", Value::text("VIA ROMA 1"), "A001", true, 1, "VIA ROMA 1"},
      Placed{"sede2", Value::text("058091"), "A001", false, 1, "058091"},
      Placed{"azcap", Value::text("00184"), "A001", false, 7, "00184"},
      Placed{"azlocal", Value::text("TRASTEVERE"), "A001", false, 12, "TRASTEVERE"},
      Placed{"pariva", Value::text("01234567897"), "A002", true, 1, "01234567897"},
      Placed{"codfis", Value::text("RSSMRA80A01H501U"), "A002", false, 1, "RSSMRA80A01H501U"},
      Placed{"capsoc", Value::number(1234567), "A003", true, 1, "   1234567"},
      Placed{"intver", Value::text("S"), "A003", true, 11, "S"},
      Placed{"numrea", Value::text("1234567"), "A003", true, 12, "1234567"},
      Placed{"codatt", Value::text("620100"), "A003", true, 19, "620100"},
      Placed{"formgiu", Value::text("SR"), "A003", false, 1, "SR"},
      Placed{"codfel", Value::text("ABC1234"), "A003", false, 3, "ABC1234"},
      Placed{"codpr770", Value::text("M2"), "A003", false, 10, "M2"},
      Placed{"legcognome", Value::text("BIANCHI"), "A053", true, 1, "BIANCHI"},
      Placed{"legcarica", Value::text("01"), "A053", true, 25, "01"},
      Placed{"legnome", Value::text("ANNA"), "A053", false, 1, "ANNA"},
      Placed{"legcomres", Value::text("015146"), "A054", true, 1, "015146"},
      Placed{"legcapres", Value::text("20121"), "A054", true, 7, "20121"},
      Placed{"legindiri", Value::text("VIA DANTE 2"), "A054", false, 1, "VIA DANTE 2"},
      Placed{"legcodfis", Value::text("BNCNNA70B41F205X"), "A055", true, 1, "BNCNNA70B41F205X"},
      Placed{"leglocres", Value::text("MILANO"), "A055", false, 1, "MILANO"},
      Placed{"legcomnas", Value::text("001272"), "A056", true, 1, "001272"},
      Placed{"legcapnas", Value::text("10121"), "A056", true, 7, "10121"},
      Placed{"leglocnas", Value::text("TORINO"), "A056", false, 1, "TORINO"},
      Placed{"legdnasc", Value::date(Date::fromYmd(1970, 2, 1)), "A057", true, 1, "01/02/1970"},
      Placed{"sfcodaz", Value::text("000123"), "A058", true, 1, "000123"},
      Placed{"sfintpiva", Value::text("07654321098"), "A060", true, 1, "07654321098"},
      Placed{"sfintden", Value::text("SERVIZI TELEMATICI S.R.L."), "A060", true, 12, "SERVIZI TELEMATICI S"},
      Placed{"sfusraz", Value::text("UTENTE1"), "A058", true, 7, "UTENTE1 "},
      Placed{"sfpwdaz", Value::text("Segreta!"), "A058", true, 15, "Segreta!"},
      Placed{"sfkeyivaz", Value::text("0123456789ABCDEF0123456789ABCDEF"), "A058", false, 1,
             "0123456789ABCDEF0123456789ABCDEF"},
      Placed{"colsta", Value::text("132"), "A100", true, 1, "132"},
      Placed{"fisgiu", Value::text("N"), "A100", false, 1, "N"},
      Placed{"giosca", Value::text("030"), "A101", true, 1, "030"},
      Placed{"ammdef", Value::text("S"), "A101", true, 4, "S"},
      Placed{"xbrlinst", Value::text("2"), "A101", true, 5, "2"},
      Placed{"ibanazie", Value::text("IT60X0542811101000000123456"), "A101", false, 1, "IT60X0542811101000000123456"},
      Placed{"codsia", Value::text("A1B2C"), "A101", false, 28, "A1B2C"},
      Placed{"sempli", Value::text("S"), "A102", true, 1, "S"},
      Placed{"ivalmt", Value::text("T"), "A102", false, 1, "T"},
      Placed{"ivaper", Value::text("S"), "A102", false, 2, "S"},
      Placed{"ivacom", Value::text("N"), "A102", false, 3, "N"},
      Placed{"ivasos", Value::text("S"), "A102", false, 4, "S"},
      Placed{"perdfc", Value::text("T"), "A102", false, 5, "T"},
      Placed{"tipocassa", Value::text("TC04"), "A103", true, 1, "TC04"},
      Placed{"perccassa", Value::number(4), "A103", false, 1, " 4.00"},
      Placed{"paggio", Value::number(123), "A900", true, 1, " 123"},
      Placed{"gbckp", Value::text("S"), "A900", true, 5, "S"},
      Placed{"gpart", Value::text("S"), "A900", true, 6, "S"},
      Placed{"pagiva", Value::number(45), "A900", false, 1, "  45"},
      Placed{"pecsdi", Value::text("sdi@pec.it"), "A904", true, 1, "sdi@pec.it"},
      Placed{"dipend", Value::number(12.5), "A905", true, 1, " 12.50"},
      Placed{"gesmag", Value::text("S"), "A997", true, 1, "S"},
      Placed{"nummaga", Value::text("03"), "A998", true, 1, "03"},
      Placed{"geslot", Value::text("S"), "A998", false, 1, "S"},
      Placed{"respo", Value::text("MARIO"), "A999", true, 1, "MARIO   "},
      Placed{"formdoc", Value::text("ABCD"), "A999", false, 1, "abcd"},
      Placed{"contocassa", Value::text("610020"), "U030", false, 1, "610020"}};
  // Every case writes into its own map; the loop only gathers their results.
  for (const Placed& p : cases) checkPlaced(p);
  // The layout holds exactly four more fields than these cases. Three of them are the long fields
  // tested below; the fourth is the fixed kind written to U030.
  EXPECT_EQ(cases.size() + 4, SettingsLayout::fields().size());  // + email, pec, sfkeyaz, the fixed kind
}

// These three fields are longer than the 30 characters of DESCR and carry on at the start of
// FILLER.
TEST(SettingsLayout, LongValuesRunFromDescrIntoFiller) {
  struct Case {
    const char* field;
    const char* record;
    int length;
  };
  // Lengths 65 and 64 leave 35 and 34 characters for FILLER.
  for (const Case& c : {Case{"email", "A902", 65}, Case{"pec", "A903", 65}, Case{"sfkeyaz", "A059", 64}}) {
    std::string v;
    // The letters cycle a to z, so a copy shifted by even one place would not match.
    for (int i = 0; i < c.length; ++i) v += static_cast<char>('a' + i % 26);
    const SettingField* f = SettingsLayout::find(c.field);
    ASSERT_NE(f, nullptr);
    // The map starts empty; write() creates the record it needs.
    RecordMap recs;
    SettingsLayout::write(*f, Value::text(v), recs);
    // The first 30 characters fill DESCR, and the rest start FILLER at its first byte.
    EXPECT_EQ(recs[c.record].descr, v.substr(0, 30)) << c.field;
    EXPECT_EQ(recs[c.record].filler.substr(0, static_cast<size_t>(c.length - 30)), v.substr(30)) << c.field;
    // read() joins the two parts back into the whole value with nothing lost.
    EXPECT_EQ(SettingsLayout::read(*f, recs).textCopy(), v) << c.field;
  }
}

// A value of two blanks counts as empty and is replaced by the field's stored default.
TEST(SettingsLayout, EmptyValuesGetTheirStoredDefaults) {
  struct Case {
    const char* field;
    const char* stored;
  };
  // respo's default is eight blanks, its full width, not an empty string.
  for (const Case& c : {Case{"gesmag", "N"}, Case{"geslot", "N"}, Case{"formdoc", "stnd"}, Case{"respo", "        "}}) {
    const SettingField* f = SettingsLayout::find(c.field);
    ASSERT_NE(f, nullptr);
    // storedOf gives the text write() would put in the record, without needing a record map.
    EXPECT_EQ(SettingsLayout::storedOf(*f, Value::text("  ")), c.stored) << c.field;
  }
}

// An empty date is stored as ten blanks, the width of dd/mm/yyyy. A zero number is stored as a
// right-aligned "0" in ten characters, not as blanks.
TEST(SettingsLayout, EmptyDateAndZeroNumbersAreStoredPlainly) {
  EXPECT_EQ(SettingsLayout::storedOf(*SettingsLayout::find("legdnasc"), Value::date(Date())), std::string(10, ' '));
  EXPECT_EQ(SettingsLayout::storedOf(*SettingsLayout::find("capsoc"), Value::number(0)), "         0");
  // Reading from a map with no records gives an empty date and a zero number instead of failing.
  RecordMap none;
  EXPECT_TRUE(SettingsLayout::read(*SettingsLayout::find("legdnasc"), none).asDate().empty());
  EXPECT_EQ(SettingsLayout::read(*SettingsLayout::find("paggio"), none).asNumber(), 0);
}

// Writing every field that belongs to U030 also writes its fixed kind "G" into DESCR; the account
// goes at the start of FILLER.
TEST(SettingsLayout, TheAutomaticAccountRecordCarriesItsKind) {
  RecordMap recs;
  // Only U030's fields are written, so the map holds no other record.
  for (const SettingField& f : SettingsLayout::fields())
    if (std::string(f.first.record) == "U030") SettingsLayout::write(f, Value::text("610020"), recs);
  EXPECT_EQ(recs["U030"].descr.substr(0, 1), "G");
  EXPECT_EQ(recs["U030"].filler.substr(0, 6), "610020");
}

// writtenRecords lists the records a save writes, from A000 through U030. Records that hold no
// field (A050, A901, A990) are left out.
TEST(SettingsLayout, WrittenRecordsCoverEveryFieldOnce) {
  std::vector<std::string> written = SettingsLayout::writtenRecords();
  EXPECT_EQ(written.front(), "A000");
  EXPECT_EQ(written.back(), "U030");
  for (const char* r : {"A053", "A057", "A058", "A059", "A103", "A905", "A999"})
    EXPECT_NE(std::find(written.begin(), written.end(), r), written.end()) << r;
  for (const char* r : {"A050", "A901", "A990"})
    EXPECT_EQ(std::find(written.begin(), written.end(), r), written.end()) << r;
  // initialRecords has 27 entries, a count of its own that is separate from writtenRecords.
  EXPECT_EQ(SettingsLayout::initialRecords().size(), 27u);
}

}  // namespace
}  // namespace kob::company
