// The INSERT statements of a database dump and their values.
#include "books/importers/sql_values.h"

#include <cctype>

namespace kob::importers {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A reader over one line; `at` is the next character.
struct Cursor {
  std::string_view text;
  size_t at = 0;
  std::string problem;

  bool atEnd() const { return at >= text.size(); }
  // Returns '\0' at the end, which never matches the characters the parser takes.
  char peek() const { return atEnd() ? '\0' : text[at]; }
  void skipBlanks() {
    while (!atEnd() && blank(text[at])) ++at;
  }
  bool take(char c) {
    skipBlanks();
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // A keyword, in any case, followed by something that is no letter.
  bool takeWord(std::string_view word) {
    skipBlanks();
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      // The text is upper-cased before comparing, so callers must pass the word in upper case. A
      // following letter or digit makes it fail, so "INSERTS" does not match "INSERT".
      if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    const size_t end = at + word.size();
    if (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) return false;
    at = end;
    return true;
  }
  bool fail(std::string why) {
    // Only the first failure is kept, with the cursor's 1-based position at that moment; later
    // calls only return false.
    if (problem.empty()) problem = std::move(why) + " (carattere " + std::to_string(at + 1) + ")";
    return false;
  }
};

// The character an escape stands for; line ends and tabs become a blank.
char escaped(char c) {
  // '0' and 'Z' map to bytes that quotedValue refuses; any other escaped character stands for
  // itself, so \' is a quote.
  switch (c) {
    case 'n':
    case 'r':
    case 't': return ' ';
    case '0': return '\0';
    case 'Z': return '\x1A';
    default: return c;
  }
}

bool quotedValue(Cursor& in, std::string& out) {
  // The cursor must sit on the opening quote. A doubled quote inside stands for one ('it''s' gives
  // it's), and a backslash at the end of the text falls through to the "not closed" failure.
  const char quote = in.text[in.at++];
  while (!in.atEnd()) {
    const char c = in.text[in.at++];
    if (c == '\\') {
      if (in.atEnd()) break;
      const char e = escaped(in.text[in.at++]);
      if (e == '\0' || e == '\x1A') return in.fail(e == '\0' ? "carattere di controllo 0x00 nel testo" : "carattere di controllo 0x1A nel testo");
      out += e;
    } else if (c == quote) {
      if (in.peek() != quote) return true;
      out += quote;
      ++in.at;
    } else {
      out += c;
    }
  }
  return in.fail("testo tra apici non chiuso");
}

bool bareValue(Cursor& in, std::string& out) {
  const size_t from = in.at;
  while (!in.atEnd()) {
    const char c = in.peek();
    if (c == ',' || c == ')' || c == '(' || c == '\'' || c == '"' || c == '`' || blank(c)) break;
    ++in.at;
  }
  if (in.at == from) return in.fail("valore mancante");
  out.assign(in.text.substr(from, in.at - from));
  std::string upper;
  for (char c : out) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // NULL in any case becomes an empty string, so NULL and '' cannot be told apart afterwards.
  if (upper == "NULL") out.clear();
  return true;
}

bool value(Cursor& in, std::string& out) {
  in.skipBlanks();
  const char c = in.peek();
  if (c == '\'' || c == '"') return quotedValue(in, out);
  return bareValue(in, out);
}

// Values separated by "," up to `close` (')' inside a tuple, '\0' the end).
bool values(Cursor& in, SqlRow& row, char close) {
  for (;;) {
    std::string v;
    if (!value(in, v)) return false;
    row.push_back(std::move(v));
    in.skipBlanks();
    if (in.take(',')) continue;
    if (close == '\0' ? in.atEnd() : in.take(close)) return true;
    return in.fail(close == '\0' ? "atteso \",\"" : "attesa \",\" o \")\"");
  }
}

bool sameWidth(Cursor& in, const std::vector<SqlRow>& rows) {
  for (const SqlRow& r : rows) {
    // Every tuple must hold as many values as the first one.
    if (r.size() != rows.front().size()) return in.fail("righe con un numero di valori diverso");
  }
  return true;
}

bool tupleList(Cursor& in, std::vector<SqlRow>& rows) {
  // The do-while requires at least one tuple.
  do {
    if (!in.take('(')) return in.fail("atteso \"(\"");
    SqlRow row;
    if (!values(in, row, ')')) return false;
    rows.push_back(std::move(row));
  } while (in.take(','));
  return sameWidth(in, rows);
}

bool tableName(Cursor& in, std::string& name) {
  in.skipBlanks();
  if (in.peek() == '`') {
    // A backticked name is taken verbatim up to the next backtick, with no escapes.
    const size_t close = in.text.find('`', in.at + 1);
    if (close == std::string_view::npos) return in.fail("nome della tabella non chiuso");
    name.assign(in.text.substr(in.at + 1, close - in.at - 1));
    in.at = close + 1;
  } else if (!bareValue(in, name)) {
    return false;
  }
  if (name.empty()) return in.fail("nome della tabella mancante");
  return true;
}

// An optional list of column names before VALUES: skipped.
bool columnList(Cursor& in) {
  if (!in.take('(')) return true;
  // The list ends at the first ')' after the '(', and the column names are not kept.
  const size_t close = in.text.find(')', in.at);
  if (close == std::string_view::npos) return in.fail("elenco dei campi non chiuso");
  in.at = close + 1;
  return true;
}

bool statement(Cursor& in, SqlStatement& st) {
  if (!in.takeWord("INSERT") || !in.takeWord("INTO")) return in.fail("attesa \"INSERT INTO\"");
  if (!tableName(in, st.table) || !columnList(in)) return false;
  if (!in.takeWord("VALUES")) return in.fail("atteso \"VALUES\"");
  if (!tupleList(in, st.rows)) return false;
  // The semicolon is optional, but any other trailing text is refused, so each line holds exactly
  // one statement.
  in.take(';');
  in.skipBlanks();
  if (!in.atEnd()) return in.fail("testo dopo la fine dell'istruzione");
  return true;
}

}  // namespace

std::string SqlComments::code(std::string_view line) {
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (inBlock_) {
      if (c == '*' && next == '/') {
        inBlock_ = false;
        ++i;
        out += ' ';
      }
      continue;
    }
    if (quote != 0) {
      out += c;
      if (c == '\\' && quote != '`' && i + 1 < line.size()) out += line[++i];
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') quote = c;
    if (c == '/' && next == '*') {
      inBlock_ = true;
      ++i;
      continue;
    }
    if (c == '#' || (c == '-' && next == '-' && (i + 2 >= line.size() || blank(line[i + 2])))) break;
    out += c;
  }
  return out;
}

SqlLine readSqlLine(std::string_view line) {
  SqlLine out;
  Cursor in{line};
  in.skipBlanks();
  const size_t start = in.at;
  // A line that does not begin with INSERT is returned with the default kind and no problem.
  if (!in.takeWord("INSERT")) return out;
  // The cursor is rewound so that statement() reads INSERT again itself.
  in.at = start;
  if (statement(in, out.statement)) {
    out.kind = SqlLine::Kind::Insert;
  } else {
    out.kind = SqlLine::Kind::Bad;
    // The statement is reset so that a partly read table name or rows are not left in the result.
    out.statement = {};
    out.problem = "Istruzione INSERT non valida: " + in.problem;
  }
  return out;
}

std::optional<std::vector<SqlRow>> readSqlTuples(std::string_view text, std::string& problem) {
  Cursor in{text};
  std::vector<SqlRow> rows;
  in.skipBlanks();
  bool ok;
  // Two shapes are accepted: a tuple list such as "(1,'a'),(2,'b');", or a bare list such as
  // "1,'a'", which is read as one row. The problem is set only on failure.
  if (in.peek() == '(') {
    ok = tupleList(in, rows);
    in.take(';');
    in.skipBlanks();
    if (ok && !in.atEnd()) ok = in.fail("testo dopo l'ultima riga");
  } else {
    rows.emplace_back();
    ok = values(in, rows.back(), '\0');
  }
  if (!ok) {
    problem = in.problem;
    return std::nullopt;
  }
  return rows;
}

}  // namespace kob::importers
