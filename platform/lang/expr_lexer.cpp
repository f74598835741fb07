// Tokenizer of expression texts.
#include "platform/lang/expr_lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kob::expr {

// Only the ASCII letters and the underscore start a name; any byte above 127 is neither a name
// start nor a name character.
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only the ASCII lower-case letters, so a word compared with startsWithWord must be written
// in upper case.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Does text at i start with word (case ignored)?
bool startsWithWord(std::string_view text, size_t i, std::string_view word) {
  // Needs i <= text.size(), or the unsigned subtraction would wrap; callers pass the index of a
  // character that is present.
  if (text.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (upper(text[i + k]) != word[k]) return false;
  return true;
}

struct OpSpelling {
  std::string_view written;
  std::string_view canonical;
};

// The first written spelling that matches wins, so each longer spelling comes before its prefixes:
// "**=" before "**" before "*", ":=" before ":", "<>" and "<=" before "<". For "a**=2", "**="
// matches first and comes out as "^=".
constexpr std::array<OpSpelling, 37> kOps{{
    {"**=", "^="}, {":=", ":="}, {"+=", "+="}, {"-=", "-="}, {"*=", "*="}, {"/=", "/="}, {"%=", "%="},
    {"^=", "^="},  {"**", "^"},  {"++", "++"}, {"--", "--"}, {"->", "->"}, {"==", "=="}, {"!=", "!="},
    {"<>", "!="},  {"<=", "<="}, {">=", ">="}, {"+", "+"},   {"-", "-"},   {"*", "*"},   {"/", "/"},
    {"%", "%"},    {"^", "^"},   {"=", "="},   {"#", "!="},  {"<", "<"},   {">", ">"},   {"$", "$"},
    {"!", "!"},    {"(", "("},   {")", ")"},   {"[", "["},   {"]", "]"},   {"{", "{"},   {"}", "}"},
    {",", ","},    {":", ":"},
}};
// Tried only when no kOps spelling matched; each is one character and comes out as itself.
constexpr std::array<std::string_view, 3> kMoreOps{"|", "@", "&"};

// Tells whether the last token ends an operand, so that a following "[" is a subscript: after a
// name, number, text, logical or a closing bracket, "a[1]" indexes, while after ":=" in "x :=
// [abc]" the "[" opens a text.
bool endsOperand(const std::vector<Token>& out) {
  if (out.empty()) return false;
  const Token& t = out.back();
  if (t.kind == Token::Op) return t.op == ")" || t.op == "]" || t.op == "}";
  return t.kind != Token::End && t.kind != Token::Bad;
}

Token bad(int pos, std::string what) {
  Token t;
  t.kind = Token::Bad;
  t.pos = pos;
  t.text = std::move(what);
  return t;
}

// Reads a number at i; returns false when the text there is not one.
bool readNumber(std::string_view text, size_t& i, Token& t) {
  size_t start = i;
  // "0x1F" reads as 31 with decimals left at 0; "0x" with no hex digit after it is not a number.
  if (text[i] == '0' && i + 1 < text.size() && upper(text[i + 1]) == 'X') {
    size_t j = i + 2;
    uint64_t v = 0;
    auto r = std::from_chars(text.data() + j, text.data() + text.size(), v, 16);
    if (r.ptr == text.data() + j) return false;
    i = static_cast<size_t>(r.ptr - text.data());
    t.number = static_cast<double>(v);
    return true;
  }
  while (i < text.size() && isDigit(text[i])) ++i;
  // A fraction is read only when a digit follows the dot, so "1.AND." gives the number 1 and
  // leaves ".AND." to readDotWord; decimals counts the fraction digits, 3 for "3.140".
  if (i < text.size() && text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1])) {
    ++i;
    size_t d = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    t.decimals = static_cast<int>(i - d);
  }
  std::string digits(text.substr(start, i - start));
  double v = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // An out-of-range result becomes HUGE_VAL instead of an error.
  if (r.ec == std::errc::result_out_of_range) v = HUGE_VAL;
  else if (r.ec != std::errc()) return false;
  t.number = v;
  return true;
}

// Reads ".T.", ".AND." and the like at a dot.
bool readDotWord(std::string_view text, size_t i, Token& t, size_t& len) {
  // The words match in any case, so ".t." is true; ".Y." and ".N." read like ".T." and ".F.", and
  // ".NOT." comes out as "!".
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> words{{
      {".T.", "T"}, {".F.", "F"}, {".Y.", "T"}, {".N.", "F"}, {".AND.", ".AND."}, {".OR.", ".OR."}, {".NOT.", "!"},
  }};
  for (const auto& [w, meaning] : words) {
    if (!startsWithWord(text, i, w)) continue;
    len = w.size();
    // "!" is also one character long, so the size test alone does not pick the logicals.
    if (meaning.size() == 1 && (meaning == "T" || meaning == "F")) {
      t.kind = Token::Logical;
      t.logical = meaning == "T";
    } else {
      t.kind = Token::Op;
      t.op = meaning;
    }
    return true;
  }
  return false;
}

}  // namespace

// Each pass skips blanks, stores the byte offset of the token and picks the reader by its first
// character; the first fault pushes a Bad token and returns at once, with no End token after it.
std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> out;
  size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    Token t;
    t.pos = static_cast<int>(i);
    if (i >= text.size()) {
      out.push_back(t);
      return out;
    }
    char c = text[i];
    // ".5" reads as a number here, while ".T." and ".AND." fall through to the dot-word branch.
    if (isDigit(c) || (c == '.' && i + 1 < text.size() && isDigit(text[i + 1]))) {
      t.kind = Token::Number;
      if (!readNumber(text, i, t)) {
        out.push_back(bad(t.pos, "numero non valido"));
        return out;
      }
      // A number running straight into a name character, as in "12abc" or "0x1Fg", is rejected at
      // the position of that character.
      if (i < text.size() && isIdentChar(text[i])) {
        out.push_back(bad(static_cast<int>(i), "numero non valido"));
        return out;
      }
    } else if (isIdentStart(c)) {
      size_t j = i;
      while (j < text.size() && isIdentChar(text[j])) ++j;
      t.kind = Token::Ident;
      t.text = std::string(text.substr(i, j - i));
      i = j;
    } else if (c == '"' || c == '\'' || (c == '[' && !endsOperand(out))) {
      char close = c == '[' ? ']' : c;
      size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) {
        out.push_back(bad(t.pos, "testo non chiuso"));
        return out;
      }
      t.kind = Token::Text;
      t.text = std::string(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '.') {
      size_t len = 0;
      if (!readDotWord(text, i, t, len)) {
        out.push_back(bad(t.pos, "."));
        return out;
      }
      i += len;
    } else {
      size_t len = 0;
      // A linear scan in table order; the first spelling that matches is taken.
      for (const auto& op : kOps) {
        if (text.substr(i, op.written.size()) == op.written) {
          t.op = op.canonical;
          len = op.written.size();
          break;
        }
      }
      if (!len) {
        for (std::string_view op : kMoreOps) {
          if (text[i] == op[0]) {
            t.op = op;
            len = 1;
            break;
          }
        }
      }
      // Any other character, such as "?", ends the tokens with a Bad token holding that character.
      if (!len) {
        out.push_back(bad(t.pos, std::string(1, c)));
        return out;
      }
      t.kind = Token::Op;
      i += len;
    }
    out.push_back(std::move(t));
  }
}

// Quoted texts are skipped and an unclosed quote ends the scan with false; "[...]" texts are
// scanned like the rest. "&x." and "ab&c" give true, "&x+1" false.
bool hasTextMacro(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      size_t end = text.find(c, i + 1);
      if (end == std::string_view::npos) return false;
      i = end;
      continue;
    }
    if (c != '&' || i + 1 >= text.size() || !isIdentStart(text[i + 1])) continue;
    if (i > 0 && isIdentChar(text[i - 1])) return true;
    size_t j = i + 1;
    while (j < text.size() && isIdentChar(text[j])) ++j;
    if (j < text.size() && (text[j] == '.' || text[j] == '(')) return true;
    if (j + 1 < text.size() && text[j] == '-' && text[j + 1] == '>') return true;
  }
  return false;
}

}  // namespace kob::expr
