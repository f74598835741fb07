// The start logo on the screen, and the signature settings as a person edits
// them: the record's layout, and no PIN kept (an old one is cleared).
#include <gtest/gtest.h>

#include "books/archives/signature_settings.h"
#include "books/archives/start_logo.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "tests/books/archives/company_folders_fixture.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::archives::test {
namespace {

// Checks the start logo drawn by DISPLOGO and the signature settings kept in the user table. It
// covers how SignatureSettings is split into the DESCR and FILLER of an "F" record and parsed
// back, and how the FIRMAEL form writes that record from typed keys. record() seeks by order 1 on
// "F" plus the code, then closes every area, so each read sees the committed file.
class LogoSignatureTest : public CompanyFoldersTest {
 protected:
  // DESCR and FILLER of the signature record of `code`.
  std::pair<std::string, std::string> record(const std::string& code) {
    auto t = users::UserTable::open(rt);
    dbf::WorkArea& a = t->area();
    a.setOrder(1);
    a.seek(Value::text("F" + code), false, false);
    EXPECT_TRUE(a.found()) << code;
    auto out = std::pair{std::string(a.text("DESCR")), std::string(a.text("FILLER"))};
    areas().closeAll();
    return out;
  }
};

TEST_F(LogoSignatureTest, TheLogoIsNineCentredRowsInTheFirstSlot) {
  call("DISPLOGO");
  Screen& s = rt.service<Console>().screen();
  // The nine rows are centred vertically: with a maxRow of 24, (24 - 8) / 2 + 1 gives row 9 as the
  // first.
  const int first = (s.maxRow() - 8) / 2 + 1;
  const std::string version = "Versione 1.6.029 * Build 20241014132815";
  // The version line is the eighth row, padded on the left by half the spare width.
  EXPECT_EQ(s.rowText(first + 7), std::string((s.cols() - version.size()) / 2, ' ') + version);
  EXPECT_NE(s.rowText(first + 8).find("Copyright (c) KOB"), std::string::npos);
  // The rows just outside the nine are blank, while the first of them is not.
  EXPECT_EQ(s.rowText(first - 1), "");
  EXPECT_EQ(s.rowText(first + 9), "");
  EXPECT_NE(s.rowText(first), "");
  const int col = s.cols() / 2;
  EXPECT_EQ(s.attrAt(first + 7, col), rt.service<forms::ColourSlots>().slot(1));
  for (const auto& line : logoLines(2024)) EXPECT_LE(line.size(), 128u);
  EXPECT_NE(logoLines(2031)[8].find(U"2031"), std::u32string::npos);
}

TEST_F(LogoSignatureTest, RecordLayout) {
  const std::string path = "/opt/firma/programma-di-firma-molto-lungo/bin/firma";
  SignatureSettings s{'P', 'A', path};
  const std::string descr = signatureDescr(s), filler = signatureFiller(s);
  // DESCR is eight blanks, the two letters, then the path from character 35 padded to 20; FILLER
  // is the first 35 characters. The 51-character path here splits into 35 + 16.
  EXPECT_EQ(descr, std::string(8, ' ') + "PA" + padRight(path.substr(35), 20));
  EXPECT_EQ(filler, path.substr(0, 35));
  // Parsing joins FILLER and the tail of DESCR back into the full path.
  const SignatureSettings back = parseSignature(descr, filler);
  EXPECT_EQ(back.invoices, 'P');
  EXPECT_EQ(back.program, 'A');
  EXPECT_EQ(back.path, path);
}

TEST_F(LogoSignatureTest, TheFormWritesTheRecordWithoutAPin) {
  {
    auto t = users::UserTable::open(rt);
    dbf::WorkArea& a = t->area();
    ASSERT_TRUE(a.append(false));
    a.put("TIPO", Value::text("F"));
    a.put("CODICE", Value::text("000"));
    a.put("DESCR", Value::text("12345678TF"));
    ASSERT_TRUE(a.commit());
    areas().closeAll();
  }
  // Queued keys answer the two letters and the path; F10 saves.
  type("PA/usr/bin/firma\r");
  backend->key(key::kF10);
  call("FIRMAEL");
  auto [descr, filler] = record("000");
  EXPECT_EQ(descr.substr(0, 10), std::string(8, ' ') + "PA");
  EXPECT_EQ(trimmed(filler), "/usr/bin/firma");

  // With "F" the path is not asked for, and FILLER comes back empty.
  type("TF");  // the path is skipped for "F" and cleared
  backend->key(key::kF10);
  call("FIRMAEL");
  std::tie(descr, filler) = record("000");
  EXPECT_EQ(descr.substr(0, 10), std::string(8, ' ') + "TF");
  EXPECT_EQ(trimmed(filler), "");
}

}  // namespace
}  // namespace kob::archives::test
