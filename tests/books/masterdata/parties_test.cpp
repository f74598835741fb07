// Parties and articles: the birth data of a fiscal code, the postal code a
// municipality gives, the account fields by kind, the sub-account by the
// account's flag, the deletion rule, and a customer entered through its
// screens with the VAT-number checks on F10.
#include <gtest/gtest.h>

#include "books/masterdata/account_fields.h"
#include "books/masterdata/fiscal_code_data.h"
#include "books/masterdata/party_municipality.h"
#include "books/masterdata/party_screens.h"
#include "masterdata_fixture.h"
#include "platform/console/console.h"
#include "vorlan/util/identifiers.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

// A fiscal code: the first 15 characters and their check letter.
std::string withCheck(const std::string& first15) { return first15 + util::fiscalCodeCheckChar(first15); }

// A valid VAT number beginning with the 10 digits.
std::string vatNumber(const std::string& first10) {
  for (char c = '0'; c <= '9'; ++c)
    if (util::isValidVatNumber(first10 + c)) return first10 + c;
  return {};
}

class PartiesTest : public MasterDataTest {
 protected:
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
    addRecord("ana", {{"TIPO", kind}, {"CODICE", code}, {"RAGSOC", name}, {"PARIVA", vat}, {"SCONTO", flag},
                      {"NAZION", "IT"}, {"PERSON", "G"}, {"AGGANC", "140001"}, {"TIPPAG", "001"}});
  }
  std::map<std::string, std::string> party(const std::string& key) { return record("ana", key); }
  // A party entered through "codana" and "vidana": name, municipality by
  // name, VAT number; F10.
  static std::vector<int> newParty(const std::string& code, const std::string& name, const std::string& vat) {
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
    const Value v = call("GETDATIFROMCF", {txt(withCheck(c.first15))});
    ASSERT_TRUE(v.isArray()) << c.first15;
    const auto& items = v.asArray()->items;
    EXPECT_EQ(items[0].textCopy(), c.sex) << c.first15;
    EXPECT_EQ(trimmed(items[1].asDate().dtos()), c.birth) << c.first15;
    EXPECT_EQ(items[2].asArray()->items[0].textCopy(), c.town) << c.first15;
  }
  // Above this year's two digits: the 1900s.
  const std::string year = std::to_string(yy + 1 < 100 ? yy + 1 : 99);
  const FiscalCodeData d = decodeFiscalCode("RSSMRA" + std::string(year.size() < 2 ? "0" : "") + year + "A01F205X",
                                            Date::today().year());
  EXPECT_EQ(d.birth.year(), 1900 + std::stoi(year));
  const Value unknown = call("GETDATIFROMCF", {txt(withCheck("RSSMRA85C55H501"))});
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
  EXPECT_FALSE(findMunicipality(rt, "123456"));
}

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
    const auto [valid, made] = check("TCTCONTO", c.typed, {txt(c.kind), Value::logical(c.required)});
    EXPECT_EQ(valid, c.valid) << c.kind << " " << c.typed;
    EXPECT_EQ(trimmed(made), c.made) << c.kind << " " << c.typed;
  }
  EXPECT_EQ(accountName(rt, "C", "000012"), "ROSSI SPA");
  EXPECT_EQ(accountName(rt, "G", "140001"), "CLIENTI ITALIA");
  EXPECT_EQ(accountName(rt, "T", "007"), "CENTRO SETTE");
  EXPECT_EQ(call("WHOARCPN", {txt("V")}).textCopy(), "ana");
  EXPECT_EQ(call("WHOARCPN", {txt("Q")}).textCopy(), "");
}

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
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(c.typed));
    scope.declare("_EXITKEY", num(0));
    EXPECT_EQ(subAccountValid(rt, "G", c.account), c.valid) << c.account << " " << c.typed;
  }
  EXPECT_EQ(getSconto(rt, "G", "140003"), "T");
  EXPECT_EQ(getSconto(rt, "C", "000012"), "N");
}

TEST_F(PartiesTest, APartyWithJournalRowsIsNotDeleted) {
  addParty("C", "000012", "ROSSI SPA");
  addRecord("mov", {{"CONTIP", "C"}, {"CODICE", "000012"}, {"CAUS", "FV"}, {"NDOC", "000001"}, {"CDOC", "V"}, {"RIGA", "A"}});
  ASSERT_TRUE(runWithKeys("NOMOV", {kEnter}, {txt("C000012")}));
  EXPECT_FALSE(result.asLogical());
  EXPECT_TRUE(sawText("eliminare prima i movimenti registrati sul conto."));
}

TEST_F(PartiesTest, AttachmentsAndCustomValuesAreAskedAboutAndGoWithTheParty) {
  addParty("C", "000012", "ROSSI SPA");
  addRecord("all", {{"TIPO", "C"}, {"SUBCODE", "  "}, {"CODICE", "000012"}, {"TIPOFILE", "pdf"}});
  addRecord("pan", {{"TIPANA", "C"}, {"CODICE", "000012"}, {"NOME", "COLORE"}, {"TIPO", "C"}, {"VALORE", "ROSSO"}});
  addRecord("pan", {{"TIPANA", "C"}, {"CODICE", "      "}, {"NOME", "COLORE"}, {"TIPO", "C"}});
  // No (the default) refuses and keeps everything.
  ASSERT_TRUE(runWithKeys("NOMOV", {kEnter}, {txt("C000012")}));
  EXPECT_FALSE(result.asLogical());
  EXPECT_TRUE(sawText("Esistono allegati e dati personalizzati"));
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
    backend->snapshots.clear();
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(padRight(c.typed, 6)));
    scope.declare("_EXITKEY", num(kCtrlF2));
    // The first row is the first name in name order that contains the text.
    ASSERT_TRUE(runWithKeys("TLKPCONTO", {kEnter}, {txt(c.kind)}));
    EXPECT_FALSE(result.asLogical());
    EXPECT_EQ(trimmed(rt.service<Variables>().find("_VAR")->textCopy()), c.chosen) << c.kind;
    EXPECT_TRUE(sawText(c.listed)) << c.kind;
    EXPECT_FALSE(sawText(c.left)) << c.kind;
    rt.service<Console>().queue().clear();
  }
}

TEST_F(PartiesTest, AVatNumberIsCheckedOnlyOnF10AndOncePerKind) {
  const std::string vat = vatNumber("1234567890");
  ASSERT_EQ(vat.size(), 11u);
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
  ASSERT_TRUE(runWithKeys("GESTANA", join({newParty("15", "ERRATA SPA", wrong), {kEsc, kEsc, kEsc}}),
                          {txt("C")}));
  EXPECT_TRUE(party("C000015").empty());
}

}  // namespace
}  // namespace kob::masterdata::test
