// Key labels, standard descriptions and key-list descriptions, directly and
// through the registered functions.
#include <gtest/gtest.h>

#include <string>

#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/keys/keylabel.h"

namespace kob::forms {
namespace {

// Pairs a key code with its expected text, and serves both the label table and the
// standard-description table below.
struct LabelCase {
  int code;
  std::string label;
};

// The cases walk each band of codes in turn. -1..-9 give F2..F10, so F1 is not -1 but the positive
// code 28. -10..-19 add the \x18 prefix, -20..-29 a caret and -30..-39 "Alt-". -40..-47 give F11
// and F12 in pairs in the same four forms. -48 and 0 give empty text. Positive codes below 32 have
// names, and 32 is "Spazio". Printable and high bytes come back as that one byte, so 200 gives the
// byte 0xC8. 271..309 are the Alt combinations, and 310 is past the end, so it is empty again.
TEST(KeyLabel, EveryRangeOfCodes) {
  const LabelCase cases[] = {
      {0, ""},
      {-1, "F2"},
      {-9, "F10"},
      {-10, "\x18" "F1"},
      {-12, "\x18" "F3"},
      {-19, "\x18" "F10"},
      {-20, "^F1"},
      {-29, "^F10"},
      {-30, "Alt-F1"},
      {-31, "Alt-F2"},
      {-39, "Alt-F10"},
      {-40, "F11"},
      {-41, "F12"},
      {-42, "\x18" "F11"},
      {-43, "\x18" "F12"},
      {-44, "^F11"},
      {-45, "^F12"},
      {-46, "Alt-F11"},
      {-47, "Alt-F12"},
      {-48, ""},
      {1, "RitCr"},
      {2, "^\x1A"},
      {3, "Pag\x19"},
      {4, "\x1A"},
      {5, "\x18"},
      {6, "Fine"},
      {7, "Canc"},
      {8, "\x11-"},
      {9, "Tab"},
      {10, "^\x11\xD9"},
      {11, "^K"},
      {13, "\x11\xD9"},
      {17, "^Q"},
      {18, "Pag\x18"},
      {19, "\x1B"},
      {22, "Ins"},
      {23, "^Fine"},
      {24, "\x19"},
      {26, "^\x1B"},
      {27, "Esc"},
      {28, "F1"},
      {29, "^RitCr"},
      {30, "^Pag\x19"},
      {31, "^Pag\x18"},
      {32, "Spazio"},
      {33, "!"},
      {65, "A"},
      {200, "\xC8"},
      {271, "\x18Tab"},
      {272, "Alt-Q"},
      {300, "Alt-Z"},
      {302, "Alt-C"},
      {309, "Alt-/"},
      {310, ""},
  };
  // Streaming the code into the failure message names the failing case, since the loop alone
  // reports only one source line for all of them.
  for (const LabelCase& c : cases) EXPECT_EQ(keyLabel(c.code), c.label) << c.code;
}

// Only a fixed set of codes has a standard description. Codes outside it (-5, 0, -29, 1) give
// empty text rather than falling back to their key label. Two codes, -9 and 13, share "Conferma".
TEST(KeyLabel, StandardDescriptions) {
  const LabelCase cases[] = {
      {19, "Campo precedente"},  {4, "Campo successivo"},   {5, "Riga precedente"},
      {24, "Riga successiva"},   {18, "Pagina precedente"}, {3, "Pagina successiva"},
      {31, "Riga iniziale"},     {30, "Riga finale"},       {13, "Conferma"},
      {32, "Spazio"},            {27, "Esci"},              {300, "Duplica campo"},
      {28, "Help"},              {-1, "Zoom"},              {-2, "Cancella riga"},
      {-3, "Gestione archivio"}, {-4, "Inserisci riga"},    {-9, "Conferma"},
      {-10, "Help di pagina"},   {-12, "Cancella documento"}, {-5, ""},
      {0, ""},                   {-29, ""},                 {1, ""},
  };
  // The code is again streamed so a mismatch names its case.
  for (const LabelCase& c : cases) EXPECT_EQ(keyDescrDefault(c.code), c.label) << c.code;
}

// A key list is entries separated by \xA7, each "code#label|action", where the '#label' and
// '|action' parts are optional.
TEST(KeyList, ParsesEntries) {
  // Traced: the third entry's leading blank still parses as -29. "13" has no '|' and so no action.
  // "x|a()" has no numeric code and becomes code 0, making five entries.
  KeyList k = KeyList::parse("-8#Allega file|GetPdf()\xA7-9|RicMov()\xA7 -29#Duplica documento|RicMov()\xA7" "13\xA7x|a()");
  ASSERT_EQ(k.entries().size(), 5u);
  EXPECT_EQ(k.entries()[0].code, -8);
  EXPECT_EQ(k.entries()[0].label, "Allega file");
  EXPECT_EQ(k.entries()[0].action, "GetPdf()");
  EXPECT_EQ(k.entries()[1].code, -9);
  EXPECT_EQ(k.entries()[1].label, "");
  EXPECT_EQ(k.entries()[1].action, "RicMov()");
  EXPECT_EQ(k.entries()[2].code, -29);
  EXPECT_EQ(k.entries()[3].code, 13);
  EXPECT_EQ(k.entries()[3].action, "");
  EXPECT_EQ(k.entries()[4].code, 0);
  // Empty text gives an empty list, not one empty entry; compare the trailing-separator case
  // below, which does give an empty entry.
  EXPECT_TRUE(KeyList::parse("").empty());
  int codes = 0;
  for (const KeyEntry& e : KeyList::parse("-1|a()\xA7-2|b()").entries()) codes += e.code;  // a temporary list
  // Sum of the two codes: -1 + -2 = -3.
  EXPECT_EQ(codes, -3);
  // A separator at the end yields a second, empty entry after "5".
  EXPECT_EQ(KeyList::parse("5\xA7").entries().size(), 2u);  // a trailing empty entry
}

// describe uses the first entry with the code. It returns that entry's label if the label is
// non-empty, otherwise the standard description. A code that is not listed gives empty text even
// when a standard text exists, such as -1 ("Zoom").
TEST(KeyList, DescribesByLabelOrStandardText) {
  KeyList k = KeyList::parse("-2#Cancella causale|DelCaus()\xA7-9|Ok()\xA7-5|Other()\xA7-9#Second|x()");
  EXPECT_EQ(k.describe(-2), "Cancella causale");  // its label, not "Cancella riga"
  // The first -9 has no label, so it takes the standard text. The later "Second" label is never
  // reached.
  EXPECT_EQ(k.describe(-9), "Conferma");          // the first entry wins
  EXPECT_EQ(k.describe(-5), "");                  // listed, no label, no standard text
  EXPECT_EQ(k.describe(-1), "");                  // not listed
}

// Each test gets a fresh Runtime with the standard library and the key functions registered. eval
// compiles and runs one expression against it, so a variable assigned by one eval is seen by the
// next within the same test.
class KeyFunctions : public ::testing::Test {
 protected:
  KeyFunctions() {
    registerStandardLibrary(rt);
    registerKeyFunctions(rt);
  }
  Value eval(const std::string& text) { return evaluate(rt, text); }
  Runtime rt;
};

// Function names match regardless of case, as KEYLABEL shows. KeyDescr takes a code and a key-list
// text and answers as KeyList::describe would.
TEST_F(KeyFunctions, RegisteredByName) {
  EXPECT_EQ(eval("KeyLabel(-10)").asText(), "\x18" "F1");
  EXPECT_EQ(eval("KEYLABEL(300)").asText(), "Alt-Z");
  EXPECT_EQ(eval("KeyLabel(-46)").asText(), "Alt-F11");
  EXPECT_EQ(eval("KeyLabel(0)").asText(), "");
  EXPECT_EQ(eval("KeyDescrDefault(-3)").asText(), "Gestione archivio");
  EXPECT_EQ(eval("KeyDescr(-9, \"-8#Allega file|GetPdf()\xA7-9|RicMov()\")").asText(), "Conferma");
  EXPECT_EQ(eval("KeyDescr(-8, \"-8#Allega file|GetPdf()\xA7-9|RicMov()\")").asText(), "Allega file");
  // -7 is not in the list, so the result is empty.
  EXPECT_EQ(eval("KeyDescr(-7, \"-8#Allega file|GetPdf()\")").asText(), "");
}

// A list text starting with '=' is evaluated as an expression, and its text result becomes the
// list. A non-text result gives empty text, and text without '=' is returned unchanged.
TEST_F(KeyFunctions, KeyDescrEvaluatesAnExpressionList) {
  eval("cK := \"-2#Cancella causale|DelCaus()\"");
  EXPECT_EQ(eval("KeyDescr(-2, \"=cK\")").asText(), "Cancella causale");
  // Traced: cK holds "-2#Cancella causale|DelCaus()", and the concatenation appends "\xA7-9|x()"
  // to it.
  EXPECT_EQ(KeyList::resolveText(rt, "=cK + \"\xA7-9|x()\""), "-2#Cancella causale|DelCaus()\xA7-9|x()");
  EXPECT_EQ(KeyList::resolveText(rt, "=12"), "");  // not a text
  EXPECT_EQ(KeyList::resolveText(rt, "-1|a()"), "-1|a()");
}

}  // namespace
}  // namespace kob::forms
