// The client dump planned and written against a company folder: parties
// found by VAT number under another code, a code taken by another party,
// the purchase's sides and numbering, the nearest VAT code, the customer
// made from a supplier, duplicates on a second run, refusals with their
// line, and the books sound after every import.
#include <gtest/gtest.h>

#include "books/importers/nafta_plan.h"
#include "tests/books/importers/client_import_fixture.h"
#include "tests/books/importers/outside_balance.h"

namespace kob::importers::test {
namespace {

// Fixture built on the client-import fixture. It seeds the party area, runs the whole import in
// the order the writer needs, then reads back parties and journal rows.
class NaftaImport : public ClientImportTest {
 protected:
  // Appends a party record straight to the area, with no matching. This lets a test occupy the
  // codes the dump asks for. AGGANC follows the first letter of kind: one value for 'C', the other
  // for anything else.
  void storeParty(const char* kind, const char* code, const char* name, const char* vat) {
    appendAsIs("ana", {{"TIPO", txt(kind)}, {"CODICE", txt(code)}, {"RAGSOC", txt(name)}, {"PARIVA", txt(vat)},
                       {"AGGANC", txt(kind[0] == 'C' ? "120101" : "320101")}});
  }

  // Keeps the plan apart from the counts. The plan's refusals come from reading the dump; the
  // counts' refusals and duplicates come from writing it.
  struct Run {
    ImportPlan plan;
    ImportCounts counts;
  };
  // Plans first, so the PartyBook learns every party the documents name. Then it writes the
  // parties, then the documents, so every row names a code already stored. A failed setup is only
  // reported, and its value is still used.
  Run import(const std::string& bytes) {
    const ImportContext ctx = context();
    Result<NaftaSetup> setup = naftaSetup(rt);
    EXPECT_TRUE(setup.ok()) << setup.message;
    const SourceFile source = sourceLines("nafta.txt", bytes, ReadMode::ToEnd);
    PartyBook book(area("ana"));
    Run r;
    r.plan = planNafta(ctx, source, setup.value, book);
    const common::Outcome parties = book.write(ctx);
    EXPECT_TRUE(parties.ok()) << parties.message;
    r.counts = writePlan(ctx, r.plan);
    return r;
  }
};

const char* const kDump =
    "-- dump of the client's database\r\n"
    "INSERT INTO `clienti` VALUES (1,'Bar Sport','Via Roma 1','20100','Milano',0,0,'','02123',0,'01111111111','');\r\n"
    "INSERT INTO `fornitori` VALUES (7,'Olio Spa','Via Po 2','Torino','10100',0,0,'011',0,'','02222222222',''),"
    "(8,'Vino Srl','Via Isonzo 3','Asti','14100',0,0,'',0,'','03333333333','');\r\n"
    "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','FT12',7,0,'100.05');\r\n"
    "INSERT INTO `fatture` VALUES (1,4,0,'2026-04-01',1,0,0,0,0,0,0,'10.05','2.21','12.26');\r\n"
    "INSERT INTO `istanze` VALUES (1,5,'2026-05-02',8,0,'50.00');";

TEST_F(NaftaImport, WritesPartiesAndDocumentsAsTheirRulesSay) {
  storeParty("C", "000001", "ALTRO CLIENTE", "09999999999");  // holds the dump's customer code
  storeParty("F", "000044", "OLIO SPA", "02222222222");       // the dump's supplier 7, by VAT number
  const Run r = import(kDump);
  EXPECT_TRUE(r.plan.refused.empty()) << r.plan.refused[0].reason;
  EXPECT_EQ(r.counts.written, 3);
  EXPECT_TRUE(r.counts.refused.empty()) << r.counts.refused[0].reason;
  // The customer's code is taken by another party: the next free one.
  EXPECT_EQ(partyField('C', "000002", "RAGSOC"), "BAR SPORT");
  EXPECT_EQ(partyField('C', "000001", "RAGSOC"), "ALTRO CLIENTE");
  // The supplier found by VAT number keeps its code; the new one takes the dump's.
  EXPECT_EQ(partyField('F', "000044", "NOTE"), "000007");
  EXPECT_EQ(partyField('F', "000007", "RAGSOC"), "(none)");
  EXPECT_EQ(partyField('F', "000008", "RAGSOC"), "VINO SRL");
  // The VAT-free document's customer: a full record made from the supplier.
  EXPECT_EQ(partyField('C', "000003", "RAGSOC"), "VINO SRL");
  EXPECT_EQ(partyField('C', "000003", "PARIVA"), "03333333333");
  EXPECT_EQ(partyField('C', "000003", "INDIRI"), "Via Isonzo 3");
  EXPECT_EQ(partyField('C', "000003", "AGGANC"), "120101");
  // The purchase of 100.05 splits into 83.37 cost and 16.68 VAT at 20, because 100.05 × 20 / 120 =
  // 16.675 rounds to 16.68. The sale keeps the dump's 10.05 and 2.21 and takes code 22, since 2.21
  // / 10.05 ≈ 22.0%. The instance has no VAT row, so it gets two rows.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "A  000001 A F 000044 0.00 100.05       0.00",
                        "A  000001 I G 600101 83.37 0.00  20   16.68",
                        "A  000001 R G 140101 16.68 0.00       0.00",
                        "V  000004 A C 000002 12.26 0.00       0.00",
                        "V  000004 J G 500101 0.00 10.05  22   2.21",
                        "V  000004 R G 360101 0.00 2.21       0.00",
                        "V  000005 A C 000003 50.00 0.00       0.00",
                        "V  000005 J G 500101 0.00 50.00  70   0.00",
                    }));
  expectSoundBooks();
  const size_t before = movRows();
  // A second run of the same dump must find all three documents already in the journal and write
  // nothing. The customer made from supplier 8 must be found again, not created anew on 000004.
  const Run again = import(kDump);
  EXPECT_EQ(again.counts.written, 0);
  EXPECT_EQ(again.counts.duplicates, 3);
  EXPECT_EQ(movRows(), before);
  EXPECT_EQ(partyField('C', "000004", "RAGSOC"), "(none)");
  expectSoundBooks();
  // Closing every area flushes the tables, so the outside reader checks the files as written,
  // expecting three balanced documents.
  areas().closeAll();
  expectBalancedByDbfread(dir, 3);
}

struct BadLine {
  const char* name;
  const char* bytes;
  // Line the refusal must name, or 0 when the tail must import without any refusal.
  int line;
  const char* why;
  // Documents expected written; each adds three journal rows, which the movRows check relies on.
  int written;
};

class NaftaLines : public NaftaImport, public ::testing::WithParamInterface<BadLine> {};

TEST_P(NaftaLines, RefusesWithTheLine) {
  const BadLine& b = GetParam();
  const std::string parties =
      "INSERT INTO `fornitori` VALUES (7,'Olio','Via Po','Torino','10100',0,0,'',0,'','02222222222','');\n";
  const size_t before = movRows();
  const Run r = import(parties + b.bytes);
  ASSERT_EQ(r.counts.refused.size(), b.line ? 1u : 0u);
  if (b.line) {
    EXPECT_EQ(r.counts.refused[0].line, b.line);
    EXPECT_EQ(r.counts.refused[0].file, "nafta.txt");
    EXPECT_NE(r.counts.refused[0].reason.find(b.why), std::string::npos) << r.counts.refused[0].reason;
  }
  EXPECT_EQ(r.counts.written, b.written);
  EXPECT_EQ(movRows(), before + 3 * b.written);
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Dump, NaftaLines,
    ::testing::Values(
        BadLine{"BadDate", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-13-05','1',7,0,'12.00');", 2,
                "Data non valida", 0},
        BadLine{"BadAmount", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1',7,0,'12,00');", 2,
                "Totale non valido", 0},
        BadLine{"AnotherYear", "INSERT INTO `fatture_fornitori` VALUES (1,'2025-03-05','1',7,0,'12.00');", 2, "2025",
                0},
        BadLine{"RegisteredNextYear", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-12-28','1',7,0,'12.00');", 2,
                "2027", 0},
        BadLine{"UnknownSupplier", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1',9,0,'12.00');", 2,
                "Fornitore 000009 non presente in anagrafica", 0},
        BadLine{"BadStatement", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05,'1',7,0,'12.00');", 2,
                "INSERT non valida", 0},
        BadLine{"BlankLineInside",
                "\nINSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1',7,0,'12.00');\n", 0, "", 1},
        // A statement inside a comment is no statement; one after it is.
        BadLine{"InsertInsideABlockComment",
                "/* kept aside:\nINSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1',7,0,'12.00');\n*/\n"
                "INSERT INTO `fatture_fornitori` VALUES (2,'2026-03-06','2',7,0,'6.00'); -- the one to import",
                0, "", 1},
        BadLine{"EscapedZeroByte", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1\\0',7,0,'12.00');", 2,
                "carattere di controllo 0x00", 0},
        BadLine{"RawEscapeByte", "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1\x1B',7,0,'12.00');", 2,
                "carattere di controllo 0x1B in posizione 58", 0},
        BadLine{"LoneCrLineEnds",
                "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1',7,0,'12.00');\r"
                "INSERT INTO `fatture_fornitori` VALUES (2,'2026-03-06','2',7,0,'6.00');\r",
                0, "", 2},
        BadLine{"CrLfAndNoLineEnd",
                "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','1',7,0,'12.00');\r\n"
                "INSERT INTO `fatture_fornitori` VALUES (2,'2026-03-06','2',7,0,'6.00');",
                0, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Planning and the party write run normally; only the journal write fails. Each of the three
// documents is refused with its own line, the first two with 4 and 5. The in-memory folder must
// then hold no document at all, not part of one.
TEST_F(NaftaImport, AWriteFaultOnTheJournalLeavesNoDocument) {
  const ImportContext ctx = intoMemory();
  Result<NaftaSetup> setup = naftaSetup(rt);
  PartyBook book(area("ana"));
  const ImportPlan plan = planNafta(ctx, sourceLines("nafta.txt", kDump, ReadMode::ToEnd), setup.value, book);
  ASSERT_TRUE(book.write(ctx).ok());
  const ImportCounts counts = writeFailing(ctx, plan);
  EXPECT_EQ(counts.written, 0);
  ASSERT_EQ(counts.refused.size(), 3u);
  EXPECT_EQ(counts.refused[0].line, 4);
  EXPECT_EQ(counts.refused[1].line, 5);
  EXPECT_NE(counts.refused[0].reason.find("Registrazione interrotta"), std::string::npos) << counts.refused[0].reason;
  expectNothingWrittenInMemory();
}

// The plan gives supplier 8 the free code 000008. A party stored there before the write makes the
// whole party write fail. The unchanged record count shows no party of the batch was stored, not
// even those whose codes were still free.
TEST_F(NaftaImport, ACodeTakenMeanwhileRefusesThePartiesWhole) {
  const ImportContext ctx = context();
  Result<NaftaSetup> setup = naftaSetup(rt);
  PartyBook book(area("ana"));
  (void)planNafta(ctx, sourceLines("nafta.txt", kDump, ReadMode::ToEnd), setup.value, book);
  storeParty("F", "000008", "ALTRO", "04444444444");  // another workstation, after the plan
  const size_t before = area("ana").table().recCount();
  const common::Outcome out = book.write(ctx);
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("Anagrafica F 000008 gi\xE0 presente"), std::string::npos) << out.message;
  EXPECT_EQ(area("ana").table().recCount(), before);
}

TEST_F(NaftaImport, AnUnknownStatementTableIsSkippedAndAShortTupleRefused) {
  const Run r = import("INSERT INTO `utenti` VALUES (1,'x');\nINSERT INTO `fatture` VALUES (1,2);\n");
  ASSERT_EQ(r.plan.refused.size(), 1u);
  EXPECT_EQ(r.plan.refused[0].line, 2);
  EXPECT_NE(r.plan.refused[0].reason.find("almeno 14 valori"), std::string::npos);
}

}  // namespace
}  // namespace kob::importers::test
