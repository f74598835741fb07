// The central error handler: the recoverable table errors, the hand-back
// mode, the fatal path and its files, and the texts of the log.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app_init.h"
#include "app/error_text.h"
#include "app/value_text.h"
#include "app_fixture.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/compiler.h"
#include "platform/lang/recover.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/util/framework_error.h"

namespace kob::app {
namespace {

using testing::AppRuntime;
using testing::readFile;
using testing::TempDir;

// Builds an error shaped like a failed table open by the DBFCDX driver in DBUSEAREA. The tests
// below vary only the generic code, the OS code and whether a default may be taken.
Ref<ErrorObject> tableError(int gen, int os, bool canDefault) {
  Ref<ErrorObject> e = makeError(gen, 1001, "DBFCDX", "Open error", "DBUSEAREA");
  e->osCode = os;
  e->canDefault = canDefault;
  return e;
}

// Two cases are settled without ending the run: generic code 21 with OS code 32, and generic code
// 40 with OS code 0, both defaultable. In each, raise returns logical .F. and sets NETERR, and no
// log folder is made.
TEST(AppDefError, SharingViolationAndAppendLockFailQuietly) {
  TempDir dir;
  AppRuntime app(dir.str() + "/kob", {});
  Runtime& rt = app.rt();
  for (auto e : {tableError(21, 32, true), tableError(40, 0, true)}) {
    // NETERR is cleared before each raise, so the check below proves that this raise set it and
    // not the one in the previous pass.
    rt.service<dbf::WorkAreas>().setNetErr(false);
    Value v = rt.raise(e);
    EXPECT_TRUE(v.isLogical());
    EXPECT_FALSE(v.asLogical());
    EXPECT_TRUE(rt.service<dbf::WorkAreas>().netErr());
  }
  EXPECT_FALSE(testing::fs::exists(dir.path() / "log"));
}

TEST(AppDefError, OtherErrorsAreFatalBeforeTheApplicationExists) {
  // Changing one input of the quiet cases makes the error fatal: OS code 5 instead of 32, or
  // canDefault false. Each case gets a fresh folder and runtime because a fatal error ends the
  // run.
  for (auto e : {tableError(21, 5, true), tableError(21, 32, false), tableError(40, 0, false)}) {
    TempDir dir;
    AppRuntime app(dir.str() + "/kob", {});
    // run yields 1 for the fatal error, not the lambda's 0.
    EXPECT_EQ(app.run([&](Runtime& rt) {
      rt.raise(e);
      return 0;
    }), 1);
    // With no application object yet, the user line reads "(NOT LOGGED IN)". The running log and
    // the last-error log hold the same text, and an image file is saved beside them.
    std::string log = readFile(dir.path() / "log" / "kob_err.log");
    EXPECT_NE(log.find("Utente : (NOT LOGGED IN)"), std::string::npos) << log;
    EXPECT_EQ(log, readFile(dir.path() / "log" / "kob_lasterr.log"));
    EXPECT_TRUE(testing::fs::exists(dir.path() / "log" / "kob_err.png"));
  }
}

// A handler scope that calls handle with true makes the error come back to the caller as an
// ErrorUnwind. This holds even for OS code 5, which is fatal under the central handler.
TEST(AppDefError, HandBackUnwindsToTheCaller) {
  TempDir dir;
  AppRuntime app(dir.str() + "/kob", {});
  Runtime& rt = app.rt();
  Runtime::HandlerScope handBack(rt, [](Runtime& r, ErrorObject& e) {
    return r.service<ErrorSystem>().handle(e, true);
  });
  Ref<ErrorObject> caught;
  try {
    rt.raise(tableError(21, 5, false));
  } catch (const ErrorUnwind& u) {
    caught = u.error();
  }
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->osCode, 5);
  Ref<ErrorObject> err;
  // Here the same mode is reached from the language, through DEFERROR(oErr, .T.). recover catches
  // the unwind, returns false and hands out the error, whose generic code is the 21 declared here.
  PrivateScope scope(rt);
  scope.declare("oErr", Value::object(makeError(21, 1, "DBFCDX", "x")));
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "DEFERROR(oErr, .T.)"); }, &err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->genCode, 21);
  // Neither hand-back writes a log folder.
  EXPECT_FALSE(testing::fs::exists(dir.path() / "log"));
}

// VRLSYSERR called by name from an expression is fatal too. Its arguments become the log lines:
// the Vorlan subsystem with code 1011, the description, the file and the instruction.
TEST(AppDefError, FrameworkErrorByNameIsFatalWithItsLines) {
  TempDir dir;
  AppRuntime app(dir.str() + "/kob", {});
  EXPECT_EQ(app.run([&](Runtime& rt) {
    evaluate(rt, "VRLSYSERR(1011, 'Object vabc not found', 'FLocate()', '/opt/kob/kob.hlp', 0)");
    return 0;
  }), 1);
  std::string log = readFile(dir.path() / "log" / "kob_lasterr.log");
  // The block starts after a blank line. The code is right-aligned in ten columns after the slash:
  // "      1011".
  EXPECT_NE(log.find("\n\nVorlan/      1011\nObject vabc not found\nFile: /opt/kob/kob.hlp\n"
                     "Istruzione: FLocate()\nUtente : (NOT LOGGED IN)\n"),
            std::string::npos)
      << log;
}

// errorMessageText puts the \xA7 byte before each line. The lines are subsystem and code,
// description, File, Istruzione, Errore Dos, and one Parametro line per argument. Text arguments
// are quoted.
TEST(AppErrMsg, LinesOfAnError) {
  auto e = makeError(1, 1102, "BASE", "Argument error", "SUBSTR");
  e->fileName = "clienti.dbf";
  e->osCode = 2;
  e->args = {Value::number(123), Value::text("x")};
  EXPECT_EQ(errorMessageText(*e),
            "\xA7" "BASE/      1102\xA7" "Argument error\xA7" "File: clienti.dbf\xA7Istruzione: SUBSTR\xA7"
            "Errore Dos:          2\xA7Parametro 1: 123\xA7Parametro 2: \"x\"");
  // For the instruction VERIFYPASSWORD the argument is written as ***. The File and Dos lines are
  // absent because those fields are unset here.
  auto secret = makeError(1, 1102, "BASE", "Argument error", "VERIFYPASSWORD");
  secret->args = {Value::text("segreta")};
  EXPECT_EQ(errorMessageText(*secret), "\xA7" "BASE/      1102\xA7" "Argument error\xA7Istruzione: VERIFYPASSWORD\xA7"
                                       "Parametro 1: ***");
  // With no description and no instruction only the subsystem and code remain. Code 7 still fills
  // ten columns after the slash, as 1102 does above.
  auto bare = makeError(0, 7, "Vorlan", "");
  EXPECT_EQ(errorMessageText(*bare), "\xA7Vorlan/         7");
}

// valueShortText writes values as literals. The 100-character text becomes a quote, 59 characters
// and " ...". A text holding double quotes is put in square brackets. Dates become STOD calls,
// with an empty argument for a blank date. Arrays list their elements, and an object gives ERROR.
TEST(AppValueText, LiteralsCutTo60) {
  struct Case {
    Value v;
    std::string text;
  };
  std::string hundred(100, 'a');
  for (const Case& c : {Case{Value::text(hundred), "\"" + std::string(59, 'a') + " ..."},
                        Case{Value::text("l'anno \"x\""), "[l'anno \"x\"]"}, Case{Value::text("ab"), "\"ab\""},
                        Case{Value::number(12.5), "12.5"}, Case{Value::logical(true), ".T."}, Case{Value(), "NIL"},
                        Case{Value::date(Date::fromYmd(2024, 1, 31)), "STOD(\"20240131\")"},
                        Case{Value::date(Date()), "STOD(\"\")"},
                        Case{Value::array({Value::number(1), Value::text("a")}), "{1,\"a\"}"},
                        Case{Value::object(makeError(1, 1, "BASE", "x")), "ERROR"}})
    EXPECT_EQ(valueShortText(c.v), c.text);
}

TEST(AppValueText, SecretNamesAreHidden) {
  // Names that look secret give *** whatever their case or prefix, for example PWD, cPin, APIKEY,
  // cChiaveFirma and MPASSW. Other names give the quoted value.
  for (const char* name : {"cPassword", "PWD", "cPin", "APIKEY", "cSecret", "token", "cChiaveFirma", "MPASSW"})
    EXPECT_EQ(loggedValueText(name, Value::text("x")), "***") << name;
  for (const char* name : {"cCliente", "CODAZ", "nImporto"})
    EXPECT_EQ(loggedValueText(name, Value::text("x")), "\"x\"") << name;
}

// Each frame in the trace follows a line of 80 dashes and shows its name with its arguments.
// Locals follow as LocalN with a type letter. A frame with a source file shows the file and line
// before its name.
TEST(AppTraceText, FramesLocalsVariablesAndSettings) {
  Runtime rt;
  Value longText = Value::text(std::string(100, 'z'));
  Value pin = Value::text("12345");
  Value arg = Value::number(3);
  Args args(std::span<Value>(&arg, 1));
  // Frames are pushed in construction order, so CALCOLA is innermost and PRG511 outermost; the
  // trace starts from CALCOLA.
  CallFrame outer(rt, "PRG511", nullptr, "prg511", 12);
  Value secretArg = Value::text("segreta");
  Args secretArgs(std::span<Value>(&secretArg, 1));
  CallFrame login(rt, "CHECKPASSWORD", &secretArgs);
  CallFrame inner(rt, "CALCOLA", &args);
  inner.local("cNota", &longText);
  inner.local("cPin", &pin);
  PrivateScope scope(rt);
  scope.declare("cCliente", Value::text("ROSSI"));
  scope.declare("cPassword", Value::text("segreta"));
  rt.settings().others["SMTPPASSWORD"] = Value::text("segreta");
  // Level 0 includes the innermost frame; level 1 leaves it out, as checked further down.
  std::string t = traceText(rt, 0);
  std::string dash(80, '-');
  // Local2 (cPin) and the argument of CHECKPASSWORD are hidden. The 100-character local is cut the
  // same way as in valueShortText.
  EXPECT_EQ(t.find("\n" + dash + "\nCALCOLA(3)\n  Local1:(C) \"" + std::string(59, 'z') + " ...\n  Local2:(C) ***\n" +
                   dash + "\nCHECKPASSWORD(***)\n" + dash + "\nprg511[12]: PRG511()\n"),
            0u)
      << t;
  // Private variables are listed in upper case, the newest declared first here, with secret names
  // hidden. The secret-named entry of the other settings is hidden as well, so "segreta" appears
  // nowhere.
  EXPECT_NE(t.find(" private vars\n(C) CPASSWORD := ***\n(C) CCLIENTE := \"ROSSI\"\n"), std::string::npos) << t;
  EXPECT_NE(t.find("SMTPPASSWORD    := ***\n"), std::string::npos);
  EXPECT_EQ(t.find("segreta"), std::string::npos);
  EXPECT_EQ(traceText(rt, 1).find("CALCOLA"), std::string::npos);
  std::string sets = settingsText(rt);
  // settingsText starts with EXACT, FIXED and DECIMALS and keeps a fixed order, which the two
  // pairs below sample.
  EXPECT_EQ(sets.find("EXACT           := .F.\nFIXED           := .F.\nDECIMALS        := 2\n"), 0u) << sets;
  EXPECT_LT(sets.find("AUTOSHARE"), sets.find("LANGUAGE"));
  EXPECT_LT(sets.find("TRIMFILENAME"), sets.find("CODEPAGE"));
}

// What a password field is typing stays out of the log: the form's value
// array and _VAR are written as "***" while such a form is open.
TEST(AppTraceText, PasswordFieldValuesAreHidden) {
  Runtime rt;
  registerStandardLibrary(rt);
  registerLanguageFunctions(rt);
  forms::registerMessageFunctions(rt);
  forms::registerFormEngine(rt);
  auto backend = std::make_unique<HeadlessBackend>();
  // Keys are fed in order: the user name, Enter, the password text, Enter, then Esc to leave the
  // form.
  backend->text("rossi");
  backend->key(key::kEnter);
  backend->text("segreta");
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  rt.service<Console>().setBackend(std::move(backend));
  // The variable is static so that the capture-less lambda can store what dynamicVarsText returns
  // while the form is open. LOGNOW is called by the password field's VALID.
  static std::string logged;
  rt.functions().add("LOGNOW", [](Runtime& r, Args&) {
    logged = dynamicVarsText(r, VarScope::kPrivate);
    return Value::logical(true);
  });
  PrivateScope scope(rt);
  scope.declare("cUtente", Value::text(std::string(8, ' ')));
  scope.declare("cSegno", Value::text(std::string(8, ' ')));
  forms::FormSpec f;
  f.name = "accesso";
  f.sizeAndTexts = "4004Accesso";
  forms::FieldTexts user, word;
  user.source = "cUtente";
  user.picture = "@!";
  word.source = "cSegno";
  // The picture differs from the user field's only by the leading "p". "@!" upper-cases what is
  // typed, which is why the checks look for SEGRETA.
  word.picture = "p@!";
  word.valid = "LogNow()";
  f.field(0, 1, user).field(1, 1, word);
  forms::dataEntry(rt, f);
  // The VALID runs before the field's value is saved. So far the typed password lives only in the
  // form's array (named ACCESSO after the form) and in _VAR, and both are written as ***.
  EXPECT_EQ(logged.find("SEGRETA"), std::string::npos) << logged;
  EXPECT_NE(logged.find("ACCESSO := ***"), std::string::npos) << logged;
  EXPECT_NE(logged.find("_VAR := ***"), std::string::npos) << logged;
  // Other names as they are: the user's name as typed on the form.
  EXPECT_NE(logged.find("(C) CUTENTE := \"ROSSI   \""), std::string::npos) << logged;
  EXPECT_NE(logged.find("(C) CSEGNO := \"        \""), std::string::npos) << logged;  // the password not yet saved
}

// workAreasText lists each area with its number, file, alias, driver, record number over count,
// index count and order. It marks the selected and exclusive area and adds Filter and Relation
// lines where present.
TEST(AppTraceText, OpenTablesWithRelations) {
  TempDir dir;
  Runtime rt;
  auto& areas = rt.service<dbf::WorkAreas>();
  std::string a = dir.str() + "/clienti.dbf";
  std::string b = dir.str() + "/movim.dbf";
  ASSERT_TRUE(areas.create(a, {{"CODICE", 'C', 6, 0}}));
  ASSERT_TRUE(areas.create(b, {{"CODICE", 'C', 6, 0}}));
  // mov is opened shared in area 1 and cli exclusive in area 2, so cli is selected. The relation
  // from cli to area 1 shows as the alias MOV and the key expression. The empty table gives Recno
  // 1/0.
  ASSERT_TRUE(areas.use(b, "mov", false, false));
  ASSERT_TRUE(areas.use(a, "cli", true, false));
  ASSERT_TRUE(areas.current()->setFilter("CODICE > 'A'"));
  ASSERT_TRUE(areas.current()->addRelation(1, "CODICE"));
  std::string t = workAreasText(rt);
  EXPECT_NE(t.find("Workarea.......: 1   " + b + "\n   Alias.......: MOV\n   RDD driver..: DBFCDX\n"
                   "   Recno.......: 1/0\n   Index count.: 0   Order.......: \n\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("Workarea.......: 2   " + a + "\n   Alias.......: CLI  ( SELECTED )  ( EXCLUSIVE )\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("   Filter......: CODICE > 'A'\n   Relation....: MOV       ->CODICE\n"), std::string::npos) << t;
}

// Counts LOGOUT calls in the public variable LOGOUTS, which is declared on the first call.
Value countLogout(Runtime& rt, Args&) {
  Value& v = rt.service<Variables>().declarePublic("LOGOUTS");
  v = Value::number(v.asNumber() + 1);
  return Value();
}

// A fatal error calls LOGOUT only after AppInit::create has made the application object; before
// that, LOGOUTS is never declared. The log place changes with it: beside the program first, then
// the /L: folder.
TEST(AppDefError, LogoutOnlyOnceTheApplicationExists) {
  TempDir dir;
  AppRuntime early(dir.str() + "/bin/kob", {"/L:" + dir.str() + "/log"});
  early.rt().functions().add("LOGOUT", countLogout);
  EXPECT_EQ(early.run([](Runtime& rt) {
    rt.raise(makeError(5, 1340, "BASE", "Zero divisor"));
    return 0;
  }), 1);
  EXPECT_EQ(early.rt().service<Variables>().find("LOGOUTS"), nullptr);
  EXPECT_TRUE(testing::fs::exists(dir.path() / "bin" / "log" / "kob_err.log"));  // before the object: beside the program

  AppRuntime late(dir.str() + "/bin/kob", {"/D:" + dir.str() + "/d", "/L:" + dir.str() + "/log"});
  late.rt().functions().add("LOGOUT", countLogout);
  EXPECT_EQ(late.run([&](Runtime& rt) {
    AppInit::create(rt, late.start(), {});
    rt.raise(makeError(5, 1340, "BASE", "Zero divisor"));
    return 0;
  }), 1);
  EXPECT_EQ(late.rt().service<Variables>().find("LOGOUTS")->asNumber(), 1);
  EXPECT_TRUE(testing::fs::exists(dir.path() / "log" / "kob_err.log"));  // the object's log folder
}

// The log's language functions give the same texts as the C++ ones: VRL_CSTR as valueShortText,
// ERRMSG as errorMessageText, LISTSETS as settingsText. GETRELATIONS is empty with no tables open.
// VRL_PATHNORMALIZE turns backslashes into slashes and adds a trailing one.
TEST(AppDefError, LogTextsFromExpressions) {
  Runtime rt;
  Program::registerAll(rt);
  PrivateScope scope(rt);
  scope.declare("cNome", Value::text("BIANCHI"));
  scope.declare("oErr", Value::object(makeError(1, 1003, "BASE", "Variable does not exist", "X")));
  EXPECT_EQ(evaluate(rt, "VRL_CSTR(Replicate('a', 70))").asText(), "\"" + std::string(59, 'a') + " ...");
  EXPECT_EQ(evaluate(rt, "VRL_CSTR({1, .F.})").asText(), "{1,.F.}");
  EXPECT_EQ(evaluate(rt, "VRL_PATHNORMALIZE('C:\\dati')").asText(), "C:/dati/");
  EXPECT_EQ(evaluate(rt, "ERRMSG(oErr)").asText(),
            "\xA7" "BASE/      1003\xA7Variable does not exist\xA7Istruzione: X");
  EXPECT_EQ(evaluate(rt, "GETDYNVARS('PRIVATE')").asText(),
            "\n(O) OERR := ERROR\n(C) CNOME := \"BIANCHI\"");
  EXPECT_EQ(evaluate(rt, "LISTSETS()").asText(), settingsText(rt));
  EXPECT_EQ(evaluate(rt, "GETRELATIONS()").asText(), "");
  std::string trace = evaluate(rt, "TRACENOW(0)").textCopy();
  // TRACENOW's own call is the innermost frame at level 0 and is left out at level 1.
  EXPECT_EQ(trace.find("\n" + std::string(80, '-') + "\nTRACENOW(0)"), 0u) << trace;
  EXPECT_EQ(evaluate(rt, "TRACENOW(1)").asText().find("TRACENOW"), std::string::npos);
}

}  // namespace
}  // namespace kob::app

namespace kob::app {
namespace {

// A key's handler that failed unexpectedly: a form with a throwing field
// key under the central handler. The error is shown and logged, the form
// goes on with what was typed and the run does not end.
TEST(AppDefError, AFailedKeyIsShownAndLoggedAndTheFormGoesOn) {
  testing::TempDir dir;
  testing::AppRuntime app(dir.str() + "/kob", {});
  Runtime& rt = app.rt();
  // A C++ exception, not an error of the language; the log calls it an internal error in the key's
  // function.
  rt.functions().add("BOOM", [](Runtime&, Args&) -> Value { throw std::out_of_range("basic_string::substr"); });
  HeadlessBackend* keys = rt.service<Console>().headless();
  ASSERT_NE(keys, nullptr);
  rt.service<Variables>().setPublic("mName", Value::text("    "));
  forms::FormSpec f;
  f.name = "boom";
  f.top = 5;
  f.left = 10;
  f.sizeAndTexts = "4008Prova";
  f.formKeys = "-9|SaveGets()";
  forms::FieldTexts t;
  t.source = "mName";
  t.picture = "XXXX";
  t.keys = "-1|Boom()";
  f.field(0, 0, t);
  // AB is typed and F2 is pressed. The Enter after it closes the error box, and F10 ends the form.
  keys->text("AB");
  keys->key(key::kF2);
  keys->key(key::kEnter);  // the error's box closed
  keys->key(key::kF10);
  // dataEntry returning true gives 0: the form was saved after the error, and mName holds "AB"
  // padded to four places.
  EXPECT_EQ(app.run([&](Runtime& r) { return forms::dataEntry(r, f) ? 0 : 2; }), 0);
  EXPECT_EQ(rt.service<Variables>().find("mName")->textCopy(), "AB  ");
  const std::string log = testing::readFile(dir.path() / "log" / "kob_err.log");
  EXPECT_NE(log.find("Errore interno nella funzione del tasto"), std::string::npos) << log;
  EXPECT_NE(log.find("Istruzione: Boom()"), std::string::npos) << log;
}

// An error of the language in a form's check (Year() of a text) under the
// central handler: shown and logged with the field's name, the form stays
// with what was typed, Esc leaves it and the run goes on.
TEST(AppDefError, AFormsFailedExpressionIsShownAndLoggedAndTheFormGoesOn) {
  testing::TempDir dir;
  testing::AppRuntime app(dir.str() + "/kob", {});
  Runtime& rt = app.rt();
  HeadlessBackend* keys = rt.service<Console>().headless();
  ASSERT_NE(keys, nullptr);
  rt.service<Variables>().setPublic("mProt", Value::text("      "));
  forms::FormSpec f;
  f.name = "prot";
  f.top = 5;
  f.left = 10;
  f.sizeAndTexts = "4008Prova";
  f.formKeys = "-9|SaveGets()";
  forms::FieldTexts t;
  t.source = "mProt";
  t.picture = "XXXXXX";
  // Year of a text raises a language error inside the VALID. The log names the field by its label
  // "Data prot." and quotes the expression.
  t.valid = "Year(_VAR) > 2000";
  f.label(0, 0, "Data prot.").field(0, 12, t);
  keys->text("000001");
  keys->key(key::kEnter);  // the check fails: the error's box (here without a wait)
  keys->key(key::kEsc);    // the form still open: Esc leaves it
  // Esc makes dataEntry return false, hence 2; the run ends normally, not with the fatal 1.
  EXPECT_EQ(app.run([&](Runtime& r) { return forms::dataEntry(r, f) ? 0 : 2; }), 2);
  const std::string log = testing::readFile(dir.path() / "log" / "kob_err.log");
  EXPECT_NE(log.find("Errore nella maschera, campo Data prot.: argomento non valido in YEAR (\"000001\")"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Espressione: Year(_VAR) > 2000"), std::string::npos) << log;
}

}  // namespace
}  // namespace kob::app
