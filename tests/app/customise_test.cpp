// The customisation functions by name on the headless console: the about
// box, and the font list on a console that keeps its own font.
#include <gtest/gtest.h>

#include "app/customise_functions.h"
#include "app_fixture.h"
#include "platform/console/font_catalog.h"
#include "tests/support/call_registered.h"
#include "tests/support/snapshot_backend.h"

namespace kob::app {
namespace {

using testing::TempDir;

// Runs an app runtime in a temporary folder, with "/D:" pointing at its "d" subfolder, and swaps
// the console backend for a snapshot backend that records each screen and feeds scripted keys.
class CustomiseTest : public ::testing::Test {
 protected:
  // The backend is moved into the console, so backend_ keeps only a non-owning pointer, valid
  // while app_ lives; dir_ is declared before app_, so it exists when app_ is built.
  CustomiseTest() : app_(dir_.str() + "/kob", {"/D:" + dir_.str() + "/d"}) {
    auto b = std::make_unique<kob::testing::SnapshotBackend>();
    backend_ = b.get();
    rt().service<Console>().setBackend(std::move(b));
    rt().settings().defaultPath = dir_.str() + "/";
  }
  Runtime& rt() { return app_.rt(); }
  // True when any row of any recorded snapshot contains the text; false when no snapshot was
  // taken.
  bool saw(const std::string& utf8) const {
    for (const Screen& s : backend_->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find(utf8) != std::string::npos) return true;
    return false;
  }

  TempDir dir_;
  testing::AppRuntime app_;
  kob::testing::SnapshotBackend* backend_ = nullptr;
};

TEST_F(CustomiseTest, AboutBoxNamesProgramVersionRuntimeAndCompiler) {
  const std::string text = creditsText(rt());
  for (const char* part : {"KOB", "Versione 1.6.029", "libreria 2.359", "GNU C ", "Compilatore: "})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  // The Enter is queued before the call, so the box the call shows has a key waiting to close it.
  backend_->key(key::kEnter);
  kob::testing::callRegistered(rt(), "CREDITS");
  EXPECT_TRUE(saw("Informazioni su..."));
}

TEST_F(CustomiseTest, FontListOnAConsoleWithItsOwnFont) {
  const std::vector<std::string> families = FontCatalog::usable(FontCatalog::installed());
  if (families.empty()) GTEST_SKIP() << "no font list without fontconfig";
  // The first font, the line about the console's own font, No.
  backend_->keys({key::kEnter, key::kEnter, key::kEnter});
  // If the scripted keys run out first, the catch records a failure with the screen, and the
  // checks below still run.
  try {
    kob::testing::callRegistered(rt(), "CHANGEAPPFONT");
  } catch (const InputExhausted& e) {
    ADD_FAILURE() << e.screenDump();
  }
  EXPECT_TRUE(saw("Tipi carattere disponibili"));
  EXPECT_TRUE(saw(" * " + std::string(FontCatalog::kDefaultFamily))) << "the current font is marked";
  EXPECT_TRUE(saw("* -> Tipo carattere corrente"));
  EXPECT_TRUE(saw("resta in uso il tipo di carattere del terminale"));
  EXPECT_TRUE(saw("come predefinito per l'utente corrente?"));
  // Zero keys left means all three queued Enters were consumed.
  EXPECT_EQ(backend_->scriptLeft(), 0u);
}

}  // namespace
}  // namespace kob::app
