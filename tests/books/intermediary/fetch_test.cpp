// Fetching from the fake intermediary: receipts decoded, received invoices
// written under their base names inside their folder, issued invoices
// asked by period, and the synchronisation of the register's receipts and
// signed copies.
#include <gtest/gtest.h>

#include "books/einvoice/work_folders.h"
#include "books/intermediary/service_operations.h"
#include "tests/books/intermediary/service_fixture.h"

namespace kob::intermediary::test {
namespace {

// Adds nothing to ServiceTest; only the suite's name sets these tests apart.
class Fetch : public ServiceTest {};

TEST_F(Fetch, ReceiptsAreDecodedAndCounted) {
  // The replies are numbered 1 to 3, one for each of the three receipts calls below in their
  // order; the first carries no message, so that call gets nothing back.
  reply("TX-FATELMSG", 1, "<HSREQ><ESITO>NOMESSAGE</ESITO></HSREQ>");
  reply("TX-FATELMSG", 2,
        okReply({{{"tipologia", "RC"}, {"base64", b64("<ricevuta>1</ricevuta>")}},
            {{"tipologia", "NS"}, {"base64", b64("<scarto/>")}}}));
  reply("TX-FATELMSG", 3, okReply({{{"tipologia", "RC"}, {"base64", b64("<r/>")}}}));
  std::vector<ReplyItem> items;
  answer();
  // An empty request asks with quali 0 and no dates; the NOMESSAGE reply leaves items empty and is
  // told to the user.
  ASSERT_TRUE(ServiceOperations(rt).receipts({}, items));
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(sawText("Non trovate ricevute da processare"));
  answer();
  // With dates the request asks quali 1 and sends each day as seconds counted from 1969-12-31:
  // 2018-01-01 is 17533 days later, so 1514851200, and the end is one day more, 1514937600. Both
  // items come back with their base64 already decoded.
  ASSERT_TRUE(ServiceOperations(rt).receipts({true, "", Date::fromYmd(2018, 1, 1), Date::fromYmd(2018, 1, 2)}, items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].get("base64"), "<ricevuta>1</ricevuta>");
  EXPECT_EQ(items[1].get("base64"), "<scarto/>");
  EXPECT_TRUE(sawText("Sono stati importati 2 file di ricevute"));
  answer();
  // An invoice identifier replaces the dates with idfattura in the request, and no count of
  // imported files is shown.
  ASSERT_TRUE(ServiceOperations(rt).receipts({true, "4711", {}, {}}, items));
  EXPECT_EQ(waits(), 0);  // one invoice's receipts: no count told

  const std::vector<std::string> sent = bodies();
  ASSERT_EQ(sent.size(), 3u);
  // Every request opens with the escaped password and the company code 000123 that useFake writes
  // into record 058.
  const std::string head = "<password>Se&lt;gr&amp;ta!</password><azienda>000123</azienda>";
  EXPECT_EQ(decrypted(sent[0]), head + "<quali>0</quali>");
  EXPECT_EQ(decrypted(sent[1]), head + "<quali>1</quali><timestamp>1514851200</timestamp>"
                                       "<timestampfine>1514937600</timestampfine>");
  EXPECT_EQ(decrypted(sent[2]), head + "<quali>1</quali><idfattura>4711</idfattura>");
  expectNoSecrets();
}

TEST_F(Fetch, ReceivedInvoicesStayInsideTheirFolder) {
  // Six files: a climbing path with a signed copy, one name given twice (the first with metadata),
  // an absolute path, backslashes, and a bare '..' that has no base name.
  reply("TX-FATELPASS", 0,
        okReply({{{"nomeFile", "../../evil.xml"}, {"base64p7m", b64("signed")}, {"base64", b64("plain")}},
            {{"nomeFile", "IT1_A.xml"}, {"base64", b64("first")}, {"base64mt", b64("<meta/>")}},
            {{"nomeFile", "IT1_A.xml"}, {"base64", b64("second")}},
            {{"nomeFile", "/abs/IT2.XML"}, {"base64", b64("abs")}},
            {{"nomeFile", "..\\..\\win.xml"}, {"base64", b64("win")}},
            {{"nomeFile", ".."}, {"base64", b64("nothing")}}}));
  answer();
  // The call fails because the '..' file can't be saved, yet the other five are still imported and
  // counted.
  EXPECT_FALSE(ok("SF_GET_FTA", {yes(false), txt(""), Value::date(Date()), Value::date(Date())}));
  EXPECT_TRUE(sawText("Impossibile salvare la fattura ricevuta"));
  EXPECT_TRUE(sawText("Sono state importate 5 fatture passive"));
  const std::string folder = einvoice::WorkFolders(rt).purchases();
  struct Expect {
    const char* name;
    const char* bytes;
  };
  // The signed copy is written in place of the plain one, the metadata gets '_metadato.xml' after
  // the full name, and the second IT1_A.xml is numbered _1.
  for (const Expect& e : {Expect{"evil.xml", "signed"}, Expect{"IT1_A.xml", "first"},
                          Expect{"IT1_A.xml_metadato.xml", "<meta/>"}, Expect{"IT1_A_1.xml", "second"},
                          Expect{"IT2.XML", "abs"}, Expect{"win.xml", "win"}})
    EXPECT_EQ(readAll(folder + e.name), e.bytes) << e.name;
  size_t inFolder = 0;
  // Counts only the files whose parent is the purchases folder: five invoices and one metadata
  // file make 6.
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir))
    if (f.is_regular_file() && f.path().parent_path().string() + "/" == folder) ++inFolder;
  EXPECT_EQ(inFolder, 6u);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "evil.xml"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path().parent_path() / "evil.xml"));
  // yes(false) gives quali 0, and opzioni 3 follows it.
  EXPECT_NE(decrypted(bodies()[0]).find("<quali>0</quali><opzioni>3</opzioni>"), std::string::npos);
}

TEST_F(Fetch, IssuedInvoicesAreAskedByDates) {
  reply("TX-FATATT", 0, okReply({{{"nomeFile", "IT1_1.xml"}}, {{"nomeFile", "IT1_2.xml"}}}));
  answer();
  // yes(true) gives quali 1, and the dates go as ISO dates, not as the time stamps that receipts
  // uses.
  ASSERT_TRUE(ok("SF_GET_FTV", {yes(true), txt(""), Value::date(Date::fromYmd(2026, 1, 1)),
                                Value::date(Date::fromYmd(2026, 2, 28))}));
  EXPECT_TRUE(sawText("Sono state importate 2 fatture attive"));
  EXPECT_EQ(decrypted(bodies()[0]),
            "<password>Se&lt;gr&amp;ta!</password><azienda>000123</azienda><quali>1</quali>"
            "<datainiziale>2026-01-01</datainiziale><datafinale>2026-02-28</datafinale><opzioni>3</opzioni>");
}

}  // namespace
}  // namespace kob::intermediary::test
