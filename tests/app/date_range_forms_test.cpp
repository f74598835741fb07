// The forms of the program that ask a range whose end may not precede its
// start ("_VAR >= daData" and the like), each run as a person types it, on
// the demo company of 2025 with every function of the program registered:
// a valid range typed in one pass is accepted and an inverted one refused
// with the field named, whatever the start held before the form (the last
// run's dates).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console/keys.h"
#include "tests/support/demo_template.h"
#include "tests/support/resource_form.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::app::testing {
namespace {

struct RangeForm {
  const char* form;
  const char* start;  // the source of the start field
  const char* end;    // the source of the end field
  int before;         // the fields entered before the start, left with Enter
  std::map<std::string, Value> given;  // what the caller holds besides the dates
};

Value text(const char* s) { return Value::text(s); }
Value d(int day, int month) { return Value::date(Date::fromYmd(2025, month, day)); }

std::vector<RangeForm> rangeForms() {
  const Value no = text("N");
  return {
      {"allpn", "daData", "aData", 1, {{"mTDoc", text("P ")}}},
      {"bcompaz", "daData", "aData", 0, {{"cAz1", text("001")}, {"cCart1", text("  ")}, {"cAz2", text("   ")},
                                         {"cCart2", text("  ")}, {"cAz3", text("   ")}, {"cCart3", text("  ")},
                                         {"cAz4", text("   ")}, {"cCart4", text("  ")}, {"cAz5", text("   ")},
                                         {"cCart5", text("  ")}, {"cSint", no}}},
      {"cdcctrl", "daData", "aData", 1, {{"Cdc", text("01")}}},
      {"cdcprot", "daData", "aData", 3, {{"Cdc", text("01")}, {"daProt", text("0001")}, {"aProt", text("9999")}}},
      {"ctrrtn", "daData", "aData", 0, {{"SoloPag", no}}},
      {"dadtadt", "daData", "aData", 0, {}},
      {"datatdo", "daData", "aData", 0, {{"TipDoc", text("B ")}}},
      {"dtdtbc", "daData", "aData", 0, {{"BilChiu", no}, {"lAz777", Value::logical(false)}}},
      {"fromdt", "daData", "aData", 0, {}},
      {"ftdep", "daData", "aData", 0, {{"mBDoc", text("CD")}, {"mTDoc", text("V ")}, {"mNDoc", text("      ")},
                                       {"mDataFt", d(31, 12)}, {"mCliFor", text("      ")},
                                        {"mTipCf", text("C")}}},
      {"ftdif", "daData", "aData", 0, {{"mBDoc", text("B ")}, {"mTDoc", text("V ")}, {"mNDoc", text("      ")},
                                       {"mDataFt", d(31, 12)}, {"mCliFor", text("      ")}, {"mSConto", text("      ")},
                                       {"mTipCf", text("C")}, {"mDefin", no}}},
      {"ftxage", "daData", "aData", 2, {{"Agente", text("      ")}, {"Articolo", text("          ")}, {"TipDoc", text(" ")}}},
      {"madtadt", "daData", "aData", 2, {{"mNMag", text("01")}, {"mTipMag", text(" ")}, {"mSoloQ", no}}},
      {"mastrm", "daData", "aData", 2, {{"daCodice", text("      ")}, {"aCodice", text("      ")}, {"RipOr", no},
                                        {"Filtro", text("N")}}},
      {"mastrsk", "daData", "aData", 2, {{"CodCon", text("ART1      ")}, {"SotCon", text("  ")}, {"RipOr", no},
                                         {"mTipMag", text(" ")}}},
      {"mddtadt", "daData", "aData", 3, {{"mNMag", text("01")}, {"mTipMag", text(" ")}, {"mArt", text("          ")}}},
      {"quadrpn", "daData", "aData", 0, {{"TipCon", text(" ")}, {"CodCon", text("      ")}}},
      {"riepav", "daData", "aData", 0, {{"NumReg", text(" ")}, {"mTDoc", text("  ")}, {"TipSta", text("1")},
                                        {"ClassDoc", text("V")}}},
      {"riporti", "daData", "aData", 0, {{"PrgD", Value::number(0, 15, 2)}, {"PrgA", Value::number(0, 15, 2)},
                                         {"Numera", no}, {"PagGio", Value::number(0, 4, 0)}}},
      {"riportm", "daData", "aData", 0, {{"mNMag", text("01")}, {"mTipMag", text(" ")}, {"PrgD", Value::number(0, 15, 3)},
                                         {"PrgA", Value::number(0, 15, 3)}}},
      {"traord", "daData", "aData", 0, {{"mBDoc", text("OC")}, {"mTDoc", text("B ")}, {"mNDoc", text("      ")},
                                        {"mDataFt", d(31, 12)}, {"mCliFor", text("      ")},
                                        {"mTipCf", text("C")}}},
      {"trovimp", "daData", "aData", 0, {{"mImp", Value::number(0, 15, 2)}, {"TipCon", text(" ")},
                                         {"CodCon", text("      ")}}},
      {"regiva", "mDatIni", "mDatFin", 0, {{"mNivap", Value::number(0, 12, 2)}, {"mNivaap", Value::number(0, 12, 2)},
                                           {"mNcredimp", Value::number(0, 12, 2)}, {"mLliqui", no}, {"mNumReg", text("1")},
                                           {"Numera", no}, {"PagIva", Value::number(0, 4, 0)}, {"mLivp", no},
                                           {"lIncludi", Value::logical(true)}}},
      {"telf24", "DADATA", "ADATA", 0, {{"RESP", text("S")}, {"FNAME", text("F24.TXT     ")}}},
  };
}

class DateRangeForms : public data::test::DataTest {
 protected:
  DateRangeForms() {
    Program::registerAll(rt);
    rt.settings().confirm = true;  // as the program: a full field is left with Enter
  }
  ~DateRangeForms() override {
    areas().closeAll();
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  bool openDemo(std::string& problem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_ranges_XXXXXX").string();
    root = mkdtemp(tmpl.data());
    if (!kob::testing::copyDemo("2025", root + "/dati", problem)) return false;
    areas().closeAll();
    rt.settings().defaultPath = root + "/dati/2025/demo.001";
    rt.service<Variables>().setPublic("CODAN", txt("2025"));
    return ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "afa\xA7" "art")});
  }
  // One pass of the form: the fields before the start left as they are,
  // the two dates typed; the refusal's box closed when one is expected;
  // then Esc.
  void runOnce(const RangeForm& f, Value heldStart, const char* start, const char* end, bool refused) {
    backend->snapshots.clear();
    PrivateScope scope(rt);
    for (const auto& [name, value] : f.given) scope.declare(name, value);
    scope.declare(f.start, heldStart);
    scope.declare(f.end, d(31, 12));
    for (int i = 0; i < f.before; ++i) backend->key(key::kEnter);
    backend->text(start);
    backend->key(key::kEnter);
    backend->text(end);
    backend->key(key::kEnter);
    if (refused) backend->key(key::kEnter);  // the box closed
    backend->key(key::kEsc);
    const Value done = call("DATAENTRY", {txt(f.form)});
    EXPECT_TRUE(done.isLogical() && !done.asLogical());
    EXPECT_EQ(rt.service<Variables>().find(f.start)->asDate(), heldStart.asDate()) << "Esc gives the start back";
  }
  std::string root;
};

TEST_F(DateRangeForms, AValidRangeIsAcceptedAndAnInvertedOneRefusedInOnePass) {
  std::string problem;
  ASSERT_TRUE(openDemo(problem)) << problem;
  for (const RangeForm& f : rangeForms()) {
    SCOPED_TRACE(f.form);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f.form));
    // The last run's start was 01/12: 21/11-30/11 is valid.
    runOnce(f, d(1, 12), "21112025", "30112025", false);
    EXPECT_FALSE(sawText("Valore errato")) << "valid range refused";
    // The last run's start was 01/11: 01/12-25/11 is inverted.
    runOnce(f, d(1, 11), "01122025", "25112025", true);
    EXPECT_TRUE(sawText("Valore errato o non ammesso nel campo")) << "inverted range accepted";
    EXPECT_TRUE(sawText("deve essere uguale o successiva a")) << "what the end expects";
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
}

}  // namespace
}  // namespace kob::app::testing
