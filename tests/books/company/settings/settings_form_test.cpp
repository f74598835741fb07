// PRG512 on the headless screen: records created on open, defaults written
// on save, every value kept at its position through a save, the warehouse
// and open-items rules, the split e-mail, the secrets of the SDI channel,
// the rights, the key F7, and the description of the legal form that the
// natural-person field sets.
#include <gtest/gtest.h>

#include "books/company/settings/settings_checks.h"
#include "books/company/settings/settings_fields.h"
#include "platform/core/text.h"
#include "settings_fixture.h"

namespace kob::company::test {
namespace {

using namespace kob::key;

// Password typed in the channel sub-form: 13 characters, shorter than its 16-character slot, so
// the stored value is it padded right to 16.
constexpr const char* kSecretPassword = "Pw!Segreta-42";
// Key of 64 hexadecimal characters, the length the key check demands; it is stored as its first 30
// characters in A059 DESCR and the other 34 in A059 FILLER.
const std::string kSecretKey = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";
// IV of 32 characters, filling A058 FILLER from position 1.
const std::string kSecretIv = "FEDCBA9876543210fedcba9876543210";

// Fixture for PRG512 on the headless screen, adding helpers that preset records, fill tables and
// search what was shown.
class SettingsFormTest : public SettingsTest {
 protected:
  // The two required values, so that F10 can save.
  void presetRequired() {
    putRecord("A000", "ROSSI SPA", "");
    putRecord("A001", "VIA ROMA 1", "");
  }
  // Opens the table through NETAPRFILE, appends one record, puts each field by name, optionally
  // marks it deleted, then commits, unlocks and closes every area. The program under test
  // therefore opens the table itself, and the checks that no area is left open start from none.
  void addTableRow(const char* table, std::vector<std::pair<const char*, std::string>> fields, bool deleted = false) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt(table)}));
    dbf::WorkArea* a = areas().find(table);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->append(false));
    // fieldPos is 1-based while put takes a 0-based index, hence the minus one.
    for (const auto& [name, value] : fields) a->put(a->fieldPos(name) - 1, txt(value));
    if (deleted) a->setDeleted(true);
    a->commit();
    a->unlock(0);
    areas().closeAll();
  }
  bool saw(const std::string& utf8) const { return sawText(utf8); }
};

// Esc on a company with no settings: the program returns false yet leaves the blank records
// behind.
TEST_F(SettingsFormTest, OpeningACompanyWithoutSettingsCreatesTheRecordsBlank) {
  ASSERT_EQ(countKind('A'), 0);
  ASSERT_TRUE(runWithKeys("PRG512", {kEsc}));
  EXPECT_FALSE(result.asLogical());
  // 27 records of kind A exist after the first opening; each layout record listed by
  // initialRecords must be among them, with DESCR and FILLER blank.
  EXPECT_EQ(countKind('A'), 27);
  for (const std::string& code : SettingsLayout::initialRecords()) {
    auto r = record(code);
    ASSERT_TRUE(r.has_value()) << code;
    EXPECT_EQ(trimmed(r->descr + r->filler), "") << code;
  }
  EXPECT_FALSE(record("U030").has_value());  // nothing saved after Esc
  EXPECT_TRUE(saw("Ragione sociale (Cognome):"));
  // The program closes every area it opened, even when left with Esc.
  EXPECT_TRUE(areas().openAreas().empty());
}

// "ROSSI SPA" goes into the first field and four Enters pass ragsoc1, ragsoc2, sede2 and azcap, so
// "VIA ROMA 1" lands in sede1 before F10 saves.
TEST_F(SettingsFormTest, SavingANewCompanyWritesTheDefaults) {
  ASSERT_TRUE(
      runWithKeys("PRG512", join({typed("ROSSI SPA"), {kEnter, kEnter, kEnter, kEnter}, typed("VIA ROMA 1"), {kF10}})));
  EXPECT_TRUE(result.asLogical());
  // One expected slice: record, DESCR (true) or FILLER (false), 1-based position, and text whose
  // length is the length compared.
  struct Expect {
    const char* record;
    bool descr;
    int pos;
    const char* text;
  };
  // A000 is checked over 10 characters to see the trailing padding; A998 DESCR "  " shows the
  // number of warehouses stays blank by default, while A900 DESCR starts with "   0NN".
  for (const Expect& e :
       {Expect{"A997", true, 1, "N"}, Expect{"A998", false, 1, "N"}, Expect{"A999", false, 1, "stnd"},
        Expect{"A000", true, 1, "ROSSI SPA "}, Expect{"A001", true, 1, "VIA ROMA 1"}, Expect{"A003", false, 10, "A"},
        Expect{"A100", false, 1, "N"}, Expect{"A102", true, 1, "G"}, Expect{"A102", false, 1, "MNNNS"},
        Expect{"A900", true, 1, "   0NN"}, Expect{"U030", true, 1, "G"}, Expect{"A998", true, 1, "  "}})
    EXPECT_EQ(at(e.record, e.descr, e.pos, static_cast<int>(std::string(e.text).size())), e.text)
        << e.record << (e.descr ? " DESCR " : " FILLER ") << e.pos;
  // With A997 saved as "N", the MAGA variable is false after the save.
  EXPECT_FALSE(rt.service<Variables>().find("MAGA")->asLogical());
  EXPECT_TRUE(areas().openAreas().empty());
}

// Municipality 058091 and account 610020 are added so that the codes in A001 FILLER and U030
// FILLER decode and pass their checks when F10 saves.
TEST_F(SettingsFormTest, EveryValueIsReadBackAtItsPositionAfterASave) {
  addTableRow("com", {{"CODICE", "058091"}, {"COMUNE", "ROMA"}, {"PROVINCIA", "RM"}, {"CATASTO", "H501"}});
  addTableRow("pdc", {{"CODICE", "610020"}, {"DENOMI", "CONTRIBUTI CASSA"}});
  struct Row {
    const char* record;
    std::string descr, filler;
  };
  // A058 DESCR holds a 6-character code, an 8-character user ("UTENTE1 ") from position 7, then
  // the password from position 15; A059 holds the key split at 30.
  const std::vector<Row> rows = {
      {"A000", "ROSSI SPA", "MARIO"},
      {"A001", "VIA ROMA 1", "05809100184TRASTEVERE"},
      {"A002", "00000000000", "00000000000"},
      {"A003", "   1000000S1234567620100", "SRABC1234B"},
      {"A053", "BIANCHI                 03", "ANNA"},
      {"A054", "05809100100", "VIA DANTE 2"},
      {"A055", "", "MILANO"},
      {"A056", "05809100100", "ROMA"},
      {"A057", "01/02/1970", ""},
      {"A058", std::string("000123UTENTE1 ") + kSecretPassword, kSecretIv},
      {"A059", kSecretKey.substr(0, 30), kSecretKey.substr(30)},
      {"A100", "132", "N"},
      {"A101", "030S2", "DE89370400440532013000     A1B2C"},
      {"A102", "S", "TSNNT"},
      {"A103", "TC04", " 4.00"},
      {"A900", "  12SS", "  34"},
      {"A902", "info@rossi.it", ""},
      {"A904", "sdi@pec.rossi.it", ""},
      {"A905", " 12.50", ""},
      {"A997", "S", ""},
      {"A998", "03", "S"},
      {"A999", "MARIO", "abcd"},
      {"U030", "G", "610020"},
  };
  for (const Row& r : rows) putRecord(r.record, r.descr, r.filler);
  // F10 at once saves the preset values unchanged, so whatever is read back is what the form
  // loaded and wrote.
  ASSERT_TRUE(runWithKeys("PRG512", {kF10}));
  EXPECT_TRUE(result.asLogical());
  for (const Row& r : rows) {
    auto back = record(r.record);
    ASSERT_TRUE(back.has_value()) << r.record;
    // Compared trimmed, because saving pads each part to its width.
    EXPECT_EQ(trimmed(back->descr), trimmed(r.descr)) << r.record;
    EXPECT_EQ(trimmed(back->filler), trimmed(r.filler)) << r.record;
  }
  // Binds a field name in SettingsLayout to its first segment (record, part, position) and to the
  // text expected there after the save.
  struct ByPosition {
    const char* field;
    const char* record;
    bool descr;
    int pos;
    const char* value;
  };
  // Example: A003 DESCR is "   1000000S1234567620100"; capsoc takes positions 1 to 10 ("
  // 1000000"), position 11 holds "S", and numrea starts at 12 ("1234567"). In A003 FILLER
  // "SRABC1234B", position 10 is "B" for codpr770.
  for (const ByPosition& b :
       {ByPosition{"capsoc", "A003", true, 1, "   1000000"}, ByPosition{"numrea", "A003", true, 12, "1234567"},
        ByPosition{"codpr770", "A003", false, 10, "B"}, ByPosition{"legcarica", "A053", true, 25, "03"},
        ByPosition{"legdnasc", "A057", true, 1, "01/02/1970"}, ByPosition{"sfusraz", "A058", true, 7, "UTENTE1 "},
        ByPosition{"codsia", "A101", false, 28, "A1B2C"}, ByPosition{"perdfc", "A102", false, 5, "T"},
        ByPosition{"perccassa", "A103", false, 1, " 4.00"}, ByPosition{"pagiva", "A900", false, 1, "  34"},
        ByPosition{"dipend", "A905", true, 1, " 12.50"}, ByPosition{"formdoc", "A999", false, 1, "abcd"}}) {
    const SettingField* f = SettingsLayout::find(b.field);
    ASSERT_NE(f, nullptr) << b.field;
    EXPECT_EQ(std::string(f->first.record), b.record) << b.field;
    EXPECT_EQ(f->first.part == SettingPart::Descr, b.descr) << b.field;
    EXPECT_EQ(f->first.pos, b.pos) << b.field;
    EXPECT_EQ(at(b.record, b.descr, b.pos, static_cast<int>(std::string(b.value).size())), b.value) << b.field;
  }
  // The municipality decode shows name, province and cadastral code together.
  EXPECT_TRUE(saw("ROMA (RM) H501"));
  // A997 "S" sets MAGA true once the save is done.
  EXPECT_TRUE(rt.service<Variables>().find("MAGA")->asLogical());
  // The secrets are loaded and written back, yet none of them may appear on any screen.
  for (const std::string& secret : {std::string(kSecretPassword), kSecretKey, kSecretIv})
    EXPECT_FALSE(saw(secret)) << "a secret was on screen";
}

// 1 + 52 + 12 = 65 characters, longer than one record part, so the address is split over DESCR and
// FILLER.
TEST_F(SettingsFormTest, ASixtyFiveCharacterEmailIsSplitAndReadBackWhole) {
  presetRequired();
  std::string email = "m" + std::string(52, 'a') + "@example.com";
  ASSERT_EQ(email.size(), 65u);
  // ragsoc1, ragsoc2, sede2, azcap, sede1, azlocal, then the e-mail.
  ASSERT_TRUE(runWithKeys("PRG512", join({{kEnter, kEnter, kEnter, kEnter, kEnter, kEnter}, typed(email), {kF10}})));
  auto r = record("A902");
  ASSERT_TRUE(r.has_value());
  // First 30 characters in DESCR, the remaining 35 in FILLER.
  EXPECT_EQ(r->descr, email.substr(0, 30));
  EXPECT_EQ(r->filler, email.substr(30));
  RecordMap recs{{"A902", *r}};
  // SettingsLayout::read joins both parts of A902 into the full address.
  EXPECT_EQ(SettingsLayout::read(*SettingsLayout::find("email"), recs).textCopy(), email);
}

// User 999 with every right sees the warehouse field; A997 "S", three warehouses and lots "S" are
// preset so that clearing the field must reset all of them.
TEST_F(SettingsFormTest, ClearingTheWarehouseClearsWarehousesAndLots) {
  addUser("999", 0xFFFF);
  asUser("999");
  presetRequired();
  putRecord("A997", "S", "");
  putRecord("A998", "03", "S");
  // Up from the first field: gbckp, colsta, giosca, dipend, formdoc, geslot,
  // nummaga, gesmag; a blank ends the one-character field.
  ASSERT_TRUE(runWithKeys("PRG512", {kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, ' ', kF10}));
  EXPECT_TRUE(result.asLogical());
  // A blank typed in the warehouse field is saved as "N", the warehouse count becomes blank, and
  // lots become "N".
  EXPECT_EQ(at("A997", true, 1, 1), "N");
  EXPECT_EQ(at("A998", true, 1, 2), "  ");
  EXPECT_EQ(at("A998", false, 1, 1), "N");
  // MAGA follows the saved "N".
  EXPECT_FALSE(rt.service<Variables>().find("MAGA")->asLogical());
}

// For the default user gesmag is skipped, so seven Ups reach the number of warehouses; "5" is
// saved as "05".
TEST_F(SettingsFormTest, TheNumberOfWarehousesGetsItsLeadingZero) {
  presetRequired();
  putRecord("A997", "S", "");
  putRecord("A998", "03", "S");
  // Up from the first field: gbckp, colsta, giosca, dipend, formdoc, geslot, nummaga.
  ASSERT_TRUE(runWithKeys("PRG512", {kUp, kUp, kUp, kUp, kUp, kUp, kUp, '5', kEnter, kF10}));
  EXPECT_EQ(at("A998", true, 1, 2), "05");
  EXPECT_EQ(at("A998", false, 1, 1), "S");
  EXPECT_TRUE(rt.service<Variables>().find("MAGA")->asLogical());
}

// Preset fund type TC04 with 4.00% and account 610020, which exists in pdc so the account decodes.
TEST_F(SettingsFormTest, ClearingThePensionFundClearsItsPercentageAndAccount) {
  presetRequired();
  addTableRow("pdc", {{"CODICE", "610020"}, {"DENOMI", "CONTRIBUTI CASSA"}});
  putRecord("A103", "TC04", " 4.00");
  putRecord("U030", "G", "610020");
  // Up from the first field: gbckp, colsta, giosca, dipend, perdfc, xbrlinst,
  // contocassa, perccassa, tipocassa; four blanks fill the fund type.
  ASSERT_TRUE(runWithKeys("PRG512", join({std::vector<int>(9, kUp), typed("    "), {kF10}})));
  EXPECT_TRUE(result.asLogical());
  // A blank fund type clears the percentage to " 0.00" and the six-character account in U030
  // FILLER, while U030 DESCR keeps "G".
  EXPECT_EQ(at("A103", true, 1, 4), "    ");
  EXPECT_EQ(at("A103", false, 1, 5), " 0.00");
  EXPECT_EQ(at("U030", true, 1, 1), "G");
  EXPECT_EQ(at("U030", false, 1, 6), "      ");
}

// The same eight Ups that reach gesmag for user 999 land on another field here, so A997 keeps its
// "S".
TEST_F(SettingsFormTest, TheWarehouseFieldIsOnlyForUser999) {
  presetRequired();
  putRecord("A997", "S", "");
  // For the supervisor gesmag is skipped: the same keys land elsewhere.
  ASSERT_TRUE(runWithKeys("PRG512", {kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kF10}));
  EXPECT_EQ(at("A997", true, 1, 1), "S");
}

// One open-items case: preset gpart and ivasos, Ups to the field typed, the character typed, the
// message expected, and both values after the save.
struct OpenItemsCase {
  const char* gpart;
  const char* ivasos;
  int ups;  // Up from the first field to the field typed
  char typedValue;
  const char* message;
  const char* gpartAfter;
  const char* ivasosAfter;
};

class OpenItemsTest : public SettingsFormTest, public ::testing::WithParamInterface<OpenItemsCase> {};

// The first case types "S" in ivasos with gpart "N" and expects gpart forced to "S"; the second
// types "N" in gpart with ivasos "S" and expects gpart to stay "S". Both show their message.
TEST_P(OpenItemsTest, VatOnCashBasisForcesOpenItems) {
  const OpenItemsCase& c = GetParam();
  presetRequired();
  // gpart is the sixth character of A900 DESCR, after "   0N".
  putRecord("A900", std::string("   0N") + c.gpart, "   0");
  // ivasos is the fourth character of A102 FILLER, after "MNN".
  putRecord("A102", "G", std::string("MNN") + c.ivasos + "S");
  std::vector<int> keys(static_cast<size_t>(c.ups), kUp);
  keys.push_back(c.typedValue);
  keys.push_back(kEnter);  // closes the message
  keys.push_back(kF10);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(saw(c.message)) << c.message;
  EXPECT_EQ(at("A900", true, 6, 1), c.gpartAfter);
  EXPECT_EQ(at("A102", false, 4, 1), c.ivasosAfter);
}

// Up from the first field: gbckp, colsta, giosca, dipend, perdfc, xbrlinst,
// tipocassa, ivasos (8), gpart (9).
INSTANTIATE_TEST_SUITE_P(
    Settings, OpenItemsTest,
    ::testing::Values(OpenItemsCase{"N", "N", 8, 'S', "Verrà imposta la gestione obbligatoria delle partite aperte",
                                    "S", "S"},
                      OpenItemsCase{"S", "S", 9, 'N', "che aderisce alla sospensione IVA", "S", "S"}));

// User 005 with no rights: refusal message, no record of kind A created, and the form never drawn.
TEST_F(SettingsFormTest, AUserWithoutRightSixIsRefusedAndNothingIsWritten) {
  addUser("005", 0);
  asUser("005");
  ASSERT_TRUE(runWithKeys("PRG512", {kEnter}));
  EXPECT_FALSE(result.asLogical());
  EXPECT_TRUE(saw("Funzione non prevista per l'utente attivo"));
  EXPECT_EQ(countKind('A'), 0);
  EXPECT_FALSE(saw("Ragione sociale (Cognome):"));
}

struct ChannelCase {
  const char* user;
  uint16_t rights;
  bool offered;
};

class ChannelKeyTest : public SettingsFormTest, public ::testing::WithParamInterface<ChannelCase> {};

// User 000 is used as it stands, without addUser. User 005 has only the bit 1u << (16 - 6) and
// must not be offered F7; the label "Chiave IV" appears only when the sub-form opens.
TEST_P(ChannelKeyTest, F7OnlyForTheSupervisorAndTheAdministrator) {
  const ChannelCase& c = GetParam();
  presetRequired();
  if (std::string(c.user) != "000") addUser(c.user, c.rights);
  asUser(c.user);
  std::vector<int> keys = {kF7};
  // The sub-form needs its own Esc before the one that leaves the main form.
  if (c.offered) keys.push_back(kEsc);  // leaves the sub-form
  keys.push_back(kEsc);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_EQ(saw("Chiave IV"), c.offered) << c.user;
}

INSTANTIATE_TEST_SUITE_P(Settings, ChannelKeyTest,
                         ::testing::Values(ChannelCase{"000", 0, true}, ChannelCase{"999", 0xFFFF, true},
                                           ChannelCase{"005", 1u << (16 - 6), false}));

// Code and key fill their fields exactly; user and password are shorter and are closed with Enter.
// The first F10 saves the sub-form, the second the main form.
TEST_F(SettingsFormTest, ChannelSecretsAreTypedHiddenAndStoredInTheirPlaces) {
  presetRequired();
  std::vector<int> keys = {kF7};
  for (auto part : {typed("000777"),
                    typed("UTENTE7"),
                    {kEnter},
                    typed(kSecretPassword),
                    {kEnter},
                    typed(kSecretKey),
                    typed(kSecretIv),
                    typed("SERVIZI TELEMATICI S.R.L."),
                    {kEnter},
                    typed("07654321098"),
                    {kF10},
                    {kF10}})
    keys.insert(keys.end(), part.begin(), part.end());
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(result.asLogical());
  // The 6-character code followed by the user padded to 8.
  EXPECT_EQ(at("A058", true, 1, 14), "000777UTENTE7 ");
  EXPECT_EQ(at("A058", true, 15, 16), padRight(kSecretPassword, 16));
  EXPECT_EQ(at("A058", false, 1, 32), kSecretIv);
  // The key rejoined from its 30 characters in DESCR and 34 in FILLER.
  EXPECT_EQ(at("A059", true, 1, 30) + at("A059", false, 1, 34), kSecretKey);
  EXPECT_EQ(at("A060", true, 1, 11), "07654321098");
  // The 25-character name is split: 19 characters in A060 DESCR from position 12, and 6 in FILLER.
  EXPECT_EQ(at("A060", true, 12, 19) + at("A060", false, 1, 6), "SERVIZI TELEMATICI S.R.L.");
  for (const std::string& secret : {std::string(kSecretPassword), kSecretKey, kSecretIv})
    EXPECT_FALSE(saw(secret)) << "a secret was on screen";
  // Even the key's first 16 characters must not be shown, so a partial echo also fails.
  EXPECT_FALSE(saw(kSecretKey.substr(0, 16)));
}

// A 3-character key is refused with its message; Enter closes the message, and Esc twice leaves
// without saving, so A058 stays blank.
TEST_F(SettingsFormTest, AKeyOfTheWrongLengthIsRefusedWithItsMessage) {
  presetRequired();
  std::vector<int> keys = {kF7};
  for (auto part : {typed("000777"),
                    typed("UTENTE7"),
                    {kEnter},
                    typed("pw"),
                    {kEnter},
                    typed("ABC"),
                    {kEnter},
                    {kEnter},
                    {kEsc},
                    {kEsc}})
    keys.insert(keys.end(), part.begin(), part.end());
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(saw("La chiave deve essere di 64 cifre esadecimali"));
  EXPECT_EQ(at("A058", true, 1, 6), "      ");
}

struct IbanCase {
  const char* existingCode;  // "" none
  const char* existingIban;
  int accountsAfter;
};

class IbanDefaultTest : public SettingsFormTest, public ::testing::WithParamInterface<IbanCase> {};

// The four cases expect: no account gives one account, N001, holding the IBAN; an existing N001
// with another IBAN stays the only account; N004 with the same IBAN stays alone; N004 with another
// IBAN gives two accounts.
TEST_P(IbanDefaultTest, AValidItalianIbanBecomesTheFirstBankAccount) {
  const IbanCase& c = GetParam();
  const std::string iban = "IT60X0542811101000000123456";
  presetRequired();
  // An existing bank account is a record of kind N, its code after the letter and its IBAN in
  // DESCR.
  if (*c.existingCode) putRecord(std::string("N") + c.existingCode, c.existingIban, "");
  // Fourteen Enters from the first field reach the IBAN (formgiu included).
  std::vector<int> keys(14, kEnter);
  for (int k : typed(iban)) keys.push_back(k);
  keys.push_back(kF10);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  // The 27-character IBAN starts A101 FILLER.
  EXPECT_EQ(at("A101", false, 1, 27), iban);
  EXPECT_EQ(countKind('N'), c.accountsAfter);
  if (!*c.existingCode) {
    EXPECT_EQ(at("N001", true, 1, 27), iban);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, IbanDefaultTest,
                         ::testing::Values(IbanCase{"", "", 1}, IbanCase{"001", "IT02L1234512345123456789012", 1},
                                           IbanCase{"004", "IT60X0542811101000000123456", 1},
                                           IbanCase{"004", "IT02L1234512345123456789012", 2}));

// Preset legal form SR, then "S" in the natural-person field. The first snapshot must show SR with
// its description, and the last must show PF and "Persona fisica" before Esc.
TEST_F(SettingsFormTest, ANaturalPersonShowsItsLegalFormAtOnce) {
  presetRequired();
  putRecord("A003", "", "SR");
  // ragsoc1, ragsoc2, sede2, azcap, sede1, azlocal, email, pec; then "S"
  // fills the natural-person field, whose check sets the legal form to PF.
  ASSERT_TRUE(runWithKeys("PRG512", join({std::vector<int>(8, kEnter), {'S', kEsc}})));
  // Snapshots are the screens captured during the run, so the first one is the form as loaded.
  const auto& shots = backend->snapshots;
  ASSERT_GE(shots.size(), 2u);
  // The legal form's field at row 11, column 24; its description after it.
  EXPECT_EQ(shots.front().textCp1252(11, 24, 2), "SR");
  EXPECT_NE(shots.front().textCp1252(11, 27, 48).find("responsabilit"), std::string::npos);
  const Screen& after = shots.back();  // waiting in the next field
  EXPECT_EQ(after.textCp1252(11, 24, 2), "PF");
  EXPECT_EQ(after.textCp1252(11, 27, 48), padRight("Persona fisica", 48)) << after.dumpText();
}

struct FlagCase {
  const char* a997;  // nullptr: no record
  bool flag;
};

class WarehouseFlagTest : public SettingsFormTest, public ::testing::WithParamInterface<FlagCase> {};

// SETTAFLAGMAGA is true only for A997 "S"; "N", blank or no record gives false, and no area is
// left open.
TEST_P(WarehouseFlagTest, SettaFlagMagaReadsA997) {
  if (GetParam().a997) putRecord("A997", GetParam().a997, "");
  Value v = call("SETTAFLAGMAGA");
  EXPECT_EQ(v.asLogical(), GetParam().flag);
  EXPECT_TRUE(areas().openAreas().empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, WarehouseFlagTest,
                         ::testing::Values(FlagCase{"S", true}, FlagCase{"N", false}, FlagCase{" ", false},
                                           FlagCase{nullptr, false}));

}  // namespace
}  // namespace kob::company::test

namespace kob::company::test {
namespace {

// A directory in place of tab001.dbf makes the table impossible to open. InputExhausted would mean
// the function asked for keys, so its screen is dumped; it must instead return a logical false
// without waiting.
TEST_F(SettingsFormTest, SettaFlagMagaIsFalseWhenTheCodeTableCannotBeOpened) {
  std::filesystem::create_directories(file("tab001.dbf"));  // not a table
  Value v;
  try {
    v = call("SETTAFLAGMAGA");
  } catch (const InputExhausted& e) {
    FAIL() << e.screenDump();
  }
  EXPECT_TRUE(v.isLogical());
  EXPECT_FALSE(v.asLogical());
  EXPECT_TRUE(areas().openAreas().empty());
  EXPECT_EQ(waits(), 0);  // nothing asked
}

}  // namespace
}  // namespace kob::company::test
