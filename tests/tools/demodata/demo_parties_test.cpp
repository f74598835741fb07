// kob_demodata gives the demo company its customers, suppliers, carrier and
// articles through the master-data save routine: an independent reader
// finds them with their municipality, VAT number and account; preparing the
// root again leaves them as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kDemoData = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

// The rows of a DBF file as "field=value|..." lines, read by python3-dbfread.
const char* const kReader =
    "import dbfread,sys\n"
    "for r in dbfread.DBF(sys.argv[1],encoding='cp1252'):\n"
    "  print('|'.join(k+'='+str(v).strip() for k,v in r.items() if k in sys.argv[2].split(',')))\n";

TEST(DemoParties, PartiesAndArticlesWithTheirData) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3-dbfread missing");
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demoparties_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kDemoData, root, "2024"}, status, 300);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Anagrafiche e articoli dell'azienda 001: 6 anagrafiche e 3 articoli creati"), std::string::npos)
      << out;
  const std::string company = root + "/2024/demo.001/";
  const std::string ana = kob::testing::runProgram(
      {python, "-c", kReader, company + "ana001.dbf", "TIPO,CODICE,RAGSOC,CITTA,PROV,CAP,NAZION,PARIVA,AGGANC,CODFTEL"},
      status);
  ASSERT_EQ(status, 0) << ana;
  EXPECT_NE(ana.find("TIPO=C|CODICE=000001|RAGSOC=ROSSI FORNITURE SRL|CAP=20121|CITTA=MILANO|PROV=MI|NAZION=IT|"
                     "PARIVA=08765432102|AGGANC="),
            std::string::npos)
      << ana;
  EXPECT_NE(ana.find("TIPO=F|CODICE=000003|RAGSOC=BIANCHI COSTRUZIONI SPA|CAP=00118|CITTA=ROMA|PROV=RM"), std::string::npos)
      << ana;
  EXPECT_NE(ana.find("TIPO=V|CODICE=000001|RAGSOC=TRASPORTI VELOCI SNC"), std::string::npos) << ana;
  EXPECT_NE(ana.find("CODFTEL=KRRH6B9"), std::string::npos) << ana;  // the e-invoices' recipient
  const std::string art =
      kob::testing::runProgram({python, "-c", kReader, company + "art001.dbf", "CODICE,DENOMI,ALIQUO,CODFOR"}, status);
  ASSERT_EQ(status, 0) << art;
  EXPECT_NE(art.find("CODICE=000001|DENOMI=CEMENTO 25 KG|CODFOR=000003|ALIQUO=22"), std::string::npos) << art;

  out = kob::testing::runProgram({kDemoData, root, "2024"}, status, 300);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Anagrafiche e articoli dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
