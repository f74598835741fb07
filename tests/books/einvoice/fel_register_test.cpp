// The register: stored documents (compressed, legacy plain, signed), the
// issued numbering and the look-up by file name.
#include "books/einvoice/fel_register.h"

#include <gtest/gtest.h>

#include "books/einvoice/einvoice_module.h"
#include "books/einvoice/stored_memo.h"
#include "platform/console/keys.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::einvoice::test {
namespace {

// Each test gets a fresh fel register, opened by NETAPRFILE in the constructor, with the e-invoice
// functions registered on the runtime so that call() and ok() can reach them.
class Register : public data::test::DataTest {
 protected:
  Register() {
    registerEinvoice(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  }
  dbf::WorkArea& fel() { return *areas().find("fel"); }
  // Appends a committed record with the four given fields and returns its record number; every
  // field index is fieldPos minus one, the offset put and get take throughout these tests.
  uint32_t add(const std::string& type, const std::string& prot, const std::string& name = "",
               const std::string& file = "") {
    dbf::WorkArea& f = fel();
    f.append(false);
    f.put(f.fieldPos("TIPO") - 1, txt(type));
    f.put(f.fieldPos("PROTINV") - 1, txt(prot));
    f.put(f.fieldPos("NOMEFILE") - 1, txt(name));
    f.put(f.fieldPos("FILEXML") - 1, txt(file));
    f.commit();
    return f.recno();
  }
  // Reads the raw FILEXML memo as stored, without expanding it; it also moves the current record
  // to rec.
  std::string memo(uint32_t rec) {
    fel().goTo(rec);
    return fel().get(fel().fieldPos("FILEXML") - 1).textCopy();
  }
};

TEST_F(Register, StoredDocumentsReadBackAndPlainOnesAreCompressedOnFirstRead) {
  const std::string xml = "<?xml version=\"1.0\"?><p:FatturaElettronica>x</p:FatturaElettronica>";
  const uint32_t plain = add("A", "00001", "a.xml", xml);
  const uint32_t packed = add("A", "00002", "b.xml", StoredMemo::compress(xml));
  // The first read of a plain memo returns the XML and rewrites the record so that its memo is
  // stored compressed from then on.
  fel().goTo(plain);
  EXPECT_EQ(call("FELXML").textCopy(), xml);
  EXPECT_TRUE(StoredMemo::compressed(memo(plain)));
  EXPECT_EQ(StoredMemo::expand(memo(plain)).value_or(""), xml);
  // The second read of the same record now goes through the compressed memo and must give the same
  // text.
  fel().goTo(plain);
  EXPECT_EQ(call("FELXML").textCopy(), xml);
  fel().goTo(packed);
  EXPECT_EQ(call("FELXML").textCopy(), xml);
  // The current record is the packed one, an unsigned document, so SIGNEDXML is false.
  EXPECT_FALSE(ok("SIGNEDXML"));
  const uint32_t junk = add("A", "00003", "c.xml", "illeggibile");
  fel().goTo(junk);
  // Enter is queued before the read so that the message shown for the unreadable memo is dismissed
  // and FELXML can return its empty text.
  backend->key(kob::key::kEnter);
  EXPECT_EQ(call("FELXML").textCopy(), "");
  EXPECT_TRUE(sawText("risulta illeggibile"));
}

TEST_F(Register, SignedDocumentsAreStoredWholeAndReadAsTheirXml) {
  // Skipped without the shared files, or failed under CI=true.
  KOB_NEEDS_SHARED_DATA();
  const uint32_t rec = add("A", "00001", "IT01234567890_FPR03.xml.p7m",
                           StoredMemo::compress(received("IT01234567890_FPR03.xml.p7m")));
  fel().goTo(rec);
  // The memo holds the whole signed envelope, so the record reads as signed.
  EXPECT_TRUE(ok("SIGNEDXML"));
  const std::string plain = received("IT01234567890_FPR03.xml");
  const std::string xml = call("FELXML").textCopy();
  // FELXML cuts after the last closing root tag: 19 is the length of "FatturaElettronica>", so any
  // bytes after it in the plain file are dropped.
  EXPECT_EQ(xml, plain.substr(0, plain.rfind("FatturaElettronica>") + 19));
}

TEST_F(Register, IssuedNumbering) {
  // An empty register starts issued numbering at 00001.
  EXPECT_EQ(call("NEXTNUMERICPROT").textCopy(), "00001");
  // Issued records 00001 to 00041, zero-padded to five digits: i = 7 gives "00007".
  for (int i = 1; i <= 41; ++i) add("V", std::string(5 - std::to_string(i).size(), '0') + std::to_string(i));
  // Neither the non-numeric "AB12 " nor the received "00100" counts toward issued numbering, which
  // continues at 00042.
  add("V", "AB12 ");
  add("A", "00100");
  EXPECT_EQ(call("NEXTNUMERICPROT", {txt("fel")}).textCopy(), "00042");
  // Received numbering counts only type A records: 00100 gives 00101.
  EXPECT_EQ(FelRegister::nextReceivedNumber(rt), "00101");
  // Once 99999 is taken, numbering is exhausted: "00000" is returned and a message is shown,
  // dismissed by the queued Enter.
  add("V", "99999");
  backend->key(kob::key::kEnter);
  EXPECT_EQ(call("NEXTNUMERICPROT").textCopy(), "00000");
  EXPECT_TRUE(sawText("Esauriti i protocolli numerici"));
}

TEST_F(Register, LookUpByFileNameKindAndSignedName) {
  add("V", "00001", "IT01234567890_AAAAA.xml");
  add("A", "00001", "IT05979361218_001.XML");
  // The name is matched without regard to case, a ".p7m" added to the asked name still finds the
  // plain stored name, and the kind must match as well.
  struct Case {
    const char* name;
    const char* type;
    bool found;
  } cases[] = {
      {"IT05979361218_001.xml", "A", true},   {"IT05979361218_001.XML.p7m", "A", true},
      {"IT05979361218_001.xml", "V", false},  {"IT01234567890_AAAAA.XML", "V", true},
      {"IT01234567890_BBBBB.xml", "V", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ok("SEARCHFORXMLNAME", {txt(c.name), txt(c.type), yes(false)}), c.found) << c.name << c.type;
  // With the third argument true, the same name and kind that were found above are not found.
  EXPECT_FALSE(ok("SEARCHFORXMLNAME", {txt("IT05979361218_001.xml"), txt("A"), yes(true)}));
}

}  // namespace
}  // namespace kob::einvoice::test
