// The exchange system's metadata files: both forms read, the settlement
// limit of an acceptance date, the metadata file found beside an invoice
// (prefixed names included) and the move of both into the done folder.
#include <gtest/gtest.h>

#include "books/felimport/metadata_file.h"
#include "tests/books/felimport/felimport_fixture.h"

namespace kob::felimport::test {
namespace {

// A metadata file in the exchange system's form. It has no acceptance date, so the parsed
// `accepted` stays empty. Its identifier 4711 and its invoice name are the values the parse and
// lookup tests below expect.
const char* const kSdiMeta =
    "<?xml version=\"1.0\"?><ns2:FileMetadati xmlns:ns2=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\">"
    "<IdentificativoSdI>4711</IdentificativoSdI><NomeFile>IT05979361218_004.xml</NomeFile>"
    "<CodiceDestinatario>0000000</CodiceDestinatario></ns2:FileMetadati>";

// Builds the intermediary form, where each value follows its `nome` element. The acceptance date
// gets a time appended, so the parser must keep only the day: "2026-03-20" is written as
// "2026-03-20T10:11:12" and must read back as 20/03/2026.
std::string intermediaryMeta(const std::string& name, const std::string& accepted) {
  return "<?xml version=\"1.0\"?><risposta><metadatiFattura><nome>idfile</nome><valore>998877</valore>"
         "<nome>dataaccoglienza</nome><valore>" + accepted + "T10:11:12</valore>"
         "<nome>nomefile</nome><valore>" + name + "</valore></metadatiFattura></risposta>";
}

using Metadata = kob::felimport::Metadata;

class MetadataFiles : public FelImportTest {};

// Malformed XML gives no value at all. Well-formed XML of neither form still gives a Metadata
// whose form is None, so a caller has to check both the optional and the form.
TEST_F(MetadataFiles, BothFormsAreRead) {
  std::optional<Metadata> sdi = MetadataFile::parse(kSdiMeta);
  ASSERT_TRUE(sdi);
  EXPECT_EQ(sdi->form, Metadata::Form::Sdi);
  EXPECT_EQ(sdi->sdiId, "4711");
  EXPECT_EQ(sdi->fileName, "IT05979361218_004.xml");
  EXPECT_TRUE(sdi->accepted.empty());
  std::optional<Metadata> own = MetadataFile::parse(intermediaryMeta("IT05979361218_002.xml", "2026-03-20"));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->form, Metadata::Form::Intermediary);
  EXPECT_EQ(own->sdiId, "998877");
  EXPECT_EQ(own->fileName, "IT05979361218_002.xml");
  EXPECT_EQ(own->accepted, Date::fromYmd(2026, 3, 20));
  EXPECT_FALSE(MetadataFile::parse("<a><b></a>"));
  EXPECT_EQ(MetadataFile::parse("<FatturaElettronica/>")->form, Metadata::Form::None);
}

// The expected limits: a monthly acceptance gives the 15th of the next month, except December,
// which gives 31/12. Quarterly gives 15/05, 15/08 and 15/11 for the first three quarters and 31/12
// for the last. So 20/11 gives 15/12 monthly but 31/12 quarterly.
TEST_F(MetadataFiles, TheSettlementLimitFollowsThePeriod) {
  struct Case {
    Date accepted;
    bool quarterly;
    Date limit;
  } cases[] = {
      {Date::fromYmd(2026, 11, 20), true, Date::fromYmd(2026, 12, 31)},
      {Date::fromYmd(2026, 11, 20), false, Date::fromYmd(2026, 12, 15)},
      {Date::fromYmd(2026, 12, 3), false, Date::fromYmd(2026, 12, 31)},
      {Date::fromYmd(2026, 2, 10), true, Date::fromYmd(2026, 5, 15)},
      {Date::fromYmd(2026, 6, 30), true, Date::fromYmd(2026, 8, 15)},
      {Date::fromYmd(2026, 9, 1), true, Date::fromYmd(2026, 11, 15)},
      {Date::fromYmd(2026, 1, 31), false, Date::fromYmd(2026, 2, 15)},
  };
  // Streaming the date and the flag names the failing case in the output.
  for (const Case& c : cases)
    EXPECT_EQ(MetadataFile::settlementLimit(c.accepted, c.quarterly), c.limit) << c.accepted.dtos() << c.quarterly;
}

// The first invoice's metadata file matches it by name. The prefixed invoice "77_…_002.xml" is
// matched through own.xml, which names "…_002.xml" inside it, so the prefix is ignored. The third
// invoice has no metadata file and gets empty text.
TEST_F(MetadataFiles, TheMetadataFileIsFoundBesideItsInvoiceAndMovesWithIt) {
  put("IT05979361218_004.xml", "<x/>");
  put("IT05979361218_004_MT_001.xml", kSdiMeta);
  put("77_IT05979361218_002.xml", "<x/>");
  put("own.xml", intermediaryMeta("IT05979361218_002.xml", "2026-03-20"));
  put("IT05979361218_009.xml", "<x/>");
  EXPECT_EQ(call("CERCAFILEMETADATO", {txt(inbox + "IT05979361218_004.xml")}).textCopy(),
            inbox + "IT05979361218_004_MT_001.xml");
  EXPECT_EQ(call("CERCAFILEMETADATO", {txt(inbox + "77_IT05979361218_002.xml")}).textCopy(), inbox + "own.xml");
  EXPECT_EQ(call("CERCAFILEMETADATO", {txt(inbox + "IT05979361218_009.xml")}).textCopy(), "");
  // For the intermediary form, GETMETADATI returns the value stored under `idfile`.
  EXPECT_EQ(call("GETMETADATI", {txt(inbox + "own.xml")}).textCopy(), "998877");

  const std::string done = inbox + "acquisite/";
  // The empty second argument still moves the invoice's metadata file along with it. Files of
  // other invoices stay in the inbox.
  EXPECT_TRUE(ok("TRAVASAFTEL", {txt(inbox + "IT05979361218_004.xml"), txt(""), txt(done)}));
  EXPECT_EQ(filesIn(done), (std::set<std::string>{"IT05979361218_004.xml", "IT05979361218_004_MT_001.xml"}));
  EXPECT_EQ(inboxFiles(), (std::set<std::string>{"77_IT05979361218_002.xml", "own.xml", "IT05979361218_009.xml"}));
}

// The index is built once over the folder, so it must agree with the per-file lookup for every
// name. That includes names that are themselves metadata files, a name not in the folder, and an
// unreadable file.
TEST_F(MetadataFiles, TheFolderIndexFindsWhatTheLookupFinds) {
  put("IT05979361218_004.xml", "<x/>");
  put("IT05979361218_004_MT_001.xml", kSdiMeta);
  put("IT05979361218_004_MT_002.xml", kSdiMeta);  // a second one for the same invoice
  put("77_IT05979361218_002.xml", "<x/>");
  put("own.xml", intermediaryMeta("IT05979361218_002.xml", "2026-03-20"));
  put("IT05979361218_009.xml", "<x/>");
  put("broken.xml", "<NomeFile>");
  const MetadataIndex index(rt, inbox);
  for (const char* name : {"IT05979361218_004.xml", "77_IT05979361218_002.xml", "IT05979361218_009.xml",
                           "IT05979361218_004_MT_001.xml", "own.xml", "absent.xml"})
    EXPECT_EQ(index.find(name), MetadataFile::find(rt, inbox + name)) << name;
  EXPECT_EQ(index.find("IT05979361218_004.xml"), inbox + "IT05979361218_004_MT_001.xml");
  // A file moved out of the folder during the run is no longer given.
  fs::remove(inbox + "IT05979361218_004_MT_001.xml");
  EXPECT_EQ(index.find("IT05979361218_004.xml"), inbox + "IT05979361218_004_MT_002.xml");
  EXPECT_EQ(index.find("IT05979361218_004.xml"), MetadataFile::find(rt, inbox + "IT05979361218_004.xml"));
}

TEST_F(MetadataFiles, AnAcceptanceDateOutsideTheRegistrationPeriodIsWarned) {
  put("own.xml", intermediaryMeta("IT05979361218_002.xml", "2026-03-20"));
  rt.service<Variables>().setPublic("MDATA", Value::date(Date::fromYmd(2026, 6, 1)));
  Value accepted, name;
  std::vector<Value> args = {txt(inbox + "own.xml"), accepted, name};
  // The one warning about the acceptance date is dismissed.
  acceptMessages(1);
  // The first argument is passed by value (null). The second and third are references, so the
  // function writes the acceptance date and the invoice name into `accepted` and `name`.
  Value* refs[3] = {nullptr, &accepted, &name};
  Args a(args.data(), refs, 3);
  const FunctionRegistry::Entry* fn = rt.functions().find("GETMETADATI");
  ASSERT_NE(fn, nullptr);
  // MDATA is 01/06/2026 and the acceptance is 20/03/2026, so the values are still returned but the
  // message about the date is shown.
  EXPECT_EQ(fn->fn(rt, a).textCopy(), "998877");
  EXPECT_EQ(accepted.asDate(), Date::fromYmd(2026, 3, 20));
  EXPECT_EQ(name.textCopy(), "IT05979361218_002.xml");
  EXPECT_TRUE(sawText("incompatibile con data protocollo."));
}

// The unreadable file gives empty text and a message naming the file, not a failure of the call.
TEST_F(MetadataFiles, AnUnreadableMetadataFileIsSaid) {
  put("bad.xml", "<<<");
  acceptMessages(1);
  EXPECT_EQ(call("GETMETADATI", {txt(inbox + "bad.xml")}).textCopy(), "");
  EXPECT_TRUE(sawText("Errore in lettura file dei metadati bad.xml"));
}

}  // namespace
}  // namespace kob::felimport::test
