// The municipalities' update from the postal-code site: the query text, the
// reading of the site's page, and the run over `com` against fixture pages
// served on the loopback address over HTTPS with a test certificate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/archives/municipality_update.h"
#include "platform/console/keys.h"
#include "platform/net/http_client.h"
#include "tests/books/archives/company_folders_fixture.h"
#include "tests/support/https_test_server.h"
#include "vorlan/data/table_open.h"

namespace kob::archives::test {
namespace {

namespace fs = std::filesystem;

// Tests the municipality update. municipalityQuery turns a stored name into the site's query text.
// readPostalPage takes the postal code and phone prefix from the table row whose name matches.
// AGGCAPPREFCOMUNI runs over the com table against pages from a local HTTPS server. The fixture
// seeds three municipalities, writes one page for each expected query into the server's folder,
// and deletes the server's query log, so every test sees only its own requests.
TEST(MunicipalityQuery, Table) {
  struct Row {
    const char* name;
    const char* query;
  } rows[] = {
      {"ROMA   ", "roma"},
      {"SAN DON\xC0 DI PIAVE", "san+dona+di+piave"},
      {"FORL\xCC", "forl%C3%AC"},  // not one of the five: kept, encoded
      {"CANT\xD9", "cantu"},
      {"CANT\xDA", "cant%C3%BA"},  // acute u is not one of the five
      {"PERO\xC8", "peroe"},
      {"CASTEL SANT'ANGELO", "castel+sant%27angelo"},
      {"A&B=C", "a%26b%3Dc"},
  };
  // Names are lowercased with spaces as +. The five accented letters the code folds lose their
  // accent; any other accented letter is re-encoded as UTF-8 percent escapes, and the apostrophe,
  // & and = are percent-encoded.
  for (const Row& r : rows) EXPECT_EQ(municipalityQuery(r.name), r.query) << r.name;
}

// One result row: postal code, name, province, region and prefix, each in its own cell inside a
// link.
std::string row(const char* cap, const char* name, const char* prefix) {
  return std::string("<tr><td><a href=\"x\">") + cap + "</a></td><td><a href=\"y\">" + name +
         "</a></td><td><a>PR</a></td><td><a>Regione</a></td><td><a href=\"z\">" + prefix + "</a></td></tr>";
}

TEST(PostalPage, OnlyTheRowOfTheSameNameCounts) {
  const std::string page = "<table><tbody>" + row("35010", "Altro Comune", "049") + row("35011", "Campodarsego", "049") +
                           row("35012", "Campodarsego", "041") + "</tbody></table>";
  // A row of another name is noted as "NAME != wanted" and skipped; of the two rows with the same
  // name, the first wins.
  PageReading r = readPostalPage(page, "CAMPODARSEGO");
  ASSERT_TRUE(r.row.has_value());
  EXPECT_EQ(r.row->cap, "35011");
  EXPECT_EQ(r.row->prefix, "049");
  EXPECT_EQ(r.notes, "ALTRO COMUNE != CAMPODARSEGO\n");
  // A page without rows gives a "non trovato" note. A postal code with a letter, or a prefix with
  // other characters, gives no row. A UTF-8 name on the page still matches the stored single-byte
  // one.
  EXPECT_EQ(readPostalPage("<html>niente</html>", "ROMA").notes, "ROMA non trovato\n");
  EXPECT_FALSE(readPostalPage("<tbody>" + row("3501A", "Roma", "06") + "</tbody>", "ROMA").row);
  EXPECT_FALSE(readPostalPage("<tbody>" + row("00100", "Roma", "06;x") + "</tbody>", "ROMA").row);
  EXPECT_TRUE(readPostalPage("<tbody>" + row("00100", "Forl\xC3\xAC", "0543") + "</tbody>", "FORL\xCC").row);
}

// Script the HTTPS suite serves as the postal site.
inline constexpr char kPostalSite[] = KOB_SOURCE_DIR "/tests/support/postal_site.py";

class MunicipalityUpdateTest : public kob::testing::HttpsSuiteOver<CompanyFoldersTest, kPostalSite> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(serverStarted()) << "the local HTTPS server did not start";
    // Trusts the test certificate and points the site setting at the server's search path.
    rt.service<net::HttpClient>().setCaFile(server().cert());
    rt.settings().others[kPostalSiteSetting] = Value::text(server().url("/cerca"));
    fs::create_directories(root() + "spool");
    ASSERT_TRUE(data::getArea(rt, "com", false, true));
    // One with a page and an old code, one with province EE and no code, and one whose name needs
    // folding.
    for (auto [name, province, cap] : {std::tuple{"CAMPODARSEGO", "PD", "35000"}, {"FRANCIA", "EE", ""},
                                       {"SAN DON\xC0 DI PIAVE", "VE", "30027"}}) {
      dbf::WorkArea* com = areas().find("com");
      ASSERT_TRUE(com->append(false));
      com->put("COMUNE", Value::text(name));
      com->put("PROVINCIA", Value::text(province));
      com->put("CAP", Value::text(cap));
      ASSERT_TRUE(com->commit());
    }
    areas().closeAll();
    // Each file is named after the query text its municipality should produce; FRANCIA gets no
    // page.
    std::ofstream(server().dir() / "campodarsego.html")
        << "<tbody>" << row("35011", "Campodarsego", "049") << "</tbody>";
    std::ofstream(server().dir() / "san+dona+di+piave.html")
        << "<tbody>" << row("30027", "San Don\xC3\xA0 di Piave", "0421") << "</tbody>";
    // Removes the server's record of received queries, so queries() reports this test's requests
    // only.
    fs::remove(server().dir() / "queries.txt");
  }
  // Maps each trimmed name to its trimmed CAP and PREF.
  std::map<std::string, std::pair<std::string, std::string>> table() {
    std::map<std::string, std::pair<std::string, std::string>> out;
    EXPECT_TRUE(data::getArea(rt, "com", false, false));
    dbf::WorkArea* com = areas().find("com");
    for (com->goTop(); !com->eof(); com->skip(1))
      out[trimmed(com->text("COMUNE"))] = {trimmed(com->text("CAP")), trimmed(com->text("PREF"))};
    areas().closeAll();
    return out;
  }
  std::string queries() {
    std::ifstream in(server().dir() / "queries.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

};


TEST_F(MunicipalityUpdateTest, PostalCodesAndPrefixesFromTheSite) {
  call("AGGCAPPREFCOMUNI");
  auto t = table();
  EXPECT_EQ(t["CAMPODARSEGO"], (std::pair<std::string, std::string>{"35011", "049"}));
  EXPECT_EQ(t["SAN DON\xC0 DI PIAVE"], (std::pair<std::string, std::string>{"30027", "0421"}));
  EXPECT_EQ(t["FRANCIA"], (std::pair<std::string, std::string>{"", ""}));
  // Each query adds sm=on, and FRANCIA is not queried at all.
  EXPECT_EQ(queries(), "k=campodarsego&sm=on\nk=san+dona+di+piave&sm=on\n");
}

TEST_F(MunicipalityUpdateTest, AnUntrustedCertificateStopsAtTheFirstWithOneMessage) {
  // An empty CA file leaves the test certificate untrusted.
  rt.service<net::HttpClient>().setCaFile("");
  backend->key(key::kEnter);  // the one message
  call("AGGCAPPREFCOMUNI");
  EXPECT_TRUE(sawText("Aggiornamento comuni interrotto"));
  // The old code stays and no query reaches the site, so the run stopped at the first
  // municipality.
  EXPECT_EQ(table()["CAMPODARSEGO"].first, "35000");
  EXPECT_EQ(queries(), "");
}

TEST_F(MunicipalityUpdateTest, OnlyTheSupervisor) {
  // User 005, made current, gets the no-right message and nothing in com changes.
  addUser("005", "MARIO", 0xFFFF);
  state().setCode(rt, "005");
  areas().closeAll();
  backend->key(key::kEnter);
  call("AGGCAPPREFCOMUNI");
  EXPECT_TRUE(sawText(users::kNoRightMessage));
  EXPECT_EQ(table()["CAMPODARSEGO"].first, "35000");
}

}  // namespace
}  // namespace kob::archives::test
