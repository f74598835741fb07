// The service's texts without the service: the encryption against the
// openssl command for three sizes, base64 both ways, the plain request's
// escaping and time stamps, the envelope, every shape of reply, and the
// free names of received files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/intermediary/plain_request.h"
#include "books/intermediary/received_file.h"
#include "books/intermediary/request_cipher.h"
#include "books/intermediary/service_messages.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::intermediary {
namespace {

// These are this file's own key and IV, 64 and 32 characters long; the refusal test shortens or
// spoils them.
constexpr const char* kKey = "00112233445566778899AABBCCDDEEFF0123456789abcdef0123456789ABCDEF";
constexpr const char* kIv = "0F1E2D3C4B5A69788796A5B4C3D2E1F0";

// A scratch folder removed at the end.
struct Scratch {
  // mkdtemp fills in the XXXXXX of the buffer in place and returns it, so dir is a new folder made
  // for this test alone.
  Scratch() {
    std::string t = (std::filesystem::temp_directory_path() / "kob_sfmsg_XXXXXX").string();
    dir = mkdtemp(t.data());
  }
  ~Scratch() {
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Overwrites any file of that name and returns its full path, ready to hand to openssl.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    return dir + "/" + name;
  }
  std::string dir;
};

TEST(RequestCipher, EqualsTheOpensslCommandForThreeSizes) {
  const std::string openssl = kob::testing::findInPath("openssl");
  KOB_REQUIRE_OUTSIDE(!openssl.empty(), "openssl is not installed");
  Scratch s;
  std::string big;
  // 3000 characters cycling through 57 values from 'A'; openssl's -a wraps base64 at 64
  // characters, so the expected text runs over many lines, line breaks included.
  for (int i = 0; i < 3000; ++i) big.push_back(static_cast<char>('A' + i % 57));
  // Under one block, exactly one block, many lines of base64.
  for (const std::string& plain : {std::string("<password>x</password>"), std::string(16, 'k'), big}) {
    const std::string in = s.write("plain.txt", plain);
    int code = -1;
    const std::string expected = kob::testing::runProgram(
        {openssl, "enc", "-aes-256-cbc", "-e", "-a", "-nosalt", "-in", in, "-K", kKey, "-iv", kIv}, code);
    ASSERT_EQ(code, 0);
    std::string problem;
    // value_or("?") turns a refusal into a visible mismatch rather than a read of an empty
    // optional.
    EXPECT_EQ(RequestCipher::encrypt(plain, kKey, kIv, problem).value_or("?"), expected) << plain.size();
    EXPECT_EQ(problem, "");
  }
}

TEST(RequestCipher, RefusesBadKeysWithoutNamingThem) {
  // The cases are a key two characters short, an IV whose last character is G, and both empty.
  const std::string shortKey = std::string(kKey).substr(0, 62);
  const std::string badIv = std::string(kIv).substr(0, 31) + "G";
  for (const auto& [key, iv] : {std::pair{shortKey, std::string(kIv)}, std::pair{std::string(kKey), badIv},
                                std::pair{std::string(), std::string()}}) {
    std::string problem;
    EXPECT_FALSE(RequestCipher::encrypt("abc", key, iv, problem));
    EXPECT_NE(problem.find("non validi"), std::string::npos);
    // An empty key is skipped, since searching for an empty text always succeeds.
    if (!key.empty()) {
      EXPECT_EQ(problem.find(key.substr(0, 16)), std::string::npos);
    }
  }
}

TEST(PlainRequest, EscapesEveryTextAndCountsDaysFromTheEpochEve) {
  PlainRequest r;
  // add returns the request, so calls chain; each of the five XML special characters is escaped,
  // and fields keep the order they were added in.
  r.add("password", "p<&>\"'w").add("nominativo", "Rossi & Figli");
  EXPECT_EQ(r.text(),
            "<password>p&lt;&amp;&gt;&quot;&apos;w</password><nominativo>Rossi &amp; Figli</nominativo>");
  struct Case {
    Date date;
    long long stamp;
  };
  // Days are counted from 1969-12-31 and multiplied by 86400: 1970-01-01 is day 1, giving 86400,
  // and 2018-01-01 is day 17533, giving 1514851200.
  for (const Case& c : {Case{Date::fromYmd(1969, 12, 31), 0}, Case{Date::fromYmd(1970, 1, 1), 86400},
                        Case{Date::fromYmd(2018, 1, 1), 1514851200}}) {
    EXPECT_EQ(PlainRequest::timestamp(c.date), c.stamp) << c.date.dtos();
  }
}

TEST(ServiceEnvelope, WrapsTheEncodedRequest) {
  // The user name is escaped, while the encoded request goes between its tags as given, line
  // breaks kept.
  const std::string e = ServiceEnvelope::write("TX-FATEL", "UT&1", "QUJD\nREVG\n");
  EXPECT_EQ(e,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<HSREQ xmlns:x=\"urn:gif:pdc:hsreq\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:schemaLocation=\"urn:gif:pdc:hsreq ./xsd/hsreq.xsd\">\n"
            "<USER>UT&amp;1</USER>\n<RICHIESTA>TX-FATEL</RICHIESTA>\n<TX-FATEL>\nQUJD\nREVG\n</TX-FATEL>\n</HSREQ>\n");
}

TEST(ServiceReply, EveryShapeOfReply) {
  using O = ServiceReply::Verdict;
  struct Case {
    const char* name;
    std::string text;
    O verdict;
    size_t items;
  };
  // Only OK, NOMESSAGE and ERRORE are named verdicts; any other ESITO is Other. A reply without
  // ESITO, text that isn't XML, empty text and a document type are Malformed, even where the
  // entity would read as OK.
  const Case cases[] = {
      {"ok with items",
       "<HSREQ><ESITO>OK</ESITO><MESSAGGIO><idfattura>77</idfattura><base64>QQ==</base64></MESSAGGIO>"
       "<MESSAGGIO><idfattura>78</idfattura></MESSAGGIO></HSREQ>",
       O::Ok, 2},
      {"ok without items", "<HSREQ><ESITO>OK</ESITO></HSREQ>", O::Ok, 0},
      {"nomessage", "<HSREQ><ESITO>NOMESSAGE</ESITO></HSREQ>", O::NoMessage, 0},
      {"error", "<HSREQ><ESITO>ERRORE</ESITO><DESCRIZIONE>Utente non abilitato</DESCRIZIONE></HSREQ>", O::Error, 0},
      {"no esito", "<HSREQ><MESSAGGIO><idfattura>1</idfattura></MESSAGGIO></HSREQ>", O::Malformed, 0},
      {"not xml", "Service Unavailable", O::Malformed, 0},
      {"empty", "", O::Malformed, 0},
      {"other", "<HSREQ><ESITO>FORSE</ESITO></HSREQ>", O::Other, 0},
      {"document type", "<!DOCTYPE HSREQ [<!ENTITY x \"OK\">]><HSREQ><ESITO>&x;</ESITO></HSREQ>", O::Malformed, 0},
      {"pretty printed",
       "<?xml version=\"1.0\"?>\n<HSREQ>\n  <ESITO>\n    OK\n  </ESITO>\n  <MESSAGGI>\n    <MESSAGGIO>\n"
       "      <idfattura> 77 </idfattura>\n      <dati>\n        <nomeFile>A.xml</nomeFile>\n      </dati>\n"
       "    </MESSAGGIO>\n  </MESSAGGI>\n</HSREQ>\n",
       O::Ok, 1},
  };
  for (const Case& c : cases) {
    const ServiceReply r = ServiceReply::parse(c.text);
    EXPECT_EQ(r.verdict, c.verdict) << c.name;
    EXPECT_EQ(r.items.size(), c.items) << c.name;
  }
  const ServiceReply ok = ServiceReply::parse(cases[0].text);
  EXPECT_EQ(ok.items[0].get("idfattura"), "77");
  EXPECT_EQ(ok.items[0].get("base64"), "QQ==");
  // A field missing from an item reads as an empty text.
  EXPECT_EQ(ok.items[1].get("base64"), "");
  EXPECT_EQ(ServiceReply::parse(cases[3].text).description, "Utente non abilitato");
  // Values are trimmed of surrounding whitespace, a MESSAGGIO nested inside MESSAGGI still counts,
  // and the fields inside dati are read as the item's own while dati itself is not kept.
  const ServiceReply pretty = ServiceReply::parse(cases[9].text);
  ASSERT_EQ(pretty.items.size(), 1u);
  EXPECT_EQ(pretty.items[0].get("idfattura"), "77");
  EXPECT_EQ(pretty.items[0].get("nomeFile"), "A.xml");
  EXPECT_FALSE(pretty.items[0].has("dati"));
}

TEST(ReceivedFile, BaseNamesInsideTheFolderAndNumberedCollisions) {
  Scratch s;
  Runtime rt;
  const std::string folder = s.dir + "/";
  // These three names already exist, so the collisions below must step past them.
  s.write("IT1_A.xml", "x");
  s.write("IT1_A_1.xml", "x");
  s.write("IT2.xml.p7m", "x");
  struct Case {
    const char* given;
    std::string expected;
  };
  // Only the base name is kept, with both '/' and '\\' taken as separators. A taken name gets _N
  // before its first dot, using the first free N, so IT1_A.xml finds _1 taken and gets _2. A name
  // with no base name gives an empty path.
  for (const Case& c : {Case{"../../etc/passwd", folder + "passwd"}, Case{"/tmp/abs.xml", folder + "abs.xml"},
                        Case{"..\\..\\win.xml", folder + "win.xml"}, Case{"IT1_A.xml", folder + "IT1_A_2.xml"},
                        Case{"IT2.xml.p7m", folder + "IT2_1.xml.p7m"}, Case{"sub/../IT3.XML", folder + "IT3.XML"},
                        Case{"..", ""}, Case{"", ""}, Case{"a/", ""}}) {
    EXPECT_EQ(ReceivedFile::freePath(rt, folder, c.given), c.expected) << c.given;
  }
}

}  // namespace
}  // namespace kob::intermediary
