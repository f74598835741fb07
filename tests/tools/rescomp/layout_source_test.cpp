// The layout syntax: what a source compiles to, read back as the report
// engine reads it, and every fault reported with its file and line.
#include <gtest/gtest.h>

#include <string>

#include "vorlan/resources/resource_file.h"
#include "platform/files/filesystem.h"
#include "platform/files/handles.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "tools/rescomp/source_error.h"
#include "vorlan/report/layout_record.h"

namespace kob::rescomp {
namespace {

// Uses every element. The text item with escaped double quotes and the raw escape byte in init
// test how texts are written.
constexpr const char* kLayout =
    "# a layout of every element\n"
    "page     66 132 3\n"
    "paper    \"A4\"\n"
    "orient   \"L\"\n"
    "margins  -1 5\n"
    "copies   2\n"
    "init     \"\x1B@\"\n"
    "prepare  \"ThisReport():PageNum := 4\"\n"
    "skipper  \"PrintWf(wcond, fcond)\"\n"
    "variable cdare N \"cdare + prs->dare\"\n"
    "variable cDes C \"prs->descr\"\n"
    "break \"prs->mastro\"\n"
    "  footer 2 r\n"
    "    item 1 0\n"
    "      expr    \"cdare\"\n"
    "      picture \"@ZE 99,999.99\"\n"
    "      attr    \"=MarcaOrfani()\"\n"
    "      reset\n"
    "    end\n"
    "  end\n"
    "end\n"
    "break \"prs->conto\"\n"
    "  header 0 i\n"
    "  end\n"
    "end\n"
    "condition \"prs->dare > 0\"\n"
    "  after 1 R\n"
    "    text 1 0 \"dare \\\"alto\\\"\"\n"
    "  end\n"
    "end\n"
    "detail 1 r\n"
    "  print 1 0 \"prs->conto\"\n"
    "  text  0 -1 \"Riporto :\"\n"
    "  print 2 0 \"!hsep:=\"\n"
    "end\n"
    "summary 1 A\n"
    "  text 0 5 \"fine\"\n"
    "end\n";

// The layout `name` of a container, read as the report engine reads it.
report::LayoutRecord readBack(Runtime& rt, const std::string& container, const std::string& key) {
  // Starts the resource file on the container, seeks the record by key and decodes it with the
  // reader the report engine uses.
  auto& resources = rt.service<res::ResourceFile>();
  EXPECT_TRUE(resources.start(rt, container, "KOB", "", "1.0"));
  bool found = false;
  resources.seek(rt, key, &found);
  EXPECT_TRUE(found);
  std::optional<res::ResourceReader> in = resources.reader(rt);
  return report::LayoutRecord::read(*in);
}

TEST(LayoutSource, EveryElementReadsBackAsWritten) {
  ContainerWriter writer("KOB", "1.0");
  // A second layout is stored before the one under test, so reading it back must go through the
  // container's directory.
  writer.add("fprima", LayoutSource::compile("page 10 10 0\nskipper \".f.\"\n", "p.lay"), "p.lay");
  const RecordImage image = LayoutSource::compile(kLayout, "t.lay");
  writer.add("smastrin", image, "t.lay");
  Runtime rt;
  const report::LayoutRecord r = readBack(rt, writer.finish(), "smastrin");
  EXPECT_EQ(r.pageLen, 66);
  EXPECT_EQ(r.pageWid, 132);
  EXPECT_EQ(r.footLen, 3);
  EXPECT_EQ(r.paperType, "A4");
  EXPECT_EQ(r.orient, "L");
  EXPECT_EQ(r.topMargin, -1);
  EXPECT_EQ(r.leftMargin, 5);
  EXPECT_EQ(r.copies, 2);
  EXPECT_EQ(r.initPrn, "\x1B@");
  EXPECT_EQ(r.prepare, "ThisReport():PageNum := 4");
  EXPECT_EQ(r.skipper, "PrintWf(wcond, fcond)");
  EXPECT_EQ(r.varNames, (std::vector<std::string>{"cdare", "cDes"}));
  EXPECT_EQ(r.varExpressions, (std::vector<std::string>{"cdare + prs->dare", "prs->descr"}));
  EXPECT_EQ(r.varTypes, "NC");
  ASSERT_EQ(r.breaks.size(), 2u);
  EXPECT_EQ(r.breaks[0].expression, "prs->mastro");
  // The break's first part is absent and its second present, because only a footer was given.
  EXPECT_FALSE(r.breaks[0].first.exists);  // a footer without a header
  ASSERT_TRUE(r.breaks[0].second.exists);
  const report::LayoutItem& total = r.breaks[0].second.items.at(0);
  EXPECT_EQ(total.expression, "cdare");
  EXPECT_EQ(total.picture, "@ZE 99,999.99");
  EXPECT_EQ(total.attributes, "=MarcaOrfani()");
  EXPECT_TRUE(total.reset);
  EXPECT_TRUE(r.breaks[1].first.exists);  // a header without items
  EXPECT_TRUE(r.breaks[1].first.empty());
  EXPECT_EQ(r.breaks[1].first.mode, 'i');
  ASSERT_EQ(r.conditions.size(), 1u);
  EXPECT_FALSE(r.conditions[0].first.exists);
  EXPECT_EQ(r.conditions[0].second.mode, 'R');
  // A text that holds double quotes is written wrapped in single quotes.
  EXPECT_EQ(r.conditions[0].second.items.at(0).expression, "'dare \\\"alto\\\"'");
  const report::LayoutSection& detail = r.sections[2];
  ASSERT_EQ(detail.items.size(), 3u);
  EXPECT_EQ(detail.height, 1);
  EXPECT_EQ(detail.items[1].col, -1);
  // Plain text is written wrapped in double quotes. A print item is written as its expression
  // unchanged, as in the next check.
  EXPECT_EQ(detail.items[1].expression, "\"Riporto :\"");
  EXPECT_EQ(detail.items[2].expression, "!hsep:=");
  EXPECT_EQ(detail.items[2].row, 2);
  EXPECT_FALSE(r.sections[0].exists);
  EXPECT_FALSE(r.sections[1].exists);
  EXPECT_FALSE(r.sections[3].exists);
  // Summary mode 'A' reads back as a new page.
  EXPECT_TRUE(r.sections[4].newPage());
  EXPECT_EQ(r.sections[4].items.at(0).col, 5);
}

// The formula is stored with its item, and the item after it must still read back whole.
TEST(LayoutSource, AFormulaReadsBackWithItsItemAndTheItemsAfterIt) {
  ContainerWriter writer("KOB", "1.0");
  writer.add("sformule",
             LayoutSource::compile("page 66 80 0\nskipper \".t.\"\ndetail 1 r\n"
                                   "  item 0 0\n    expr \"prs->dare\"\n    reset\n"
                                   "    formula \"=IF(B{r}=0,\"\",C{r-1})\"\n  end\n"
                                   "  item 0 20\n    expr \"prs->avere\"\n    picture \"999\"\n  end\nend\n",
                                   "f.lay"),
             "f.lay");
  Runtime rt;
  const report::LayoutRecord r = readBack(rt, writer.finish(), "sformule");
  const report::LayoutSection& detail = r.sections[2];
  ASSERT_EQ(detail.items.size(), 2u);
  EXPECT_EQ(detail.items[0].formula, "=IF(B{r}=0,\"\",C{r-1})");
  EXPECT_TRUE(detail.items[0].reset);
  EXPECT_EQ(detail.items[1].expression, "prs->avere");
  EXPECT_EQ(detail.items[1].picture, "999");
  EXPECT_EQ(detail.items[1].formula, "");
  EXPECT_EQ(detail.items[1].col, 20);
}

TEST(LayoutSource, BlocksComeFirstAndEndWhereTheHeaderBegins) {
  const RecordImage image = LayoutSource::compile(kLayout, "t.lay");
  // Blocks: break 1 footer (one item), break 2 header (none), condition
  // after (one item), detail (three items), summary (one item).
  auto itemSize = [](size_t attr, size_t expr, size_t pic) { return 2 + 2 + 1 + 2 + attr + 2 + expr + 2 + pic; };
  // Each block has 5 bytes of its own, and each item 11 bytes plus its three strings. Footer item:
  // 11+14+5+13 = 43. The compiled texts count their added quotes: "'dare \"alto\"'" is 15 and
  // "\"Riporto :\"" is 11.
  const size_t blocks = 5 * 5 + itemSize(14, 5, 13) + itemSize(0, 15, 0) + itemSize(0, 10, 0) +
                        itemSize(0, 11, 0) + itemSize(0, 7, 0) + itemSize(0, 6, 0);
  // entry() is where the header begins, which is the total size of the blocks before it.
  EXPECT_EQ(image.entry(), blocks);
  // Each written block leaves one fixup for its offset to be filled in.
  EXPECT_EQ(image.fixups().size(), 5u);  // detail, summary, two break blocks, one conditional block
}

TEST(LayoutSource, AnEmptyLayoutHasNoBlocks) {
  // No sections, breaks or conditions, so no blocks are written and the header starts at byte 0.
  const RecordImage image = LayoutSource::compile("page 66 80 0\nskipper \".t.\"\n", "e.lay");
  EXPECT_EQ(image.entry(), 0u);
  EXPECT_TRUE(image.fixups().empty());
  // 5 offsets, 3 numbers, 2 empty strings, 3 numbers, the initialisation
  // (empty), prepare and skipper (".t." each), 3 counts.
  EXPECT_EQ(image.size(), 20u + 6 + 4 + 6 + 2 + 5 + 5 + 6);
}

// A faulty layout, the line it must be reported at, and a part of the message.
struct FaultCase {
  const char* source;
  int line;
  const char* message;
};

TEST(LayoutSource, FaultsAreReportedWithTheirLine) {
  const FaultCase cases[] = {
      {"skipper \".t.\"\n", 1, "manca \"page\""},
      {"page 66 80 3\n", 1, "manca \"skipper\""},
      {"page 66 80 70\n", 1, "più righe di piede"},
      {"page 66 80 3\npage 66 80 3\n", 2, "\"page\" ripetuto"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 x\nend\n", 3, "modo della sezione non valido"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\nend\ndetail 1 r\nend\n", 5, "sezione \"detail\" ripetuta"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n", 3, "sezione non chiusa"},
      {"page 66 80 3\nskipper \".t.\"\nvariable 1x N \"1\"\n", 3, "nome di variabile non valido"},
      {"page 66 80 3\nskipper \".t.\"\nvariable a N \"1\"\nvariable A C \"''\"\n", 4, "variabile \"A\" ripetuta"},
      {"page 66 80 3\nskipper \".t.\"\nvariable a X \"1\"\n", 3, "tipo di variabile non valido"},
      {"page 66 80 3\nskipper \".t.\"\nvariable a N \"1\xC2\xA7" "2\"\n", 3, "\"§\" non ammesso"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n print 0 0 \"!box:1\"\nend\n", 4, "direttiva sconosciuta"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n item 0 0\n end\nend\n", 5, "elemento senza \"expr\""},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n text 0 0 \"a\"b'c]\"\nend\n", 4, "testo con"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n item 0 0\n  colour \"x\"\n end\nend\n", 5, "voce di elemento sconosciuta"},
      {"page 66 80 3\nskipper \".t.\"\nbreak \"a\"\n before 0 r\n end\nend\n", 4, "atteso \"header\""},
      {"page 66 80 3\nskipper \".t.\"\nbreak \"a\"\nend\nbreak \"a\"\nend\nbreak \"a\"\nend\nbreak \"a\"\nend\n"
       "break \"a\"\nend\nbreak \"a\"\nend\n",
       13, "al massimo 5"},
      {"page 66 80 3\nskipper \"  \"\n", 2, "espressione vuota"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n item 0 0\n  expr \"1\"\n  formula \"=A{x}\"\n end\nend\n", 6,
       "formula non valida"},
      {"page 66 80 3\nskipper \".t.\"\ndetail 1 r\n item 0 0\n  expr \"1\"\n  formula \"A1\"\n end\nend\n", 6,
       "formula non valida"},
      {"page 66 80 3\nskipper \".t.\"\nfooter 1 r\nend\n", 3, "parola chiave sconosciuta"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      LayoutSource::compile(c.source, "x.lay");
      ADD_FAILURE() << "no fault";
    } catch (const SourceError& e) {
      EXPECT_EQ(e.file(), "x.lay");
      EXPECT_EQ(e.line(), c.line);
      // Only a fragment of the message is checked, as a substring.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kob::rescomp
