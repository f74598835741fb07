// Parties and articles: the birth data of a fiscal code, the postal code a
// municipality gives, the account fields by kind, the sub-account by the
// account's flag, the deletion rule, and a customer entered through its
// screens with the VAT-number checks on F10.
#include <gtest/gtest.h>

#include "books/masterdata/account_fields.h"
#include "books/masterdata/fiscal_code_data.h"
#include "books/masterdata/party_municipality.h"
#include "books/masterdata/party_save.h"
#include "books/masterdata/party_screens.h"
#include "masterdata_fixture.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_form.h"
#include "vorlan/util/identifiers.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

// A fiscal code: the first 15 characters and their check letter.
std::string withCheck(const std::string& first15) { return first15 + util::fiscalCodeCheckChar(first15); }

// A valid VAT number beginning with the 10 digits.
std::string vatNumber(const std::string& first10) {
  // Each final digit is tried in turn and the first that makes the number valid is returned; the
  // result is empty when none does.
  for (char c = '0'; c <= '9'; ++c)
    if (util::isValidVatNumber(first10 + c)) return first10 + c;
  return {};
}

class PartiesTest : public MasterDataTest {
 protected:
  // Three municipalities (Milano with its postal code, Segrate, France with country FR and no
  // postal code), two branches of the chart down to sub-accounts, the two U records pointing
  // customers to 140001 and suppliers to 400001, payment term 001 and analytic code 007.
  PartiesTest() {
    addRecord("com", {{"CODICE", "015146"}, {"COMUNE", "MILANO"}, {"PROVINCIA", "MI"}, {"CATASTO", "F205"},
                      {"CAP", "20100"}, {"CODNAZ", "IT"}});
    addRecord("com", {{"CODICE", "015147"}, {"COMUNE", "SEGRATE"}, {"PROVINCIA", "MI"}, {"CATASTO", "Z999"},
                      {"CAP", "20090"}, {"CODNAZ", "IT"}});
    addRecord("com", {{"CODICE", "999215"}, {"COMUNE", "FRANCIA"}, {"PROVINCIA", "EE"}, {"CATASTO", "Z110"},
                      {"CODNAZ", "FR"}});
    addAccount("14    ", "CREDITI");
    addAccount("1401  ", "CLIENTI");
    addAccount("140001", "CLIENTI ITALIA", "1", "AC");
    addAccount("40    ", "DEBITI");
    addAccount("4001  ", "FORNITORI");
    addAccount("400001", "FORNITORI ITALIA", "4", "PD");
    addCode("U", "013", "Clienti", "140001");
    addCode("U", "011", "Fornitori", "400001");
    addCode("P", "001", "RIMESSA DIRETTA", "");
    addCode("L", "007", "CENTRO SETTE", "");
  }
  void addParty(const std::string& kind, const std::string& code, const std::string& name,
                const std::string& vat = "", const std::string& flag = "N") {
    // Defaults: flag N, Italy, a company ("G"), account 140001 and payment term 001.
    addRecord("ana", {{"TIPO", kind}, {"CODICE", code}, {"RAGSOC", name}, {"PARIVA", vat}, {"SCONTO", flag},
                      {"NAZION", "IT"}, {"PERSON", "G"}, {"AGGANC", "140001"}, {"TIPPAG", "001"}});
  }
  std::map<std::string, std::string> party(const std::string& key) { return record("ana", key); }
  // A party entered through "codana" and "vidana": name, municipality by
  // name, VAT number; F10.
  static std::vector<int> newParty(const std::string& code, const std::string& name, const std::string& vat) {
    // The municipality is looked up by the typed name; the nine Enters pass the fields between it
    // and the VAT number.
    return join({typed(code), {kEnter}, typed(name), {kEnter, kEnter}, typed("MILANO"),
                 {kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter}, typed(vat), {kEnter, kF10}});
  }
};

struct BirthCase {
  const char* first15;
  const char* sex;
  const char* birth;  // yyyymmdd, "" for none
  const char* town;
};

TEST_F(PartiesTest, BirthDataComeFromTheFiscalCode) {
  // The current year's last two digits decide the century of a two-digit birth year.
  const int yy = Date::today().year() % 100;
  const BirthCase cases[] = {
      {"RSSMRA85C55F205", "F", "19850315", "MILANO"},  // a woman: day + 40
      {"RSSMRA80A01F205", "M", "19800101", "MILANO"},
      {"RSSMRA05B10F205", "M", "20050210", "MILANO"},  // not above this year: 2000s
      {"RSSMRA85C55H501", "F", "19850315", kBirthPlaceNotFound},
      {"RSSMRAURCRRFNLR", "F", "19850315", "MILANO"},  // homonymy letters in every numeric place
      {"RSSMRA85Z55F205", "F", "", "MILANO"},          // no such month
  };
  for (const BirthCase& c : cases) {
    // withCheck appends the computed check letter so that every code reaches the decoder valid.
    const Value v = call("GETDATIFROMCF", {txt(withCheck(c.first15))});
    ASSERT_TRUE(v.isArray()) << c.first15;
    // Item 0 is the sex, item 1 the birth date, item 2 an array whose first element is the town.
    const auto& items = v.asArray()->items;
    EXPECT_EQ(items[0].textCopy(), c.sex) << c.first15;
    EXPECT_EQ(trimmed(items[1].asDate().dtos()), c.birth) << c.first15;
    EXPECT_EQ(items[2].asArray()->items[0].textCopy(), c.town) << c.first15;
  }
  // Above this year's two digits: the 1900s.
  const std::string year = std::to_string(yy + 1 < 100 ? yy + 1 : 99);
  // A one-digit year gets a leading zero so the month letter stays at position 9.
  const FiscalCodeData d = decodeFiscalCode("RSSMRA" + std::string(year.size() < 2 ? "0" : "") + year + "A01F205X",
                                            Date::today().year());
  EXPECT_EQ(d.birth.year(), 1900 + std::stoi(year));
  const Value unknown = call("GETDATIFROMCF", {txt(withCheck("RSSMRA85C55H501"))});
  // For an unknown place the province and postal code come back as "**" and "*****".
  EXPECT_EQ(unknown.asArray()->items[2].asArray()->items[1].textCopy(), "**");
  EXPECT_EQ(unknown.asArray()->items[2].asArray()->items[2].textCopy(), "*****");
}

TEST_F(PartiesTest, AMunicipalityKeepsATypedPostalCodeOfTheSameArea) {
  const Municipality milano{"015146", "MILANO", "MI", "20100", "IT"};
  const Municipality france{"999215", "FRANCIA", "EE", "     ", "FR"};
  const struct {
    const Municipality* m;
    const char* typed;
    const char* kept;
  } cases[] = {{&milano, "20121", "20121"}, {&milano, "10100", "20100"}, {&milano, "     ", "20100"},
               {&france, "75001", "     "}};
  for (const auto& c : cases) EXPECT_EQ(postcodeFor(*c.m, c.typed), c.kept) << c.typed;
  const std::optional<Municipality> found = findMunicipality(rt, "999215");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->country, "FR");
  EXPECT_EQ(found->postcode, "     ");
  // A code not in the table gives no municipality.
  EXPECT_FALSE(findMunicipality(rt, "123456"));
}

// One row of the account check: the kind, the text typed, whether a value is required, and the
// expected result and `_VAR` after.
struct AccountCase {
  const char* kind;
  const char* typed;
  bool required;
  bool valid;
  const char* made;
};

TEST_F(PartiesTest, AnAccountFieldChecksItsCodeByKind) {
  addParty("C", "000012", "ROSSI SPA");
  addParty("F", "000007", "BIANCHI SRL");
  addRecord("art", {{"CODICE", "000005"}, {"DENOMI", "VITE"}});
  const AccountCase cases[] = {
      {"C", "12", true, true, "000012"},     {"C", "ROSSI", true, true, "000012"},
      {"C", "99", true, false, "000099"},    {"F", "12", true, false, "000012"},
      {"F", "7", true, true, "000007"},      {"C", "", true, false, ""},
      {"C", "", false, true, ""},            {"D", "", true, true, ""},
      {"G", "140001", true, true, "140001"}, {"G", "1401", true, false, "1401"},
      {"G", "999999", true, false, "999999"}, {"M", "5", true, true, "000005"},
      {"M", "6", true, false, "000006"},     {"X", "1", false, false, "1"},
  };
  for (const AccountCase& c : cases) {
    // The kind and the required flag are passed as arguments; `_VAR` holds the typed text.
    const auto [valid, made] = check("TCTCONTO", c.typed, {txt(c.kind), Value::logical(c.required)});
    EXPECT_EQ(valid, c.valid) << c.kind << " " << c.typed;
    EXPECT_EQ(trimmed(made), c.made) << c.kind << " " << c.typed;
  }
  EXPECT_EQ(accountName(rt, "C", "000012"), "ROSSI SPA");
  EXPECT_EQ(accountName(rt, "G", "140001"), "CLIENTI ITALIA");
  // Kind T reads the name of analytic code 007, the L record written by the fixture.
  EXPECT_EQ(accountName(rt, "T", "007"), "CENTRO SETTE");
  EXPECT_EQ(call("WHOARCPN", {txt("V")}).textCopy(), "ana");
  // WHOARCPN gives the table alias of a kind, and "" for one it does not know.
  EXPECT_EQ(call("WHOARCPN", {txt("Q")}).textCopy(), "");
}

// The flag SCONTO of the account decides what its sub-code must be: a customer for C, an analytic
// code for T, anything for N, a sub-account of the chart for G.
TEST_F(PartiesTest, ASubAccountFollowsItsAccountsFlag) {
  addParty("C", "000012", "ROSSI SPA");
  addRecord("pdc", {{"CODICE", "140002"}, {"DENOMI", "CLIENTI PER CONTO"}, {"SCONTO", "C"}});
  addRecord("pdc", {{"CODICE", "140003"}, {"DENOMI", "CENTRI"}, {"SCONTO", "T"}});
  addRecord("pdc", {{"CODICE", "140004"}, {"DENOMI", "LIBERO"}, {"SCONTO", "N"}});
  addRecord("pdc", {{"CODICE", "140005"}, {"DENOMI", "CONTI"}, {"SCONTO", "G"}});
  const struct {
    const char* account;
    const char* typed;
    bool valid;
  } cases[] = {{"140002", "12", true},   {"140002", "13", false}, {"140003", "7", true}, {"140003", "8", false},
               {"140003", "AB", false},  {"140004", "ANY", true}, {"140005", "140001", true},
               {"140005", "1401", false}};
  for (const auto& c : cases) {
    // Each case gets its own scope so `_VAR` of one case is not left for the next.
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(c.typed));
    scope.declare("_EXITKEY", num(0));
    EXPECT_EQ(subAccountValid(rt, "G", c.account), c.valid) << c.account << " " << c.typed;
  }
  EXPECT_EQ(getSconto(rt, "G", "140003"), "T");
  // The party was added with flag N by addParty.
  EXPECT_EQ(getSconto(rt, "C", "000012"), "N");
}

TEST_F(PartiesTest, APartyWithJournalRowsIsNotDeleted) {
  addParty("C", "000012", "ROSSI SPA");
  addRecord("mov", {{"CONTIP", "C"}, {"CODICE", "000012"}, {"CAUS", "FV"}, {"NDOC", "000001"}, {"CDOC", "V"}, {"RIGA", "A"}});
  // The journal row on the party refuses the deletion; the Enter closes the message.
  ASSERT_TRUE(runWithKeys("NOMOV", {kEnter}, {txt("C000012")}));
  EXPECT_FALSE(result.asLogical());
  EXPECT_TRUE(sawText("eliminare prima i movimenti registrati sul conto."));
}

TEST_F(PartiesTest, AttachmentsAndCustomValuesAreAskedAboutAndGoWithTheParty) {
  addParty("C", "000012", "ROSSI SPA");
  addRecord("all", {{"TIPO", "C"}, {"SUBCODE", "  "}, {"CODICE", "000012"}, {"TIPOFILE", "pdf"}});
  addRecord("pan", {{"TIPANA", "C"}, {"CODICE", "000012"}, {"NOME", "COLORE"}, {"TIPO", "C"}, {"VALORE", "ROSSO"}});
  // A definition of the field, with a blank code; the test checks it survives the deletion.
  addRecord("pan", {{"TIPANA", "C"}, {"CODICE", "      "}, {"NOME", "COLORE"}, {"TIPO", "C"}});
  // No (the default) refuses and keeps everything.
  ASSERT_TRUE(runWithKeys("NOMOV", {kEnter}, {txt("C000012")}));
  EXPECT_FALSE(result.asLogical());
  EXPECT_TRUE(sawText("Esistono allegati e dati personalizzati"));
  // An attachment is keyed by kind, a two-character subcode and the party code.
  EXPECT_FALSE(record("all", "C  000012").empty());
  // Yes removes them, not the definition.
  ASSERT_TRUE(runWithKeys("NOMOV", {'S'}, {txt("C000012")}));
  EXPECT_TRUE(result.asLogical());
  EXPECT_TRUE(record("all", "C  000012").empty());
  EXPECT_TRUE(record("pan", "C000012COLORE    ").empty());
  EXPECT_FALSE(record("pan", "C      COLORE    ").empty());
}

TEST_F(PartiesTest, AnAccountOfTheChartWithJournalRowsIsNotDeleted) {
  addRecord("mov", {{"CONTIP", "G"}, {"CODICE", "400102"}, {"CAUS", "PN"}, {"NDOC", "000001"}, {"CDOC", "P"}, {"RIGA", "A"}});
  addAccount("400102", "FORNITORI ESTERI", "4", "PD");
  addAccount("400103", "FORNITORI VARI", "4", "PD");
  // Refused with the journal rows; the account without rows goes.
  ASSERT_TRUE(runWithKeys("ANACONTI", join({typed("400102"), {kEnter, kF3}, typed("S"), {kEnter, kEsc, kEsc}})));
  EXPECT_TRUE(sawText("eliminare prima i movimenti registrati sul conto."));
  EXPECT_FALSE(record("pdc", "400102").empty());
  // With no rows the deletion goes through and one Esc leaves.
  ASSERT_TRUE(runWithKeys("ANACONTI", join({typed("400103"), {kEnter, kF3}, typed("S"), {kEsc}})));
  EXPECT_TRUE(record("pdc", "400103").empty());
}

TEST_F(PartiesTest, CtrlF2ListsTheAccountsWhoseNameContainsTheText) {
  addAccount("400002", "FORNITORI ESTERI", "4", "PD");
  addParty("C", "000012", "ROSSI SPA");
  addParty("C", "000013", "GROSSI SRL");
  addParty("C", "000014", "BIANCHI SPA");
  const struct {
    const char* kind;
    const char* typed;
    const char* chosen;
    const char* listed;
    const char* left;
  } cases[] = {{"G", "ESTER", "400002", "400002 FORNITORI ESTERI", "FORNITORI ITALIA"},
               {"C", "ossi", "000013", "000013 GROSSI SRL", "BIANCHI"}};
  for (const auto& c : cases) {
    // Screens of the previous case are dropped so sawText sees only this one.
    backend->snapshots.clear();
    PrivateScope scope(rt);
    // The text is padded to the six characters of the field.
    scope.declare("_VAR", txt(padRight(c.typed, 6)));
    scope.declare("_EXITKEY", num(kCtrlF2));
    // The first row is the first name in name order that contains the text.
    ASSERT_TRUE(runWithKeys("TLKPCONTO", {kEnter}, {txt(c.kind)}));
    // The lookup returns false yet leaves the chosen code in `_VAR`.
    EXPECT_FALSE(result.asLogical());
    EXPECT_EQ(trimmed(rt.service<Variables>().find("_VAR")->textCopy()), c.chosen) << c.kind;
    EXPECT_TRUE(sawText(c.listed)) << c.kind;
    EXPECT_FALSE(sawText(c.left)) << c.kind;
    // Keys left in the console queue are dropped before the next case.
    rt.service<Console>().queue().clear();
  }
}

// A check of the VAT-number or fiscal-code field of a customer, run by a
// small form over a party record of the given country and kind of person,
// and the field left with the given key.
struct NumberCase {
  // The function named in the field's valid clause.
  const char* check;  // "OkPIva" or "_OkCf"
  const char* country;
  const char* person;
  std::string value;
  // The key that leaves the number field.
  int key;  // kF10 (saving) or kEnter
  // Whether the check lets the field or the save through.
  bool accepted;
  const char* why;
};

TEST_F(PartiesTest, VatNumberAndFiscalCodeAreTestedOnF10ForItalianPartiesOncePerKind) {
  // Each number is made valid by construction; changing its final character, with 9 going to 0 and
  // Z to A, makes its check fail.
  const std::string customerVat = vatNumber("1234567890"), supplierVat = vatNumber("2345678901");
  const std::string freshVat = vatNumber("3456789012");
  std::string badVat = freshVat;
  badVat.back() = badVat.back() == '9' ? '0' : static_cast<char>(badVat.back() + 1);
  const std::string customerCf = withCheck("RSSMRA80A01F205"), supplierCf = withCheck("VRDLGU70B02F205");
  const std::string freshCf = withCheck("BNCGNN75C43F205");
  std::string badCf = freshCf;
  badCf.back() = badCf.back() == 'Z' ? 'A' : static_cast<char>(badCf.back() + 1);
  // Customer 000012 and supplier 000020 hold the numbers that the cases later try again.
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000012"}, {"RAGSOC", "ROSSI SPA"}, {"PARIVA", customerVat},
                    {"CODFIS", customerCf}});
  addRecord("ana", {{"TIPO", "F"}, {"CODICE", "000020"}, {"RAGSOC", "VERDI SRL"}, {"PARIVA", supplierVat},
                    {"CODFIS", supplierCf}});
  const NumberCase cases[] = {
      {"OkPIva", "IT", "G", freshVat, kF10, true, "a new valid number"},
      {"OkPIva", "IT", "G", badVat, kF10, false, "a wrong check digit on F10"},
      {"OkPIva", "IT", "G", badVat, kEnter, true, "no test before F10"},
      {"OkPIva", "FR", "G", badVat, kF10, true, "a foreign party"},
      {"OkPIva", "IT", "G", "00000000000", kF10, true, "eleven zeros"},
      {"OkPIva", "IT", "G", customerVat, kF10, false, "another customer's number"},
      {"OkPIva", "IT", "G", supplierVat, kF10, true, "a supplier's number"},
      {"_OkCf", "IT", "F", freshCf, kF10, true, "a valid code of a person"},
      {"_OkCf", "IT", "F", badCf, kF10, false, "a wrong check letter on F10"},
      {"_OkCf", "IT", "F", badCf, kEnter, true, "no test before F10"},
      {"_OkCf", "FR", "F", "ABC", kF10, true, "a foreign party"},
      {"_OkCf", "IT", "F", std::string(16, 'X'), kF10, true, "sixteen X"},
      {"_OkCf", "IT", "F", "", kF10, false, "a person needs a code"},
      {"_OkCf", "IT", "G", "", kF10, true, "a company may have none"},
      {"_OkCf", "IT", "G", "12345678901", kF10, true, "eleven digits of a company"},
      {"_OkCf", "IT", "G", "1234567890A", kF10, false, "a company's code is all digits"},
      {"_OkCf", "IT", "F", customerCf, kF10, false, "another customer's code"},
      {"_OkCf", "IT", "F", supplierCf, kF10, true, "a supplier's code"},
  };
  for (const NumberCase& c : cases) {
    const bool vat = std::string(c.check) == "OkPIva";
    // The record under edit: no kind, so that it never meets itself.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* ana = areas().find("ana");
    ASSERT_NE(ana, nullptr);
    ASSERT_TRUE(ana->append(false));
    // Only country, person and the number under test are written; the validation reads them
    // through the form's fields.
    ana->put(ana->fieldPos("NAZION") - 1, txt(c.country));
    ana->put(ana->fieldPos("PERSON") - 1, txt(c.person));
    ana->put(ana->fieldPos(vat ? "PARIVA" : "CODFIS") - 1, txt(c.value));
    ana->commit();
    forms::FormSpec form;
    form.name = "prova";
    form.top = 5;
    form.left = 10;
    // One form serves all cases; the third field is bound to the number under test and checked
    // with kind C.
    form.sizeAndTexts = "4006Prova";
    form.formKeys = "-9|All_Valid()";
    form.field(0, 1, {.source = "ana->nazion"})
        .field(1, 1, {.source = "ana->person"})
        .field(2, 1, {.source = vat ? "ana->pariva" : "ana->codfis", .valid = std::string(c.check) + "('C')"});
    // F10 accepted ends the form; a refusal is said, then Esc; a field left
    // with Enter goes on to the first field, then Esc.
    const bool saving = c.key == kF10;
    // The two Enters pass country and person; the case's key then leaves the number field.
    backend->keys({kEnter, kEnter, c.key});
    if (!saving) backend->key(kEsc);
    if (saving && !c.accepted) backend->keys({kEnter, kEsc});
    backend->snapshots.clear();
    bool confirmed = false;
    try {
      confirmed = forms::dataEntry(rt, form);
    } catch (const InputExhausted& e) {
      ADD_FAILURE() << c.why << ": input ran out\n" << e.screenDump();
    }
    // A refusal is recognised by "ERRORE" on the screen.
    EXPECT_EQ(!sawText("ERRORE"), c.accepted) << c.why;
    if (saving) {
      EXPECT_EQ(confirmed, c.accepted) << c.why;
    }
    EXPECT_EQ(backend->scriptLeft(), 0u) << c.why;
    // The script and the lock are cleared so the next case starts without keys or a held record.
    backend->clearScript();
    ana->unlock(0);
    areas().closeAll();
  }
}

TEST_F(PartiesTest, APartyOrArticleSavedFromCodeFollowsItsFormsRules) {
  const std::string vat = vatNumber("1234567890");
  std::string badVat = vat;
  badVat.back() = badVat.back() == '9' ? '0' : static_cast<char>(badVat.back() + 1);
  addCode("I", " 22", "IVA 22%", "22.00N");
  // Builds a customer or supplier with name ROSSI SPA, Milano as municipality and the typed postal
  // code 20121.
  auto party = [&](const char* kind, const char* code, std::string vatNumber, const char* municipality = "015146") {
    PartyData p;
    p.kind = kind;
    p.code = code;
    p.name = "ROSSI SPA";
    p.municipality = municipality;
    p.postcode = "20121";
    p.vatNumber = std::move(vatNumber);
    return p;
  };
  PartyData person = party("C", "21", "");
  person.person = "P";
  person.fiscalCode = withCheck("RSSMRA80A01F205");
  // A foreign party is saved even with a wrong check digit.
  PartyData foreign = party("C", "22", badVat, "999215");
  PartyData unnamed = party("C", "23", vat);
  unnamed.name = "";
  const struct {
    PartyData data;
    const char* problem;  // the beginning of the refusal, "" when saved
  } cases[] = {
      {party("C", "12", vat), ""},
      {party("C", "12", vatNumber("1111111111")), "Codice 000012 gi\xE0 in archivio"},
      {party("C", "13", vat), "Partita IVA gi\xE0 in archivio"},
      {party("F", "12", vat), ""},
      {party("C", "14", badVat), "Partita IVA"},
      {party("C", "15", ""), "Partita IVA obbligatoria"},
      {party("C", "16", "00000000000"), ""},
      {party("C", "17", vatNumber("2222222222"), "123456"), "Comune 123456 inesistente"},
      {party("C", "1234567", vatNumber("3333333333")), "Codice 1234567 non valido"},
      {party("Z", "18", vatNumber("4444444444")), "Tipo di anagrafica Z"},
      {person, ""},
      {foreign, ""},
      {unnamed, "Ragione sociale obbligatoria"},
  };
  for (const auto& c : cases) {
    // save returns an empty message when the record is written; otherwise only the start of the
    // message is compared.
    const std::string why = PartySave::save(rt, c.data).message;
    const std::string expected = c.problem;
    if (expected.empty()) {
      EXPECT_EQ(why, "") << c.data.kind << c.data.code;
    } else {
      EXPECT_EQ(why.substr(0, expected.size()), expected) << c.data.kind << c.data.code << ": " << why;
    }
    areas().closeAll();
  }
  // The municipality gives town, province and country; the typed postal
  // code of the same area stays; the account is the kind's automatic one.
  const auto rossi = record("ana", "C000012");
  ASSERT_FALSE(rossi.empty());
  // Town, province and country come from municipality 015146, and the typed 20121 stays beside its
  // 20100.
  EXPECT_EQ(trimmed(rossi.at("CITTA")) + rossi.at("PROV") + rossi.at("CAP") + rossi.at("NAZION"), "MILANOMI20121IT");
  EXPECT_EQ(rossi.at("AGGANC"), "140001");
  // The account is the one the U record of the kind names: 140001 for customers, 400001 for
  // suppliers.
  EXPECT_EQ(record("ana", "F000012").at("AGGANC"), "400001");
  const auto abroad = record("ana", "C000022");
  ASSERT_FALSE(abroad.empty());
  // The French municipality gives FR, province EE and a blank postal code.
  EXPECT_EQ(abroad.at("NAZION") + abroad.at("PROV") + abroad.at("CAP"), "FREE     ");
  EXPECT_TRUE(record("ana", "C000013").empty());

  // Code "5" is stored as 000005, supplier "12" as 000012, with VAT " 22" and sales account
  // 140001.
  ArticleData bolt{"5", "BULLONE M8", "PZ", 0.35, " 22", "12", "140001"};
  EXPECT_EQ(PartySave::save(rt, bolt).message, "");
  // Saving the same article again is refused with its code named.
  EXPECT_EQ(PartySave::save(rt, bolt).message.substr(0, 23), "Codice articolo 000005 ");
  ArticleData nut{"6", "DADO M8", "PZ", 0.10, " 99", ""};
  // Each check is met in turn as the previous fault is put right: VAT code, supplier, sales
  // account.
  EXPECT_EQ(PartySave::save(rt, nut).message, "Codice IVA 99 inesistente.");
  nut.vatCode = " 22";
  nut.supplier = "77";
  EXPECT_EQ(PartySave::save(rt, nut).message, "Fornitore 77 inesistente.");
  nut.supplier = "";
  nut.salesAccount = "999999";
  EXPECT_EQ(PartySave::save(rt, nut).message, "Conto di ricavo 999999 inesistente.");
  areas().closeAll();
  const auto stored = record("art", "000005");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(trimmed(stored.at("DENOMI")) + stored.at("ALIQUO") + stored.at("CODFOR") + stored.at("CPARTV"),
            "BULLONE M8 22  000012140001");
  // No refused save wrote the article.
  EXPECT_TRUE(record("art", "000006").empty());
}

TEST_F(PartiesTest, AVatNumberIsCheckedOnlyOnF10AndOncePerKind) {
  const std::string vat = vatNumber("1234567890");
  ASSERT_EQ(vat.size(), 11u);
  // Municipality typed by name; no postal code is typed, so Milano's 20100 is stored.
  ASSERT_TRUE(runWithKeys("GESTANA", join({newParty("12", "ROSSI SPA", vat), {kEsc}}), {txt("C")}));
  const auto rossi = party("C000012");
  ASSERT_FALSE(rossi.empty());
  EXPECT_EQ(rossi.at("CODCOM") + rossi.at("PROV") + rossi.at("CAP") + rossi.at("NAZION"), "015146MI20100IT");
  EXPECT_EQ(trimmed(rossi.at("CITTA")), "MILANO");
  EXPECT_EQ(rossi.at("AGGANC"), "140001");
  // A second customer with the same number: refused on F10 with the holder named.
  ASSERT_TRUE(runWithKeys("GESTANA", join({newParty("13", "VERDI SPA", vat), {kEnter, kEsc, kEsc}}),
                          {txt("C")}));
  EXPECT_TRUE(sawText("Partita IVA gi\xC3\xA0 in archivio"));
  EXPECT_TRUE(sawText("Codice: 000012"));
  EXPECT_TRUE(party("C000013").empty());
  // A supplier may carry it; eleven zeros pass; a wrong check digit passes
  // the field but not F10.
  ASSERT_TRUE(runWithKeys("GESTANA", join({newParty("13", "ROSSI SPA", vat), {kEsc}}), {txt("F")}));
  EXPECT_FALSE(party("F000013").empty());
  ASSERT_TRUE(runWithKeys("GESTANA", join({newParty("14", "ZERI SPA", "00000000000"), {kEsc}}), {txt("C")}));
  EXPECT_FALSE(party("C000014").empty());
  std::string wrong = vat;
  wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
  // The wrong check digit passes the field but F10 refuses it; three Esc close the message, the
  // form and the list.
  ASSERT_TRUE(runWithKeys("GESTANA", join({newParty("15", "ERRATA SPA", wrong), {kEsc, kEsc, kEsc}}),
                          {txt("C")}));
  EXPECT_TRUE(party("C000015").empty());
}

}  // namespace
}  // namespace kob::masterdata::test
