// FormSource: the form syntax, line by line, into a form record.
#include "tools/rescomp/form_source.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/core/text.h"
#include "tools/rescomp/source_error.h"
#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

// Separator of key-list entries and of the size text's footer; it may not appear inside an entry,
// a header or a footer.
constexpr char kSep = '\xA7';  // "§" in Windows-1252
// Limit that checkLength applies to every quoted text and to every key list joined from a block.
constexpr size_t kMaxText = 65535;

// The eight strings of a field in the order putItem writes them; kPicture and kKeys are indices
// into this list.
constexpr std::array<std::string_view, 8> kFieldStrings = {"source", "default", "when",  "picture",
                                                           "decode", "valid",   "keys",  "help"};
constexpr size_t kPicture = 3;
constexpr size_t kKeys = 6;

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A single leading '-' is allowed before the digits, so "-7" passes and "--7" or "-" fails.
bool isSignedNumber(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  return isDigits(s);
}


// One entry of a key list: code, optional "#" label, "|" and an expression.
void checkKeyEntry(const SourceLine& line, std::string_view entry) {
  size_t bar = entry.find('|');
  if (bar == std::string_view::npos) line.fail("voce di tasto senza \"|\" e azione: \"" + std::string(entry) + "\"");
  std::string_view head = entry.substr(0, bar);
  std::string_view action = entry.substr(bar + 1);
  // The "#" label is optional and not checked: in "13#ok|x()" the code is "13".
  std::string_view code = head.substr(0, head.find('#'));
  if (!isSignedNumber(code)) line.fail("codice di tasto non valido: \"" + std::string(code) + "\"");
  if (action.find('|') != std::string_view::npos) line.fail("un'azione di tasto non può contenere \"|\"");
  if (trimmed(action).empty()) line.fail("voce di tasto senza azione: \"" + std::string(entry) + "\"");
}

// A whole key list on one line: "=" expression, or entries joined by "§".
void checkKeyList(const SourceLine& line, std::string_view list) {
  // A list starting with '=' is an expression and is not checked; an empty list is accepted.
  if (list.empty() || list[0] == '=') return;
  size_t start = 0;
  while (true) {
    size_t end = list.find(kSep, start);
    // Each piece between separators is checked, empty ones included, so a trailing "§" fails for
    // an entry without "|".
    checkKeyEntry(line, list.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// An expression is skipped and a leading 'h' ignored. Only memo pictures are checked: 'm', two
// digits of height, then one to three of width, e.g. "m1040" or "hm05120".
void checkPicture(const SourceLine& line, std::string_view pic) {
  if (!pic.empty() && pic[0] == '=') return;
  if (!pic.empty() && pic[0] == 'h') pic.remove_prefix(1);
  if (pic.empty() || pic[0] != 'm') return;
  std::string_view dims = pic.substr(1);
  if (dims.size() < 3 || dims.size() > 5 || !isDigits(dims))
    line.fail("picture di memo non valida: \"m\" + 2 cifre di altezza + da 1 a 3 cifre di larghezza");
}

// Up to three comma-separated entries, each either empty or a whole number 0..255: "7, ,112"
// passes, "7,8,9,10" fails on the fourth.
void checkColours(const SourceLine& line, std::string_view text) {
  if (!text.empty() && text[0] == '=') return;
  int count = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find(',', start);
    std::string entry = trimmed(text.substr(start, end == std::string_view::npos ? end : end - start));
    int v = 0;
    auto [p, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), v);
    if (!entry.empty() && (ec != std::errc() || p != entry.data() + entry.size() || v < 0 || v > 255))
      line.fail("colore non valido: \"" + entry + "\" (atteso un attributo 0..255)");
    if (++count > 3) line.fail("al massimo tre colori: standard, non selezionato, evidenziato");
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

void checkLength(const SourceLine& line, const std::string& text) {
  if (text.size() > kMaxText) line.fail("testo più lungo di 65535 byte");
}

// Two characters of a signed size: "06", "23", "-7".
std::string sizeDigits(int v) {
  if (v < 0) return "-" + std::to_string(-v);
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// Kind 'S' is a label that uses only `text`; kind 'G' is a field that uses only `strings`, where a
// missing string is written as empty.
struct Item {
  char kind = 'S';
  int row = 0;
  int col = 0;
  std::string text;                                  // label
  std::array<std::optional<std::string>, 8> strings;  // field
};

// A key block in progress: where its list goes, the entries so far.
struct KeyBlock {
  // Points into `formKeys_` or into a string of `items_.back()`. It stays valid because, while a
  // block is open, line() sends every line to keyLine and no item is added.
  std::string* target = nullptr;
  std::vector<std::string> entries;
};

class FormCompiler {
 public:
  explicit FormCompiler(std::string file) : file_(std::move(file)) {}

  // Precedence: an open key block takes every line, then an open field, then label or field
  // openers. Any other word is a form setting, allowed only before the first item.
  void line(SourceLine& line) {
    if (line.isEmpty()) return;
    if (keys_) return keyLine(line);
    std::string_view w = line.requireWord("parola chiave");
    if (field_) return fieldLine(line, w);
    if (w == "label") return addLabel(line);
    if (w == "field") return openField(line);
    if (!items_.empty()) line.fail("\"" + std::string(w) + "\" dopo il primo elemento del modulo");
    setting(line, w);
  }

  // `lastLine` places the errors for unclosed blocks and missing settings. The record is written
  // as top, left, page help, size text, colours, form keys, the item count as one byte, then the
  // items.
  RecordImage finish(int lastLine) {
    SourceLine end(file_, lastLine, "");
    if (keys_) end.fail("elenco di tasti non chiuso da \"end\"");
    if (field_) end.fail("campo non chiuso da \"end\"");
    if (!top_ || !left_) end.fail("mancano \"top\" e \"left\" del modulo");
    if (!sizeSet_) end.fail("manca \"size\" del modulo");
    RecordImage out;
    out.putByte(static_cast<uint8_t>(*top_));
    out.putByte(static_cast<uint8_t>(*left_));
    out.putString(pageHelp_.value_or(""));
    out.putString(sizeText());
    out.putString(colours_.value_or(""));
    out.putString(formKeys_.value_or(""));
    out.putByte(static_cast<uint8_t>(items_.size()));
    for (const Item& item : items_) putItem(out, item);
    return out;
  }

 private:
  // The raw size is used as given. Otherwise width and height are written as two characters each,
  // followed by the header, then "§" and the footer: 60, 20, "Titolo", "F" give "6020Titolo§F".
  std::string sizeText() const {
    if (rawSize_) return *rawSize_;
    std::string s = sizeDigits(width_) + sizeDigits(height_) + header_.value_or("");
    if (footer_) s += std::string(1, kSep) + *footer_;
    return s;
  }

  static void putItem(RecordImage& out, const Item& item) {
    out.putByte(static_cast<uint8_t>(item.kind));
    out.putByte(static_cast<uint8_t>(item.row));
    out.putByte(static_cast<uint8_t>(item.col));
    if (item.kind == 'S') return out.putString(item.text);
    for (const auto& s : item.strings) out.putString(s.value_or(""));
  }

  // Fills a setting only once; a second occurrence fails and names the setting.
  template <class T>
  static void once(SourceLine& line, std::optional<T>& slot, std::string_view name, T value) {
    if (slot) line.fail("\"" + std::string(name) + "\" ripetuto");
    slot = std::move(value);
  }

  std::string text(SourceLine& line, std::string_view what) {
    std::string t = line.quoted(what);
    checkLength(line, t);
    return t;
  }

  void setting(SourceLine& line, std::string_view w) {
    if (w == "top") once(line, top_, w, static_cast<int>(line.number("top", 0, 255)));
    else if (w == "left") once(line, left_, w, static_cast<int>(line.number("left", 0, 255)));
    else if (w == "pagehelp") once(line, pageHelp_, w, text(line, w));
    else if (w == "colours") {
      once(line, colours_, w, text(line, w));
      checkColours(line, *colours_);
    } else if (w == "size") sizeLine(line);
    else if (w == "header") frameText(line, header_, w);
    else if (w == "footer") frameText(line, footer_, w);
    else if (w == "keys") keysLine(line, formKeys_);
    else line.fail("parola chiave sconosciuta \"" + std::string(w) + "\"");
    // Every setting must end its line, including a bare "keys" that opens a block.
    line.expectEnd();
  }

  void sizeLine(SourceLine& line) {
    if (sizeSet_) line.fail("\"size\" ripetuto");
    sizeSet_ = true;
    // The copy lets the next word be peeked at without consuming it from `line`.
    SourceLine probe = line;
    if (probe.word().starts_with('"')) {
      // A quoted size is written as it stands, so it excludes a header or footer, and it needs at
      // least four characters unless it is an expression starting with '='.
      if (header_ || footer_) line.fail("\"header\" e \"footer\" vanno con una dimensione numerica");
      rawSize_ = text(line, "size");
      if (rawSize_->size() < 4 && (rawSize_->empty() || (*rawSize_)[0] != '='))
        line.fail("size: attesi 2 caratteri di larghezza e 2 di altezza");
      return;
    }
    width_ = static_cast<int>(line.number("larghezza", -9, 99));
    height_ = static_cast<int>(line.number("altezza", -9, 99));
  }

  void frameText(SourceLine& line, std::optional<std::string>& slot, std::string_view w) {
    if (rawSize_) line.fail("\"" + std::string(w) + "\" va con una dimensione numerica, non con size \"...\"");
    once(line, slot, w, text(line, w));
    // The footer is joined to the size text with "§", so neither frame text may contain one.
    if (slot->find(kSep) != std::string::npos) line.fail("\"§\" non ammesso in \"" + std::string(w) + "\"");
  }

  // "keys" followed by a quoted list, or alone to open a block of entries.
  void keysLine(SourceLine& line, std::optional<std::string>& slot) {
    if (slot) line.fail("\"keys\" ripetuto");
    if (line.atEnd()) {
      // The slot gets an empty string at once, so the block's pointer has storage to write to and
      // a repeated "keys" is caught even before the block closes.
      slot = std::string();
      keys_ = KeyBlock{&*slot, {}};
      return;
    }
    slot = text(line, "keys");
    checkKeyList(line, *slot);
  }

  void keyLine(SourceLine& line) {
    SourceLine probe = line;
    if (probe.word() == "end") {
      probe.expectEnd();
      std::string joined;
      // Entries are joined with "§" into one list; entries are refused any "§" of their own, so
      // the join splits back cleanly.
      for (size_t i = 0; i < keys_->entries.size(); ++i) joined += (i ? std::string(1, kSep) : "") + keys_->entries[i];
      checkLength(line, joined);
      *keys_->target = joined;
      keys_.reset();
      return;
    }
    std::string entry = text(line, "voce di tasto");
    if (entry.find(kSep) != std::string::npos) line.fail("\"§\" non ammesso in una voce di tasto");
    if (!entry.empty() && entry[0] == '=') line.fail("un elenco \"=\" va scritto su una riga: keys \"=...\"");
    checkKeyEntry(line, entry);
    keys_->entries.push_back(std::move(entry));
  }

  void placeItem(SourceLine& line, Item& item) {
    // At most 255 items, so the count fits the byte that finish writes.
    if (items_.size() == 255) line.fail("più di 255 elementi nel modulo");
    item.row = static_cast<int>(line.number("riga", 0, 255));
    item.col = static_cast<int>(line.number("colonna", 0, 255));
  }

  void addLabel(SourceLine& line) {
    Item item;
    placeItem(line, item);
    item.text = text(line, "etichetta");
    items_.push_back(std::move(item));
  }

  void openField(SourceLine& line) {
    Item item;
    item.kind = 'G';
    placeItem(line, item);
    line.expectEnd();
    items_.push_back(std::move(item));
    // From here every line goes to fieldLine until its "end", and a key block may open inside the
    // field.
    field_ = true;
  }

  void fieldLine(SourceLine& line, std::string_view w) {
    Item& item = items_.back();
    if (w == "end") {
      line.expectEnd();
      field_ = false;
      return;
    }
    size_t i = 0;
    while (i < kFieldStrings.size() && kFieldStrings[i] != w) ++i;
    if (i == kFieldStrings.size()) line.fail("voce di campo sconosciuta \"" + std::string(w) + "\"");
    if (i == kKeys) {
      keysLine(line, item.strings[i]);
    } else {
      once(line, item.strings[i], w, text(line, w));
      if (i == kPicture) checkPicture(line, *item.strings[i]);
    }
    line.expectEnd();
  }

  std::string file_;
  std::optional<int> top_, left_;
  std::optional<std::string> pageHelp_, colours_, formKeys_, header_, footer_, rawSize_;
  bool sizeSet_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Item> items_;
  bool field_ = false;
  std::optional<KeyBlock> keys_;
};

}  // namespace

RecordImage FormSource::compile(std::string_view text, const std::string& file) {
  FormCompiler compiler(file);
  // Each line goes to the compiler in turn; the line count tells finish where to report an
  // unclosed block or a missing setting.
  const int lines = forEachSourceLine(text, file, [&](SourceLine& line) { compiler.line(line); });
  return compiler.finish(lines);
}

}  // namespace kob::rescomp
