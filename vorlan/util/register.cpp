// Adapters from the Value arguments of calls by name to the C++ utilities.
#include "vorlan/util/register.h"

#include <optional>

#include "platform/core/base36.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "vorlan/util/amount_words.h"
#include "vorlan/util/arg_read.h"
#include "vorlan/util/command_line.h"
#include "vorlan/util/date_tools.h"
#include "vorlan/util/email_check.h"
#include "vorlan/util/entities.h"
#include "vorlan/util/folder_list.h"
#include "vorlan/util/identifiers.h"
#include "vorlan/util/line_functions.h"
#include "vorlan/util/text_tools.h"
#include "vorlan/util/token_print.h"

namespace kob::util {

namespace {

// Short argument readers shared by the adapters below.
std::string_view text(const Args& a, int i) { return a[i].asText(); }

// Sizes become signed 64-bit integers for the integer Value.
Value count(size_t n) { return Value::integer(static_cast<int64_t>(n)); }

// An empty text gives '\0' instead of reading past its end.
char firstChar(std::string_view s) { return s.empty() ? '\0' : s[0]; }

// A non-array argument gives an empty span, so AMAXSTRLEN answers 0 and ATOTAL a total of 0 with 0
// decimals.
std::span<const Value> items(const Args& a, int i) {
  ArrayData* arr = a[i].asArray();
  if (!arr) return {};
  return arr->items;
}

// Text, arrays and dates.

Value fnArgp(Runtime& rt, Args& a) {
  // ARGP answers with whatever CommandLine::switchValue gives for the switch named by its text.
  return Value::text(rt.service<CommandLine>().switchValue(text(a, 0)));
}

Value fnAllDigits(Runtime&, Args& a) {
  std::optional<size_t> length;
  // A negative length counts as 0, which allDigits answers true. When wholeArg gives nothing,
  // allDigits falls back to the trimmed length.
  if (auto n = wholeArg(a, 1)) length = *n < 0 ? 0 : static_cast<size_t>(*n);
  return Value::logical(allDigits(text(a, 0), length));
}

Value fnAMaxStrLen(Runtime&, Args& a) { return count(arrayMaxTextLength(items(a, 0))); }
Value fnATotal(Runtime&, Args& a) { return arrayTotal(items(a, 0)); }
// EXEC hands back its first argument unchanged, as the Value it was called with.
Value fnExec(Runtime&, Args& a) { return a[0]; }
Value fnAllTrimLen(Runtime&, Args& a) { return count(allTrimLength(text(a, 0))); }
Value fnTrimLen(Runtime&, Args& a) { return count(trimLength(text(a, 0))); }

Value fnItoJ(Runtime&, Args& a) {
  return Value::date(dateFromParts(a[0].asNumber(), a[1].asNumber(), a[2].asNumber()));
}

Value fnLastDay(Runtime&, Args& a) { return Value::date(lastDayOfMonth(a[0].asDate())); }

Value fnMaxTokLen(Runtime&, Args& a) {
  std::string_view s = text(a, 0), sep = text(a, 1);
  // An empty separator leaves nothing to split on, so the whole text's length is the answer.
  // Otherwise only the separator's first byte is used: "AB;CDE" with ";x" gives 3.
  if (sep.empty()) return count(s.size());
  return count(maxTokenLength(s, sep[0]));
}

// When the second argument gives no whole number, asciiAt reads the last byte of the text.
Value fnAscPos(Runtime&, Args& a) { return Value::integer(asciiAt(text(a, 0), wholeArg(a, 1))); }

Value fnChrCount(Runtime&, Args& a) {
  std::string_view ch = text(a, 0);
  // An empty character text counts no occurrences; of a longer one only the first byte is counted.
  return count(ch.empty() ? 0 : charCount(ch[0], text(a, 1)));
}

Value fnChrRem(Runtime&, Args& a) { return Value::text(charRemove(text(a, 0), text(a, 1))); }

Value fnChrSwap(Runtime&, Args& a) {
  std::string_view ch = text(a, 1);
  // With no character to replace, the text comes back unchanged.
  if (ch.empty()) return Value::text(text(a, 0));
  return Value::text(charSwap(text(a, 0), firstChar(ch), text(a, 2)));
}

Value fnStrExpand(Runtime&, Args& a) {
  // A non-text filler becomes one blank. A text filler is used even when empty, so "ABC" with ""
  // stays "ABC".
  std::string_view filler = a[1].isText() ? a[1].asText() : std::string_view(" ");
  return Value::text(strExpand(text(a, 0), filler));
}

Value fnHex2Rgb(Runtime& rt, Args& a) {
  auto rgb = hexToRgb(text(a, 0));
  // Each of the three fractions carries the decimals of the runtime settings.
  int dec = rt.settings().decimals;
  return Value::array({Value::number(rgb[0], 0, dec), Value::number(rgb[1], 0, dec),
                       Value::number(rgb[2], 0, dec)});
}

Value fnGetDir(Runtime& rt, Args& a) {
  // The names are turned into a text array in the order listMatching returns them; no match gives
  // an empty array.
  auto names = listMatching(rt.service<files::FileSystem>(), text(a, 0), text(a, 1), a[2].asLogical());
  std::vector<Value> out;
  out.reserve(names.size());
  for (const auto& n : names) out.push_back(Value::text(n));
  return Value::array(std::move(out));
}

Value fnTokVPrint(Runtime& rt, Args& a) {
  std::optional<int> width = lengthArg(a, 5);
  int row = intArg(a, 0, 0, -kMaxBuiltLength, kMaxBuiltLength);
  int column = intArg(a, 1, 0, -kMaxBuiltLength, kMaxBuiltLength);
  // The colour argument is passed on untouched for the screen writer. Without an installed writer
  // nothing is drawn, and the function still returns an empty Value.
  printTokenRows(rt.service<TextScreenHook>(), row, column, text(a, 2), text(a, 3), a[4], width);
  return Value();
}

// Identifier and e-mail checks.

Value fnCtrlCf(Runtime&, Args& a) { return Value::logical(isValidFiscalCode(text(a, 0))); }
Value fnCtrlPiva(Runtime&, Args& a) { return Value::logical(isValidVatNumber(text(a, 0))); }
Value fnCtrlIban(Runtime&, Args& a) { return Value::logical(isValidItalianIban(text(a, 0))); }

Value fnIsEmail(Runtime& rt, Args& a) {
  // Empty input is allowed unless a logical false is passed as the second argument.
  bool emptyAllowed = a[1].isLogical() ? a[1].asLogical() : true;
  // An empty first argument is answered from emptyAllowed alone, without consulting EmailCheck; a
  // non-empty non-text value is always false.
  if (a[0].isEmpty()) return Value::logical(emptyAllowed);
  if (!a[0].isText()) return Value::logical(false);
  return Value::logical(rt.service<EmailCheck>().isEmail(a[0].asText(), emptyAllowed));
}

// Entities.

Value fnXmlEncode(Runtime&, Args& a) { return Value::text(xmlEncode(text(a, 0))); }
Value fnXmlDecode(Runtime&, Args& a) { return Value::text(xmlDecode(text(a, 0))); }
Value fnHtmlEncode(Runtime&, Args& a) { return Value::text(htmlEncode(text(a, 0))); }

// Base 36 and words.

int baseArg(const Args& a, int i) { return intArg(a, i, 36); }

// DEC2BASE and BASE2DEC both read their base through baseArg, so the two directions follow the
// same base rule.
Value fnDec2Base(Runtime&, Args& a) {
  std::optional<int> length = lengthArg(a, 2);
  return Value::text(toBase(a[0].asNumber(), baseArg(a, 1), length));
}

Value fnBase2Dec(Runtime&, Args& a) { return Value::number(fromBase(text(a, 0), baseArg(a, 1))); }
Value fnNumTrd(Runtime&, Args& a) { return Value::text(threeDigitWords(text(a, 0))); }
Value fnNum2Text(Runtime&, Args& a) { return Value::text(numberWords(a[0].asNumber())); }
Value fnEur2Text(Runtime&, Args& a) { return Value::text(euroWords(a[0].asNumber())); }

}  // namespace

// Each name maps to one adapter. The line-file functions are added at the end by
// registerLineFunctions, so one call registers both sets.
void registerUtilFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("ARGP", fnArgp);
  f.add("ALLDIGITS", fnAllDigits);
  f.add("AMAXSTRLEN", fnAMaxStrLen);
  f.add("ATOTAL", fnATotal);
  f.add("EXEC", fnExec);
  f.add("ALLTRIMLEN", fnAllTrimLen);
  f.add("TRIMLEN", fnTrimLen);
  f.add("ITOJ", fnItoJ);
  f.add("LASTDAY", fnLastDay);
  f.add("MAXTOKLEN", fnMaxTokLen);
  f.add("ASCPOS", fnAscPos);
  f.add("CHRCOUNT", fnChrCount);
  f.add("CHRREM", fnChrRem);
  f.add("CHRSWAP", fnChrSwap);
  f.add("STREXPAND", fnStrExpand);
  f.add("HEX2RGB", fnHex2Rgb);
  f.add("GETDIR", fnGetDir);
  f.add("TOKVPRINT", fnTokVPrint);
  f.add("CTRLCF", fnCtrlCf);
  f.add("CTRLPIVA", fnCtrlPiva);
  f.add("CTRLIBAN", fnCtrlIban);
  f.add("VRL_ISEMAIL", fnIsEmail);
  f.add("XMLENCODE", fnXmlEncode);
  f.add("XMLDECODE", fnXmlDecode);
  f.add("HTMLENCODE", fnHtmlEncode);
  f.add("DEC2BASE", fnDec2Base);
  f.add("BASE2DEC", fnBase2Dec);
  f.add("NUMTRD", fnNumTrd);
  f.add("NUM2TEXT", fnNum2Text);
  f.add("EUR2TEXT", fnEur2Text);
  registerLineFunctions(rt);
}

}  // namespace kob::util
