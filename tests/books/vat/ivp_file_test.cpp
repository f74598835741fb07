// The settlement communication: its figures from a settlement's entries
// (carried credit, tax credits cut, quarterly interest, the fourth quarter),
// its 2017 files checked by xmllint against the official schema, and its
// files of 2018 on (no schema at hand) checked element by element.
#include <gtest/gtest.h>

#include <regex>

#include "books/vat/ivp_figures.h"
#include "books/vat/ivp_file.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/vat/vat_rows.h"
#include "tests/books/vat/xmllint_check.h"

namespace kob::vat {
namespace {

// Takes euros and cents as one count for Cents::whole: eur(21, 99) passes 21 * 100 + 99 = 2199.
Cents eur(int64_t whole, int64_t cents = 0) { return Cents::whole(whole * 100 + cents); }

// Builds one sales row ('J', 'V') and one purchase row ('I', 'A') under " 22". Each row's taxable
// is the tax's count times 100 over 22, cut by integer division: a count of 22000 gives 100000.
VatAccumulator entries(Cents salesTax, Cents purchaseTax) {
  VatAccumulator acc;
  acc.add(vatRow('J', 'V', " 22", salesTax.count() * 100 / 22, salesTax.count()), ' ');
  acc.add(vatRow('I', 'A', " 22", purchaseTax.count() * 100 / 22, purchaseTax.count()), ' ');
  return acc;
}

// Fixed identifiers for the communication's front. The purchaser's VAT number and fiscal id are
// the same eleven digits.
IvpFront front() {
  IvpFront f;
  f.fiscalId = "01234567897";
  f.vatNumber = "01234567897";
  f.representative = "RSSMRA70A01H501S";
  f.intermediary = "BNCLGU60B02F205D";
  f.commitment = Date::fromYmd(2026, 4, 16);
  return f;
}

// With no key given, the key is the year's last two digits followed by "030": 2026 gives "26030".
IvpFile file(int year, std::vector<IvpModule> modules, std::string key = "") {
  IvpFile f;
  f.year = year;
  f.key = key.empty() ? std::to_string(year % 100) + "030" : key;
  f.front = front();
  f.modules = std::move(modules);
  return f;
}

// Notes go to the caller's vector when one is passed. Otherwise they go to a local vector that is
// dropped on return.
IvpModule figures(Cents sales, Cents purchases, IvpInputs in, std::vector<std::string>* notes = nullptr) {
  std::vector<std::string> n;
  IvpModule m = ivpFigures(entries(sales, purchases), in, notes ? *notes : n);
  return m;
}

// Finds the first <iv:name>text</iv:name> and returns its text, or "(assente)" when there is none.
// The pattern [^<]* never matches an element that holds child elements.
std::string element(const std::string& xml, const char* name) {
  const std::regex re(std::string("<iv:") + name + ">([^<]*)</iv:" + name + ">");
  std::smatch m;
  return std::regex_search(xml, m, re) ? m[1].str() : "(assente)";
}

// A carried amount of -300 is a credit. 1000 due minus 400 deductible leaves 600, and 600 - 300 =
// 300 to pay. The credit is stated as a positive 300.
TEST(IvpFigures, PreviousCreditIsStatedAndSubtracted) {
  IvpModule m = figures(eur(1000), eur(400), {eur(-300), {}, {}, 3, false});
  EXPECT_EQ(m.previousCredit, eur(300));
  EXPECT_EQ(m.amount, eur(300));
  const std::string xml = file(2026, {m}).text();
  EXPECT_EQ(element(xml, "CreditoPeriodoPrecedente"), "300,00");
  EXPECT_EQ(element(xml, "DebitoPrecedente"), "(assente)");
  EXPECT_EQ(element(xml, "ImportoDaVersare"), "300,00");
}

// The balance is 600 - 400 = 200, so a tax credit of 500 is cut to 200. That leaves 0 to pay and
// one note.
TEST(IvpFigures, TaxCreditIsCutToTheBalance) {
  std::vector<std::string> notes;
  IvpModule m = figures(eur(600), eur(400), {{}, {}, eur(500), 3, false}, &notes);
  EXPECT_EQ(m.taxCredits, eur(200));
  EXPECT_EQ(m.amount, Cents());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("ridotto"), std::string::npos);
  const std::string xml = file(2026, {m}).text();
  EXPECT_EQ(element(xml, "CreditiImposta"), "200,00");
  EXPECT_EQ(element(xml, "ImportoDaVersare"), "0,00");
  EXPECT_EQ(element(xml, "ImportoACredito"), "0,00");
}

// 400 - 600 gives a credit of 200. The tax credit of 500 is then set to zero rather than enlarging
// the credit, and a note says why.
TEST(IvpFigures, TaxCreditIsNotUsedAgainstACredit) {
  std::vector<std::string> notes;
  IvpModule m = figures(eur(400), eur(600), {{}, {}, eur(500), 3, false}, &notes);
  EXPECT_EQ(m.taxCredits, Cents());
  EXPECT_EQ(m.amount, eur(-200));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("non applicabile"), std::string::npos);
}

// Quarterly period 1: the balance 1400 - 400 = 1000 takes 1% interest, 10, so 1010 is to pay.
TEST(IvpFigures, FirstQuarterPaysOnePerCentInterest) {
  IvpModule m = figures(eur(1400), eur(400), {{}, {}, {}, 1, true});
  EXPECT_EQ(m.interest, eur(10));
  EXPECT_EQ(m.amount, eur(1010));
  const std::string xml = file(2026, {m}).text();
  EXPECT_EQ(element(xml, "Trimestre"), "1");
  EXPECT_EQ(element(xml, "InteressiDovuti"), "10,00");
  EXPECT_EQ(element(xml, "ImportoDaVersare"), "1010,00");
}

// Period 5 with the quarterly flag: no interest and no tax credit apply, and no note is written.
// The file leaves out the interest and both final amounts.
TEST(IvpFigures, FourthQuarterHasNoInterestCreditNorFinalAmount) {
  std::vector<std::string> notes;
  IvpModule m = figures(eur(1400), eur(400), {{}, {}, eur(50), 5, true}, &notes);
  EXPECT_EQ(m.interest, Cents());
  EXPECT_EQ(m.taxCredits, Cents());
  EXPECT_TRUE(notes.empty());
  const std::string xml = file(2026, {m}, "26050").text();
  EXPECT_EQ(element(xml, "Trimestre"), "5");
  EXPECT_EQ(element(xml, "InteressiDovuti"), "(assente)");
  EXPECT_EQ(element(xml, "ImportoDaVersare"), "(assente)");
  EXPECT_EQ(element(xml, "ImportoACredito"), "(assente)");
}

// The " 55" row's taxable of 50000 does not count. Only the " 22" row's taxable counts: 220 * 100
// / 22 = 1000.
TEST(IvpFigures, KeysOutsideTheSettlementStayOut) {
  VatAccumulator acc = entries(eur(220), eur(0));
  acc.add(vatRow('J', 'V', " 55", 50000, 0), ' ');
  std::vector<std::string> notes;
  IvpModule m = ivpFigures(acc, {{}, {}, {}, 3, false}, notes);
  EXPECT_EQ(m.active, eur(1000));
}

// The cases a 2017 file must pass the official schema in.
std::vector<std::pair<const char*, IvpFile>> cases2017() {
  // Later tests pick these cases by index: [0] debit, [4] zero balance, [5] advance, [6] merged
  // quarter.
  IvpModule debit = figures(eur(1000), eur(400), {{}, {}, {}, 3, false});
  IvpModule credit = figures(eur(400), eur(1000), {eur(-300), eur(100), {}, 4, false});
  IvpModule quarter = figures(eur(1400), eur(400), {eur(25), {}, eur(5), 1, true});
  IvpModule fourth = figures(eur(1400), eur(400), {{}, {}, {}, 5, true});
  IvpModule zero = figures(eur(400), eur(400), {{}, {}, {}, 6, false});
  IvpModule advance = figures(eur(3000), eur(400), {{}, {}, {}, 12, false});
  // The advance is set after ivpFigures ran, so the amount to pay is lowered by it here. Method
  // "2" is set by hand too.
  advance.advance = eur(1000);
  advance.amount = advance.amount - advance.advance;
  advance.method = "2";
  std::vector<IvpModule> merged;
  // Three monthly modules in one communication, numbered 1 to 3.
  for (int month : {1, 2, 3}) {
    IvpModule m = figures(eur(100 * month), eur(50), {{}, {}, {}, month, false});
    m.number = month;
    merged.push_back(m);
  }
  // Each key is the year's two digits, the period's two digits and a version digit: "17031" is
  // March 2017, version 1.
  return {{"monthly debit", file(2017, {debit}, "17030")},
          {"monthly credit", file(2017, {credit}, "17040")},
          {"quarterly", file(2017, {quarter}, "17010")},
          {"fourth quarter", file(2017, {fourth}, "17050")},
          {"zero balance", file(2017, {zero}, "17060")},
          {"advance", file(2017, {advance}, "17120")},
          {"merged quarter", file(2017, merged, "17031")}};
}

TEST(IvpFile, FilesOf2017PassTheOfficialSchema) {
  KOB_NEEDS_XMLLINT(test::kIvpSchema);
  for (auto& [name, f] : cases2017()) {
    // check() must pass before text() is checked against the schema.
    ASSERT_TRUE(f.check().ok()) << name << ": " << f.check().message;
    const std::string xml = f.text();
    EXPECT_EQ(test::xmllint(xml, test::kIvpSchema), 0) << name << "\n" << xml;
    // Files of 2017 carry the supply code IVP17 and neither NumeroModulo nor Metodo.
    EXPECT_NE(xml.find("<iv:CodiceFornitura>IVP17</iv:CodiceFornitura>"), std::string::npos) << name;
    EXPECT_EQ(xml.find("NumeroModulo"), std::string::npos) << name;
    EXPECT_EQ(xml.find("Metodo"), std::string::npos) << name;
  }
}

// The 2017 schema refuses the module number and the method that later
// files carry: a file of 2017 in the later shape would not pass.
TEST(IvpFile, TheLaterShapeDoesNotPassThe2017Schema) {
  KOB_NEEDS_XMLLINT(test::kIvpSchema);
  // The advance case written for 2026 takes the later shape with Metodo. Swapping its supply code
  // back to IVP17 makes the 2017 schema judge it.
  IvpFile f = cases2017()[5].second;
  f.year = 2026;
  std::string xml = f.text();
  // "IVP18" and "IVP17" are both five characters, so the replacement keeps the rest of the text
  // unchanged.
  xml.replace(xml.find("IVP18"), 5, "IVP17");
  EXPECT_NE(test::xmllint(xml, test::kIvpSchema), 0);
}

TEST(IvpFile, ZeroBalanceWritesBothDueAndCredit) {
  // A zero balance writes IvaDovuta and IvaCredito both as 0,00 rather than leaving them out.
  const std::string xml = cases2017()[4].second.text();
  EXPECT_EQ(element(xml, "IvaDovuta"), "0,00");
  EXPECT_EQ(element(xml, "IvaCredito"), "0,00");
}

// The order of the module's elements in files of 2018 on.
const std::vector<std::string> kModuleOrder = {
    "NumeroModulo",     "Mese",        "Trimestre",       "EventiEccezionali", "TotaleOperazioniAttive",
    "TotaleOperazioniPassive", "IvaEsigibile", "IvaDetratta", "IvaDovuta",         "IvaCredito",
    "DebitoPrecedente", "CreditoPeriodoPrecedente", "CreditoAnnoPrecedente", "VersamentiAutoUE",
    "CreditiImposta",   "InteressiDovuti", "Metodo",       "Acconto",           "ImportoDaVersare",
    "ImportoACredito"};
// Elements whose text must be an amount with a decimal comma.
const std::vector<std::string> kAmounts = {
    "TotaleOperazioniAttive", "TotaleOperazioniPassive", "IvaEsigibile", "IvaDetratta", "IvaDovuta", "IvaCredito",
    "DebitoPrecedente", "CreditoPeriodoPrecedente", "CreditoAnnoPrecedente", "VersamentiAutoUE", "CreditiImposta",
    "InteressiDovuti", "Acconto", "ImportoDaVersare", "ImportoACredito"};

// No schema of the 2018 set is at hand: the order of the elements, the
// pattern of every amount and the key are checked here instead.
TEST(IvpFile, FilesOf2018OnKeepTheOrderAndTheDecimalComma) {
  for (auto& [name, f] : cases2017()) {
    f.year = 2026;
    // Only the year digits change, so the period and version stay as before: "17031" becomes
    // "26031".
    f.key = "26" + f.key.substr(2);
    const std::string xml = f.text();
    xml::Document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << name;
    EXPECT_STREQ(doc.select_node("/iv:Fornitura/iv:Intestazione/iv:CodiceFornitura").node().child_value(), "IVP18");
    const std::string key = doc.select_node("/iv:Fornitura/iv:Comunicazione/@identificativo").attribute().value();
    EXPECT_TRUE(std::regex_match(key, std::regex("[0-9]{5}"))) << key;
    const xml::XPathNodeSet modules = doc.select_nodes("/iv:Fornitura/iv:Comunicazione/iv:DatiContabili/iv:Modulo");
    ASSERT_EQ(modules.size(), f.modules.size()) << name;
    int number = 1;
    for (const xml::XPathNode& m : modules) {
      // NumeroModulo counts from 1 in document order.
      EXPECT_EQ(std::string(m.node().child_value("iv:NumeroModulo")), std::to_string(number++)) << name;
      size_t at = 0;
      for (xml::Node c : m.node().children()) {
        // Drops the "iv:" prefix to get the local name.
        const std::string local = std::string(c.name()).substr(3);
        // The search resumes just past the last element matched. Elements may be skipped, but one
        // that goes back or repeats runs past the end and fails.
        size_t pos = at;
        while (pos < kModuleOrder.size() && kModuleOrder[pos] != local) ++pos;
        ASSERT_LT(pos, kModuleOrder.size()) << name << ": " << local << " out of order";
        at = pos + 1;
        if (std::find(kAmounts.begin(), kAmounts.end(), local) != kAmounts.end()) {
          // An optional minus, digits, a comma and two decimals: "1010,00" or "-200,00".
          EXPECT_TRUE(std::regex_match(c.child_value(), std::regex("-?[0-9]+,[0-9]{2}"))) << name << ": " << local;
        }
      }
    }
  }
  // In the later shape the advance case states its method.
  IvpFile advance = cases2017()[5].second;
  advance.year = 2026;
  EXPECT_EQ(element(advance.text(), "Metodo"), "2");
}

TEST(IvpFile, SupplyCodeFollowsTheYear) {
  // The supply code depends only on the year: IVP17 up to 2017, including 2016, and IVP18 from
  // 2018.
  EXPECT_EQ(IvpFile::supplyCode(2017), "IVP17");
  EXPECT_EQ(IvpFile::supplyCode(2016), "IVP17");
  EXPECT_EQ(IvpFile::supplyCode(2018), "IVP18");
  EXPECT_EQ(IvpFile::supplyCode(2024), "IVP18");
}

TEST(IvpFile, MissingIntermediaryIsRefusedByName) {
  IvpFile f = cases2017()[0].second;
  // Clearing the intermediary makes check() fail with a message that names "intermediario".
  f.front.intermediary.clear();
  const common::Outcome o = f.check();
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("intermediario"), std::string::npos) << o.message;
}

TEST(IvpFile, KeyOfMoreThanFiveDigitsIsRefused) {
  IvpFile f = cases2017()[0].second;
  // "1703:" has five characters, the last of which is not a digit.
  f.key = "1703:";
  EXPECT_FALSE(f.check().ok());
}

TEST(IvpFile, StoredModulesReadBack) {
  // The merged quarter's three modules, written for 2026 and read back from the XML.
  IvpFile f = cases2017()[6].second;
  f.year = 2026;
  f.key = "26031";
  std::vector<IvpModule> back = readModules(f.text());
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].period, 2);
  EXPECT_EQ(back[1].number, 2);
  EXPECT_EQ(back[2].chargeable, f.modules[2].chargeable);
  EXPECT_EQ(back[2].amount, f.modules[2].amount);
  // Writing the read-back modules again yields the same text as the original file.
  EXPECT_EQ(file(2026, back, "26031").text(), f.text());
}

}  // namespace
}  // namespace kob::vat
