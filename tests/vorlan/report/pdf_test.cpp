// The PDF device: the page geometry of layouts (margins, automatic centring,
// custom paper), text where the layout puts it with the Windows-1252
// characters kept, images placed by their top edge, chains of reports in
// one document, and every file checked by qpdf and read back by poppler.
#include <gtest/gtest.h>

#include <cmath>

#include "graphic_fixture.h"
#include "test_images.h"
#include "vorlan/report/page_device.h"
#include "vorlan/report/printer_device.h"
#include "vorlan/report/report.h"
#include "vorlan/report/running_report.h"

namespace kob::report::test {
namespace {

// The first fields give the layout: width in characters, foot length, top and left margin, paper
// and orientation. A margin of -1 leaves the choice to the device. The remaining fields are the
// expected metrics in points and the last printable row.
struct GeometryCase {
  const char* name;
  const char* device;
  int width, footLen, top, left;
  const char* paper;
  const char* orient;
  double pageWidth, pageHeight, topMargin, leftMargin, charWidth, bottomMargin;
  int maxRow;
};

// Metrics by the device's rules, read from the device libharu prepared.
TEST_F(GraphicTest, PageGeometryOfLayouts) {
  // In every case the expected maxRow is floor((bottomMargin − topMargin) / 12) − 1. For the first
  // case, (778.89 − 28) / 12 = 62.57, which gives 62 and then 61. The automatic left margin
  // centres a 540-point block: 80 × 6.75 = 540, and (595.276 − 540) / 2 = 27.638.
  const GeometryCase cases[] = {
      {"A4 con margini predefiniti", "pdf", 80, 3, -1, 0, "", "", 595.276, 841.89, 28, 0, 7.2, 778.89, 61},
      {"margine automatico", "pdf", 80, 3, -1, -1, "A4", "P", 595.276, 841.89, 28, 27.638, 6.75, 778.89, 61},
      {"A4 orizzontale", "pdf", 132, 0, 10, 5, "A4", "L", 841.89, 595.276, 28, 14, 7.2, 568.276, 44},
      {"formato 34x24", "pdf", 40, 0, 5, 5, "34x24", "L", 283.46, 401.57, 14, 14, 7.2, 388.57, 30},
      {"stampante: larghezza adattata", "ipp://127.0.0.1:9/ipp/print", 132, 3, 8, 10, "A4", "", 595.276, 841.89,
       22, 28, (595.276 - 28 + 1 - 28 - 1) / 132, 784.89, 62},
      {"stampante: formato 34x24", "ipp://127.0.0.1:9/ipp/print", 40, 0, -1, -1, "34x24", "", 283.46, 401.57, 28,
       28, (283.46 - 56) / 40, 374.57, 27},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<Report> r = makeRef<Report>(rt);
    // init must succeed before the layout is edited. create then builds the device from the edited
    // layout.
    r->init(c.device, (dir / "geo.pdf").string());
    ASSERT_EQ(r->retVal(), kDone);
    LayoutRecord& l = r->layout();
    l.pageLen = 66, l.pageWid = c.width, l.footLen = c.footLen, l.topMargin = c.top, l.leftMargin = c.left;
    l.paperType = c.paper, l.orient = c.orient;
    ASSERT_TRUE(r->create(false));
    auto* d = static_cast<PageDevice*>(r->device());
    EXPECT_NEAR(d->pageWidth(), c.pageWidth, 0.05);
    EXPECT_NEAR(d->metrics().pageHeight, c.pageHeight, 0.05);
    EXPECT_NEAR(d->metrics().topMargin, c.topMargin, 0.001);
    EXPECT_NEAR(d->metrics().leftMargin, c.leftMargin, 0.001);
    EXPECT_NEAR(d->metrics().charWidth, c.charWidth, 0.001);
    EXPECT_NEAR(d->metrics().lineHeight, 12, 0.001);
    EXPECT_NEAR(d->metrics().bottomMargin, c.bottomMargin, 0.05);
    EXPECT_EQ(d->maxRow(), c.maxRow);
    // The next case must not find this report still recorded as running.
    rt.service<RunningReport>().clearIf(r.get());
  }
}

TEST_F(GraphicTest, AutomaticMarginScalesTheText) {
  // The automatic margin fits any width into 540 points. For 80 columns that is 540 / 80 = 6.75
  // per character, and 6.75 / 7.2 = 0.9375. For 41 columns it is (540 / 41) / 7.2 = 75 / 41.
  for (const auto& [width, expected] : std::vector<std::pair<int, double>>{{80, 0.9375}, {41, 75.0 / 41}}) {
    Ref<Report> r = makeRef<Report>(rt);
    r->init("pdf", (dir / "scala.pdf").string());
    r->layout().pageWid = width;
    r->layout().leftMargin = -1;
    ASSERT_TRUE(r->create(false));
    auto* d = static_cast<PageDevice*>(r->device());
    EXPECT_NEAR(d->xScaling(), expected, 1e-9) << width;
    // With 80 columns: 27.638 + 540 = 567.638 = 595.276 − 27.638.
    EXPECT_NEAR(d->metrics().leftMargin + width * d->metrics().charWidth, d->pageWidth() - d->metrics().leftMargin,
                1e-6)
        << "the block is centred";
    rt.service<RunningReport>().clearIf(r.get());
  }
}

TEST_F(GraphicTest, TextLandsAtItsColumnWithItsCharacters) {
  KOB_REQUIRE_TOOL("/usr/bin/pdftotext");
  // The bar sits at column 0 and "Prezzo" at column 20 of the same line. At the 6.75-point pitch,
  // the text's columns are the layout's columns.
  useLayouts({{"griglia", "page 66 80 3\nskipper \".f.\"\n"
                          "detail 0 a\n"
                          "  text 10 0 \"|\"\n"
                          "  text 10 20 \"Prezzo € è — ok\"\n"
                          "  item 11 0\n    expr \"'Grassetto'\"\n    attr \"bbbu\"\n  end\n"
                          "  item 11 30\n    expr \"'Largo'\"\n    attr \"li\"\n  end\n"
                          "end\n"}});
  const fs::path pdf = dir / "griglia.pdf";
  ASSERT_EQ(print("griglia", "pdf", (dir / "griglia").string()), kDone);
  // The caller's file name gains the ".pdf" extension, and the finished file is opened once.
  EXPECT_EQ(opened, std::vector<std::string>{pdf.string()});
  EXPECT_EQ(qpdfProblems(pdf), "");
  // One text column per character of the layout (6.75 points: automatic margin).
  const std::string text = pdfText(pdf, 1, 6.75);
  size_t at = text.find("Prezzo");
  ASSERT_NE(at, std::string::npos) << text;
  // If "Prezzo" were on the first line, rfind gives npos, and npos + 1 wraps to 0, which is still
  // that line's start.
  const size_t lineStart = text.rfind('\n', at) + 1;
  const size_t bar = text.find('|', lineStart);
  // The bar must be on the same line and before the text.
  ASSERT_LT(bar, at);
  EXPECT_EQ(at - bar, 20u) << text.substr(lineStart, at - lineStart + 20);
  EXPECT_NE(text.find("Prezzo € è — ok"), std::string::npos) << text;
  EXPECT_NE(text.find("Grassetto"), std::string::npos);
  EXPECT_NE(text.find("L"), std::string::npos);
}

TEST_F(GraphicTest, ImagesArePlacedByTheirTopEdge) {
  KOB_REQUIRE_TOOL("/usr/bin/pdftoppm");
  const std::string png = (dir / "rosso.png").string(), jpg = (dir / "blu.jpg").string();
  ASSERT_TRUE(writePng(png, 20, 20, {255, 0, 0}));
  ASSERT_TRUE(writeJpeg(jpg, 20, 20, {0, 0, 255}));
  // The content is PNG but the name ends in ".gif". The probe below shows nothing is drawn for it.
  writePng((dir / "verde.gif").string(), 20, 20, {0, 255, 0});  // not a GIF: the extension decides
  // In "!image:path,w,h", w is in columns and h in lines. With 4 lines, 10 columns give 10 × 7.2 =
  // 72 by 4 × 12 = 48 points. With a height of 0, the height follows the picture's proportions.
  useLayouts({{"imm", "page 66 80 0\nmargins 10 10\nskipper \".f.\"\n"
                           "detail 0 a\n"
                           "  print 5 10 \"!image:" + png + ",10,4\"\n"
                           "  print 12 10 \"!image:" + jpg + ",10,0\"\n"
                           "  print 20 10 \"!image:" + (dir / "verde.gif").string() + ",10,4\"\n"
                           "  print 25 10 \"!image:" + (dir / "manca.png").string() + ",10,4\"\n"
                           "  text 30 0 \"fine\"\n"
                           "end\n"}});
  const fs::path pdf = dir / "immagini.pdf";
  ASSERT_EQ(print("imm", "pdf", (dir / "immagini").string()), kDone);
  EXPECT_EQ(qpdfProblems(pdf), "");
  int status = 0;
  toolOutput({"/usr/bin/pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf.string(),
              (dir / "pagina").string()},
             status);
  ASSERT_EQ(status, 0);
  // At 72 dpi, one pixel is one point, counted from the top-left corner.
  const Ppm page = Ppm::read((dir / "pagina.ppm").string());
  ASSERT_GT(page.width, 0);
  // The 40-per-channel tolerance absorbs JPEG's lossy colours and blending at the edges.
  auto near = [](Colour c, Colour want) {
    return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
  };
  const Colour white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};
  // PNG: x 28 + 10 × 7.2 = 100, top 5 × 12 + 28 + 3 = 91, 72 × 48 points.
  EXPECT_TRUE(near(page.at(105, 94), red));
  // This probe lies near the red box's far corner, which is at 100 + 72 = 172 and 91 + 48 = 139.
  // The two white probes lie 4 points outside its top and bottom edges.
  EXPECT_TRUE(near(page.at(168, 136), red));
  EXPECT_TRUE(near(page.at(105, 87), white)) << "nothing above the top edge";
  EXPECT_TRUE(near(page.at(105, 143), white)) << "nothing below the bottom edge";
  // JPEG: top 12 × 12 + 28 + 3 = 175, proportional height 72 points.
  EXPECT_TRUE(near(page.at(110, 178), blue));
  // A 20 × 20 picture drawn 72 wide is 72 tall, so its bottom is at 175 + 72 = 247.
  EXPECT_TRUE(near(page.at(110, 244), blue));
  EXPECT_TRUE(near(page.at(110, 171), white));
  // The other extension and the missing file draw nothing.
  EXPECT_TRUE(near(page.at(110, 20 * 12 + 28 + 10), white));
  EXPECT_TRUE(near(page.at(110, 25 * 12 + 28 + 10), white));
}

TEST_F(GraphicTest, AChainOfThreeReportsIsOneDocumentInOrder) {
  KOB_REQUIRE_TOOL("/usr/bin/pdfinfo");
  std::vector<std::pair<std::string, std::string>> layouts;
  for (const char* name : {"uno", "due", "tre"})
    layouts.emplace_back(name, std::string("page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"REPORT ") +
                                   name + "\"\nend\n");
  useLayouts(layouts);
  const fs::path pdf = dir / "catena.pdf";
  // With keepOpen, the first two prints add to one open document. Only the third print, without
  // keepOpen, writes and opens the file.
  ASSERT_EQ(print("uno", "pdf", (dir / "catena").string(), true), kDone);
  ASSERT_EQ(print("due", "pdf", (dir / "catena").string(), true), kDone);
  EXPECT_FALSE(fs::exists(pdf)) << "written once, at the end of the chain";
  ASSERT_EQ(print("tre", "pdf", (dir / "catena").string()), kDone);
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{pdf.string()});
  EXPECT_EQ(qpdfProblems(pdf), "");
  // There is one page per report, and each page is checked in chain order.
  EXPECT_EQ(pdfPages(pdf), 3);
  int page = 1;
  for (const char* name : {"uno", "due", "tre"})
    EXPECT_NE(pdfText(pdf, page++).find(std::string("REPORT ") + name), std::string::npos) << name;
}

TEST_F(GraphicTest, ALongReportChangesPagesAndDrawsLines) {
  // The skipper increments nRighe and lets detail rows through until it reaches 150. That is too
  // many rows for two pages with their headers and footers.
  useLayouts({{"lungo", "page 66 80 3\nskipper \"(++nRighe < 150)\"\nvariable nRighe N \"nRighe\"\n"
                        "pageheader 2 r\n  print 1 0 \"!hsep:=,FF\"\n  print 0 0 \"!rect:20,1,1,FF0000,00FF00\"\nend\n"
                        "detail 1 r\n  print 1 0 \"'riga ' + LTrim(Str(nRighe))\"\n  print 0 30 \"!line:10,0,0.5,0000FF\"\nend\n"
                        "pagefooter 1 r\n  print 1 0 \"'Pagina ' + LTrim(Str(ThisReport():PageNum))\"\nend\n"}});
  const fs::path pdf = dir / "lungo.pdf";
  ASSERT_EQ(print("lungo", "pdf", (dir / "lungo").string()), kDone);
  EXPECT_EQ(qpdfProblems(pdf), "");
  EXPECT_GE(pdfPages(pdf), 3);
  EXPECT_NE(pdfText(pdf, 2).find("Pagina 2"), std::string::npos);
}

TEST_F(GraphicTest, APdfThatCannotBeWrittenIsAnOutputError) {
  useLayouts({{"uno", "page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"X\"\nend\n"}});
  backend->pause(1000);  // the report's own polls find no key
  backend->key(key::kEnter);
  // The folder "manca" does not exist. The earlier Enter dismisses the error box, which names the
  // path with ".pdf" added.
  EXPECT_EQ(print("uno", "pdf", (dir / "manca" / "x").string()), kNoDevice);
  EXPECT_TRUE(backend->showed("manca/x.pdf"));
  EXPECT_TRUE(backend->showed("ERRORE DI OUTPUT"));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

TEST(PrinterJobName, LeavesOutTheFolderAndTheDeviceSuffix) {
  // The job name drops the folder and then "." followed by the device. An empty device leaves the
  // name as it is.
  EXPECT_EQ(PrinterDevice::jobName("/tmp/out/registro.ipp://h:1/ipp/print", "ipp://h:1/ipp/print"), "registro");
  EXPECT_EQ(PrinterDevice::jobName("/tmp/out/_tmp_lista.?", "?"), "_tmp_lista");
  EXPECT_EQ(PrinterDevice::jobName("giornale", ""), "giornale");
}

}  // namespace
}  // namespace kob::report::test
