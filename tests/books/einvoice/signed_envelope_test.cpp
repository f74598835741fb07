// Signed envelopes: the shared DER and base64 files, a BER envelope with the
// content in chunks made here by openssl, and files that are not envelopes.
#include "books/einvoice/signed_envelope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/books/einvoice/shared_files.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::einvoice::test {
namespace {

TEST(SignedEnvelope, SharedEnvelopesUnwrapToThePlainFileByteForByte) {
  KOB_NEEDS_SHARED_DATA();
  const std::string plain = received("IT01234567890_FPR03.xml");
  ASSERT_FALSE(plain.empty());
  // The DER file and its base64 form must both unwrap to exactly the plain file's bytes.
  for (const char* name : {"IT01234567890_FPR03.xml.p7m", "IT01234567890_FPR03.base64.xml.p7m"}) {
    const std::string envelope = received(name);
    EXPECT_TRUE(SignedEnvelope::isSigned(envelope)) << name;
    std::optional<std::string> content = SignedEnvelope::content(envelope);
    ASSERT_TRUE(content) << name;
    EXPECT_EQ(*content, plain) << name;
  }
}

TEST(SignedEnvelope, PlainAndFakeFilesAreNotSigned) {
  KOB_NEEDS_SHARED_DATA();
  EXPECT_FALSE(SignedEnvelope::isSigned(received("IT01234567890_FPR03.xml")));
  // A file with a .p7m name but no envelope inside is neither signed nor readable as an invoice.
  EXPECT_FALSE(SignedEnvelope::isSigned(received("IT05979361218_fake.xml.p7m")));
  EXPECT_FALSE(SignedEnvelope::invoiceXml(received("IT05979361218_fake.xml.p7m")));
  // Legacy plain XML without a declaration reads from its prefixed root.
  std::optional<std::string> noDecl = SignedEnvelope::invoiceXml(received("IT05979361218_no_decl.xml"));
  ASSERT_TRUE(noDecl);
  // The result starts with the prefixed root at offset 0 and ends with its 23-character closing
  // tag.
  EXPECT_EQ(noDecl->rfind("<p:FatturaElettronica ", 0), 0u);
  EXPECT_EQ(noDecl->substr(noDecl->size() - 23), "</p:FatturaElettronica>");
}

TEST(SignedEnvelope, BerEnvelopeInChunksUnwrapsByteForByte) {
  KOB_NEEDS_SHARED_DATA();
  const std::string openssl = testing::findInPath("openssl");
  // Skipped when openssl is absent.
  KOB_REQUIRE_OUTSIDE(!openssl.empty(), "openssl is not on PATH");
  // The process id in the folder name keeps concurrent runs apart.
  const std::string tmp = std::filesystem::temp_directory_path() / ("kob_p7m_" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const std::string plain = receivedFolder() + "IT01234567890_FPR03.xml";
  int rc = -1;
  // A throwaway self-signed certificate and unencrypted key, made only to sign with.
  testing::runProgram({openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Prova", "-days",
                       "2", "-keyout", tmp + "/key.pem", "-out", tmp + "/cert.pem"},
                      rc);
  ASSERT_EQ(rc, 0);
  // -stream with -nodetach embeds the content and writes it with indefinite lengths. -binary keeps
  // the file's bytes unchanged.
  testing::runProgram({openssl, "cms", "-sign", "-stream", "-nodetach", "-binary", "-outform", "DER", "-in", plain,
                       "-signer", tmp + "/cert.pem", "-inkey", tmp + "/key.pem", "-out", tmp + "/ber.p7m"},
                      rc);
  ASSERT_EQ(rc, 0);
  const std::string ber = readFile(tmp + "/ber.p7m");
  // Indefinite length: the envelope really is BER with its content in chunks.
  ASSERT_GT(ber.size(), 2u);
  // 0x80 as the first length byte is the BER indefinite-length form.
  EXPECT_EQ(static_cast<unsigned char>(ber[1]), 0x80);
  std::optional<std::string> content = SignedEnvelope::content(ber);
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, readFile(plain));
  std::optional<std::string> xml = SignedEnvelope::invoiceXml(ber);
  ASSERT_TRUE(xml);
  // invoiceXml ends at the root's closing '>'.
  EXPECT_EQ(xml->back(), '>');
  std::filesystem::remove_all(tmp);
}

// Bytes before the declaration or root and after the root's closing tag are cut, and the
// simplified invoice root is also recognised. Text with no invoice root gives nothing.
TEST(SignedEnvelope, ContentIsCutAfterTheRootsClosingTag) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"junk<?xml version=\"1.0\"?><a:FatturaElettronica></a:FatturaElettronica>\r\ntrailer",
       "<?xml version=\"1.0\"?><a:FatturaElettronica></a:FatturaElettronica>"},
      {"<FatturaElettronicaSemplificata><x/></FatturaElettronicaSemplificata>zz",
       "<FatturaElettronicaSemplificata><x/></FatturaElettronicaSemplificata>"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> xml = SignedEnvelope::invoiceXml(c.text);
    ASSERT_TRUE(xml) << c.text;
    EXPECT_EQ(*xml, c.expected);
  }
  EXPECT_FALSE(SignedEnvelope::invoiceXml("no invoice here"));
}

}  // namespace
}  // namespace kob::einvoice::test
