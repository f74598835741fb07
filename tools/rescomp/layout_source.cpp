// LayoutSource: the layout syntax, line by line, into a layout record.
#include "tools/rescomp/layout_source.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/core/row_formula.h"
#include "platform/core/text.h"
#include "tools/rescomp/source_error.h"
#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

// Joins the variable expressions in the header, while the names are joined by ","; this is why
// variableLine rejects "§" in an expression.
constexpr char kLayoutListSep = '\xA7';  // "§" in Windows-1252
constexpr size_t kLayoutMaxText = 65535;
constexpr size_t kMaxBreaks = 5;
constexpr size_t kMaxConditions = 8;

// The order gives the index into main_, the labels s1 to s5 and the order of the five offsets in
// the header.
constexpr std::array<std::string_view, 5> kMainSections = {"reportheader", "pageheader", "detail", "pagefooter",
                                                            "summary"};
// Prefixes compared against the lower-cased expression, so "!IMAGE:" is accepted too.
constexpr std::array<std::string_view, 5> kDirectives = {"!image:", "!background:", "!hsep:", "!line:", "!rect:"};

struct LayoutItem {
  int row = 0;
  int col = 0;
  bool reset = false;
  std::string attr, expr, picture, formula;
  // False for an "item" block until its "expr" line comes; the "end" of the item requires it.
  bool hasExpr = false;
  int line = 0;
};

struct LayoutSection {
  int height = 0;
  char mode = 'r';
  std::vector<LayoutItem> items;
};

// A group level or a conditional pair: its expression and two sections.
struct SectionPair {
  // For a break, first and second are header and footer; for a condition, before and after. A
  // missing section writes offset 0.
  std::string expr;
  std::optional<LayoutSection> first, second;
};

struct Variable {
  std::string name;
  char type;
  std::string expr;
};

// A letter or "_" first, then digits allowed too: "n1" passes, "1n" fails.
bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// The expression text of a literal: the text in the first quotes it lacks.
std::string literalExpression(const SourceLine& line, const std::string& text) {
  // The text goes into the first delimiter it lacks: Codice becomes "Codice", a text with " is put
  // in single quotes, and one with both kinds of quote goes in brackets.
  if (text.find('"') == std::string::npos) return "\"" + text + "\"";
  if (text.find('\'') == std::string::npos) return "'" + text + "'";
  if (text.find(']') == std::string::npos) return "[" + text + "]";
  line.fail("testo con \", ' e ]: scriverlo come espressione con print");
}

void checkDirective(const SourceLine& line, std::string_view expr) {
  // Only expressions starting with "!" are checked; any other text passes.
  if (expr.empty() || expr[0] != '!') return;
  const std::string lower = lowerAscii(expr);
  for (std::string_view d : kDirectives)
    if (lower.starts_with(d)) return;
  line.fail("direttiva sconosciuta \"" + std::string(expr) + "\" (ammesse !image: !background: !hsep: !line: !rect:)");
}

class LayoutCompiler {
 public:
  explicit LayoutCompiler(std::string file) : file_(std::move(file)) {}

  void line(SourceLine& line) {
    // The innermost open block gets the line: an item, then a section, then a break or condition,
    // then the top level.
    if (line.isEmpty()) return;
    std::string_view w = line.requireWord("parola chiave");
    if (item_) return itemLine(line, w);
    if (section_) return sectionLine(line, w);
    if (pair_) return pairLine(line, w);
    topLine(line, w);
  }

  RecordImage finish(int lastLine) {
    // The last line number only gives a place to report what is still open at the end.
    SourceLine end(file_, lastLine, "");
    if (item_) end.fail("elemento non chiuso da \"end\"");
    if (section_) end.fail("sezione non chiusa da \"end\"");
    if (pair_) end.fail("\"break\" o \"condition\" non chiuso da \"end\"");
    if (!page_) end.fail("manca \"page\" (lunghezza, larghezza, righe di piede)");
    if (!skipper_) end.fail("manca \"skipper\" (l'espressione che passa al record seguente)");
    RecordImage out;
    // The blocks are written before the header, and their labels (s1 to s5, bNh/bNf, cNb/cNa) must
    // match the ones putHeader and putPairs build from the same indexes.
    for (size_t i = 0; i < main_.size(); ++i) putBlock(out, main_[i], "s" + std::to_string(i + 1));
    for (size_t i = 0; i < breaks_.size(); ++i) {
      putBlock(out, breaks_[i].first, "b" + std::to_string(i) + "h");
      putBlock(out, breaks_[i].second, "b" + std::to_string(i) + "f");
    }
    for (size_t i = 0; i < conditions_.size(); ++i) {
      putBlock(out, conditions_[i].first, "c" + std::to_string(i) + "b");
      putBlock(out, conditions_[i].second, "c" + std::to_string(i) + "a");
    }
    // The entry mark sits on the header, so the entry points past the blocks.
    out.markEntry();
    putHeader(out);
    return out;
  }

 private:
  // A missing section writes nothing and gets no label; its offset in the header is 0.
  void putBlock(RecordImage& out, const std::optional<LayoutSection>& s, const std::string& label) {
    if (!s) return;
    out.addLabel(label);
    out.putU16(static_cast<uint16_t>(s->items.size()));
    out.putU16(static_cast<uint16_t>(s->height));
    out.putByte(static_cast<uint8_t>(s->mode));
    for (const LayoutItem& item : s->items) {
      out.putU16(static_cast<uint16_t>(item.row));
      out.putU16(static_cast<uint16_t>(item.col));
      // Bit 1 is reset and bit 2 means a formula follows; the picture always comes before the
      // formula. Negative rows and columns are stored as 16-bit two's complement, so -1 becomes
      // 0xFFFF.
      out.putByte(static_cast<uint8_t>((item.reset ? 1 : 0) | (item.formula.empty() ? 0 : 2)));
      out.putString(item.attr);
      out.putString(item.expr);
      out.putString(item.picture);
      if (!item.formula.empty()) out.putString(item.formula);
    }
  }

  void putOffset(RecordImage& out, const std::optional<LayoutSection>& s, const std::string& label) {
    // There is no source line for these fixups, hence 0.
    if (s) out.putLabelOffset(label, 0);
    else out.putU32(0);
  }

  void putPairs(RecordImage& out, const std::vector<SectionPair>& pairs, char kind, char a, char b) {
    // The pair count, then for each pair its expression and two offsets.
    out.putU16(static_cast<uint16_t>(pairs.size()));
    for (size_t i = 0; i < pairs.size(); ++i) {
      out.putString(pairs[i].expr);
      putOffset(out, pairs[i].first, kind + std::to_string(i) + a);
      putOffset(out, pairs[i].second, kind + std::to_string(i) + b);
    }
  }

  void putHeader(RecordImage& out) {
    for (size_t i = 0; i < main_.size(); ++i) putOffset(out, main_[i], "s" + std::to_string(i + 1));
    // Page length, width and footer lines, in that order.
    for (int v : *page_) out.putU16(static_cast<uint16_t>(v));
    out.putString(paper_.value_or(""));
    out.putString(orient_.value_or(""));
    // Without "margins" both are -1, written as 0xFFFF.
    const std::array<int, 2> margins = margins_.value_or(std::array<int, 2>{-1, -1});
    out.putU16(static_cast<uint16_t>(margins[0]));
    out.putU16(static_cast<uint16_t>(margins[1]));
    out.putU16(static_cast<uint16_t>(copies_.value_or(0)));
    out.putString(init_.value_or(""));
    // Without "prepare" the header holds ".t.".
    out.putString(prepare_.value_or(".t."));
    out.putString(*skipper_);
    out.putU16(static_cast<uint16_t>(variables_.size()));
    if (!variables_.empty()) {
      // Two variables nTot N "nTot+1" and cNome C "x" give "nTot,cNome", "nTot+1§x" and "NC"; with
      // no variables only the count 0 is written.
      std::string names, exprs, types;
      for (const Variable& v : variables_) {
        names += (names.empty() ? "" : ",") + v.name;
        exprs += (exprs.empty() ? "" : std::string(1, kLayoutListSep)) + v.expr;
        types += v.type;
      }
      out.putString(names);
      out.putString(exprs);
      out.putString(types);
    }
    putPairs(out, breaks_, 'b', 'h', 'f');
    putPairs(out, conditions_, 'c', 'b', 'a');
  }

  template <class T>
  static void once(SourceLine& line, std::optional<T>& slot, std::string_view name, T value) {
    if (slot) line.fail("\"" + std::string(name) + "\" ripetuto");
    slot = std::move(value);
  }

  std::string text(SourceLine& line, std::string_view what) {
    std::string t = line.quoted(what);
    if (t.size() > kLayoutMaxText) line.fail("testo più lungo di 65535 byte");
    return t;
  }

  std::string expression(SourceLine& line, std::string_view what) {
    std::string t = text(line, what);
    // Text that is empty after trimming is rejected as an expression.
    if (trimmed(t).empty()) line.fail(std::string(what) + ": espressione vuota");
    return t;
  }

  void topLine(SourceLine& line, std::string_view w) {
    if (w == "page") pageLine(line);
    else if (w == "paper") once(line, paper_, w, text(line, w));
    else if (w == "orient") once(line, orient_, w, text(line, w));
    else if (w == "margins") {
      const int top = static_cast<int>(line.number("margine superiore", -1, 999));
      const int left = static_cast<int>(line.number("margine sinistro", -1, 999));
      once(line, margins_, w, std::array<int, 2>{top, left});
    } else if (w == "copies") once(line, copies_, w, static_cast<int>(line.number("copie", 0, 999)));
    else if (w == "init") once(line, init_, w, text(line, w));
    else if (w == "prepare") once(line, prepare_, w, expression(line, w));
    else if (w == "skipper") once(line, skipper_, w, expression(line, w));
    else if (w == "variable") variableLine(line);
    else if (w == "break") openPair(line, breaks_, kMaxBreaks, "livelli di rottura");
    else if (w == "condition") openPair(line, conditions_, kMaxConditions, "coppie condizionali");
    else return openMainSection(line, w);
    line.expectEnd();
  }

  void pageLine(SourceLine& line) {
    const int length = static_cast<int>(line.number("lunghezza della pagina", 1, 999));
    const int width = static_cast<int>(line.number("larghezza della pagina", 1, 999));
    const int footer = static_cast<int>(line.number("righe di piede", 0, 999));
    // "page 3 80 5" fails; a footer as long as the page is allowed.
    if (footer > length) line.fail("più righe di piede che righe della pagina");
    once(line, page_, "page", std::array<int, 3>{length, width, footer});
  }

  void variableLine(SourceLine& line) {
    std::string name(line.requireWord("il nome della variabile"));
    if (!isIdentifier(name)) line.fail("nome di variabile non valido: \"" + name + "\"");
    for (const Variable& v : variables_)
      if (upperAscii(v.name) == upperAscii(name)) line.fail("variabile \"" + name + "\" ripetuta");
    std::string_view type = line.requireWord("il tipo della variabile");
    if (type.size() != 1 || std::string_view("NCDL").find(type[0]) == std::string_view::npos)
      line.fail("tipo di variabile non valido: \"" + std::string(type) + "\" (N, C, D o L)");
    std::string expr = expression(line, "variabile");
    if (expr.find(kLayoutListSep) != std::string::npos) line.fail("\"§\" non ammesso nell'espressione di una variabile");
    // The limit keeps the count below 32768, the largest signed 16-bit value.
    if (variables_.size() == 32767) line.fail("troppe variabili");
    variables_.push_back({name, type[0], std::move(expr)});
  }

  void openPair(SourceLine& line, std::vector<SectionPair>& pairs, size_t max, std::string_view what) {
    // Reached only from the top level, so the previous pair is already closed when a new one is
    // pushed.
    if (pairs.size() == max) line.fail("al massimo " + std::to_string(max) + " " + std::string(what));
    pairs.push_back({expression(line, "espressione"), std::nullopt, std::nullopt});
    pair_ = &pairs.back();
    // Decides whether the pair takes header/footer or before/after.
    pairIsBreak_ = &pairs == &breaks_;
  }

  void pairLine(SourceLine& line, std::string_view w) {
    if (w == "end") {
      line.expectEnd();
      pair_ = nullptr;
      return;
    }
    const std::string_view first = pairIsBreak_ ? "header" : "before";
    const std::string_view second = pairIsBreak_ ? "footer" : "after";
    if (w == first) return openSection(line, pair_->first, w);
    if (w == second) return openSection(line, pair_->second, w);
    line.fail("atteso \"" + std::string(first) + "\", \"" + std::string(second) + "\" o \"end\", trovato \"" +
              std::string(w) + "\"");
  }

  void openMainSection(SourceLine& line, std::string_view w) {
    for (size_t i = 0; i < kMainSections.size(); ++i)
      if (kMainSections[i] == w) return openSection(line, main_[i], w);
    line.fail("parola chiave sconosciuta \"" + std::string(w) + "\"");
  }

  void openSection(SourceLine& line, std::optional<LayoutSection>& slot, std::string_view w) {
    if (slot) line.fail("sezione \"" + std::string(w) + "\" ripetuta");
    LayoutSection s;
    // The mode letter is checked against a, r and i in either case; upper case also starts a new
    // page.
    s.height = static_cast<int>(line.number("altezza della sezione", 0, 32767));
    std::string_view mode = line.requireWord("il modo della sezione (a, r, i; maiuscolo: nuova pagina)");
    if (mode.size() != 1 || std::string_view("ariARI").find(mode[0]) == std::string_view::npos)
      line.fail("modo della sezione non valido: \"" + std::string(mode) + "\" (a, r, i, A, R o I)");
    s.mode = mode[0];
    line.expectEnd();
    slot = std::move(s);
    // section_ points into the optional slot, which stays in place until the section's "end".
    section_ = &*slot;
  }

  void sectionLine(SourceLine& line, std::string_view w) {
    if (w == "end") {
      line.expectEnd();
      section_ = nullptr;
      return;
    }
    if (w != "text" && w != "print" && w != "item")
      line.fail("atteso \"text\", \"print\", \"item\" o \"end\", trovato \"" + std::string(w) + "\"");
    // Keeps the item count within the 16-bit field that putBlock writes.
    if (section_->items.size() == 32767) line.fail("troppi elementi nella sezione");
    LayoutItem item;
    item.line = line.line();
    item.row = static_cast<int>(line.number("riga", -32768, 32767));
    item.col = static_cast<int>(line.number("colonna", -32768, 32767));
    // An "item" line opens a block of its own; the lines that follow go to itemLine until its
    // "end".
    if (w == "item") {
      line.expectEnd();
      section_->items.push_back(std::move(item));
      item_ = true;
      return;
    }
    item.hasExpr = true;
    item.expr = w == "text" ? literalExpression(line, text(line, "testo")) : expression(line, "print");
    // The text is checked again after quoting, because the two added delimiters can push it over
    // the limit.
    if (item.expr.size() > kLayoutMaxText) line.fail("testo più lungo di 65535 byte");
    checkDirective(line, item.expr);
    line.expectEnd();
    section_->items.push_back(std::move(item));
  }

  void itemLine(SourceLine& line, std::string_view w) {
    // The open item is always the last one pushed into the current section.
    LayoutItem& item = section_->items.back();
    if (w == "end") {
      if (!item.hasExpr) line.fail("elemento senza \"expr\"");
      item_ = false;
    } else if (w == "expr") {
      if (item.hasExpr) line.fail("\"expr\" ripetuto");
      item.expr = expression(line, w);
      item.hasExpr = true;
      checkDirective(line, item.expr);
    } else if (w == "picture") {
      // "picture", "attr" and "formula" may be repeated; the last one stays.
      item.picture = text(line, w);
    } else if (w == "attr") {
      item.attr = text(line, w);
    } else if (w == "reset") {
      item.reset = true;
    } else if (w == "formula") {
      item.formula = text(line, w);
      // The formula must pass rowFormula; otherwise the line fails.
      if (!rowFormula(item.formula, 1000000))
        line.fail("formula non valida: \"=\" e riferimenti di riga soltanto {r} o {r-N}");
    } else {
      line.fail("voce di elemento sconosciuta \"" + std::string(w) + "\" (expr, picture, attr, reset, formula, end)");
    }
    line.expectEnd();
  }

  std::string file_;
  std::optional<std::array<int, 3>> page_;
  std::optional<std::string> paper_, orient_, init_, prepare_, skipper_;
  std::optional<std::array<int, 2>> margins_;
  std::optional<int> copies_;
  std::vector<Variable> variables_;
  std::vector<SectionPair> breaks_, conditions_;
  std::array<std::optional<LayoutSection>, 5> main_;
  // pair_ and section_ point into breaks_, conditions_ or main_ while a block is open; item_ marks
  // an open item block, which is the last item of section_.
  SectionPair* pair_ = nullptr;
  bool pairIsBreak_ = false;
  LayoutSection* section_ = nullptr;
  bool item_ = false;
};

}  // namespace

RecordImage LayoutSource::compile(std::string_view text, const std::string& file) {
  LayoutCompiler compiler(file);
  // The returned line count goes to finish, so faults found at the end can still name a line.
  const int lines = forEachSourceLine(text, file, [&](SourceLine& line) { compiler.line(line); });
  return compiler.finish(lines);
}

}  // namespace kob::rescomp
