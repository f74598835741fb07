// GenericSource: the generic record syntax, with counted lists and labels.
#include "tools/rescomp/generic_source.h"

#include <algorithm>
#include <vector>

#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

// A count written before its entries are known.
struct CountSlot {
  // The list name that a later "list" must repeat to claim this slot; openList searches from the
  // newest slot back, so a name used twice goes to the latest unclaimed count.
  std::string name;
  // The offset is taken from out_.size() just before the zero placeholder is written, so closeList
  // can patch the real count in place.
  size_t at;    // where the count is written
  int width;    // 1 or 2 bytes
  int64_t max;  // largest count the width holds
  // The source line of the "count", reported by finish when no list ever claims the slot.
  int line;
  // Set when a list claims the slot, so each count serves one list only.
  bool filled = false;
};

// One list still open; lists nest as a stack, and "-" and "end" always act on the innermost one.
struct OpenList {
  size_t slot;  // index into the count slots
  // Counts "-" markers, not items: "- byte a 1", "byte b 2", "- byte c 3" make 2 entries.
  int64_t entries = 0;
  int line;
};

bool countType(std::string_view type, int& width, int64_t& max) {
  // int16 allows only 32767 because the count is signed even though it is never negative.
  if (type == "byte") width = 1, max = 255;
  else if (type == "int16") width = 2, max = 32767;
  else if (type == "uint16") width = 2, max = 65535;
  else return false;
  return true;
}

// Accepts upper- and lower-case digits; any other character fails the line.
int hexDigit(char c, const SourceLine& line) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  line.fail(std::string("hex: cifra non valida \"") + c + "\"");
}

// Each word is an even run of hex digits, two per byte: "0a FF" writes 0x0A then 0xFF, "ABC" fails
// for its odd length, and a line with no bytes fails.
void putHex(SourceLine& line, RecordImage& out) {
  bool any = false;
  for (std::string_view w = line.word(); !w.empty(); w = line.word()) {
    if (w.size() % 2 != 0) line.fail("hex: cifre in numero dispari in \"" + std::string(w) + "\"");
    for (size_t i = 0; i < w.size(); i += 2)
      out.putByte(static_cast<uint8_t>(hexDigit(w[i], line) * 16 + hexDigit(w[i + 1], line)));
    any = true;
  }
  if (!any) line.fail("hex: nessun byte");
}

void putQuoted(SourceLine& line, RecordImage& out, std::string_view type) {
  std::string s = line.quoted(type);
  // A "char" writes its one byte raw, with no length; "str" and "macro" go through putString and
  // are limited to 65535 bytes.
  if (type == "char") {
    if (s.size() != 1) line.fail("char: serve esattamente un carattere");
    out.putBytes(s);
    return;
  }
  if (s.size() > 65535) line.fail(std::string(type) + ": testo più lungo di 65535 byte");
  out.putString(s);
}

void putFixed(SourceLine& line, RecordImage& out) {
  auto width = static_cast<size_t>(line.number("fixed: larghezza", 1, 65535));
  std::string s = line.quoted("fixed");
  if (s.size() > width) line.fail("fixed: testo più lungo di " + std::to_string(width) + " byte");
  // The text is padded with spaces to the width: fixed 5 "ab" writes "ab   ".
  s.resize(width, ' ');
  out.putBytes(s);
}

void putOffset(SourceLine& line, RecordImage& out) {
  // "0" writes a zero 32-bit value; "@name" leaves a fixup for the label, which finish checks
  // exists; a bare "@" fails.
  std::string_view target = line.requireWord("offset: \"@etichetta\" o 0");
  if (target == "0") out.putU32(0);
  else if (target.size() > 1 && target[0] == '@') out.putLabelOffset(std::string(target.substr(1)), line.line());
  else line.fail("offset: atteso \"@etichetta\" o 0");
}

// Writes one typed item; false when `type` is not an item type.
bool putTypedItem(std::string_view type, SourceLine& line, RecordImage& out) {
  static constexpr std::string_view kTypes[] = {"byte", "int16", "uint16", "int32", "uint32", "str",
                                                "macro", "char", "fixed", "offset", "hex"};
  if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes)) return false;
  // The name word is required but only documents the item; nothing of it is written.
  line.requireWord("il nome");
  if (type == "byte") out.putByte(static_cast<uint8_t>(line.number("byte", 0, 255)));
  else if (type == "int16") out.putU16(static_cast<uint16_t>(line.number("int16", -32768, 32767)));
  else if (type == "uint16") out.putU16(static_cast<uint16_t>(line.number("uint16", 0, 65535)));
  else if (type == "int32") out.putU32(static_cast<uint32_t>(line.number("int32", INT32_MIN, INT32_MAX)));
  else if (type == "uint32") out.putU32(static_cast<uint32_t>(line.number("uint32", 0, UINT32_MAX)));
  else if (type == "fixed") putFixed(line, out);
  else if (type == "offset") putOffset(line, out);
  else if (type == "hex") putHex(line, out);
  else putQuoted(line, out, type);
  // Rejects extra words after the value.
  line.expectEnd();
  return true;
}

// The compiler of one source: items, counts, lists, labels and the entry mark.
class GenericCompiler {
 public:
  explicit GenericCompiler(std::string file) : file_(std::move(file)) {}

  void line(SourceLine& line) {
    // Blank and comment lines are skipped before any list check.
    if (line.isEmpty()) return;
    std::string_view type = line.word();
    // "-" starts a new entry of the innermost list; the rest of the line may be empty or an item.
    if (type == "-") {
      if (lists_.empty()) line.fail("\"-\" fuori da una lista");
      ++lists_.back().entries;
      if (line.atEnd()) return;
      type = line.word();
    } else if (!lists_.empty() && lists_.back().entries == 0 && type != "end") {
      line.fail("voce di lista prima del primo \"-\"");
    }
    // Item types are tried first; only then the control words.
    if (putTypedItem(type, line, out_)) return;
    if (type == "count") addCount(line);
    else if (type == "list") openList(line);
    else if (type == "end") closeList(line);
    else if (type == "label") addLabel(line);
    else if (type == "entry") markEntry(line);
    else line.fail("tipo sconosciuto: \"" + std::string(type) + "\"");
    line.expectEnd();
  }

  RecordImage finish() {
    // Checks run in order: an open list (the innermost one is reported), then counts without a
    // list, then labels that were never defined.
    if (!lists_.empty()) throw SourceError(file_, lists_.back().line, "\"list\" senza \"end\"");
    for (const CountSlot& s : slots_)
      if (!s.filled) throw SourceError(file_, s.line, "\"count " + s.name + "\" senza la sua \"list\"");
    for (const RecordImage::Fixup& f : out_.fixups())
      if (!out_.labels().count(f.label))
        throw SourceError(file_, f.line, "etichetta sconosciuta: \"" + f.label + "\"");
    return std::move(out_);
  }

 private:
  // "count <type> <name>": a placeholder; returns the list's name.
  std::string addCount(SourceLine& line) {
    int width = 0;
    int64_t max = 0;
    std::string_view type = line.requireWord("il tipo del conteggio");
    if (!countType(type, width, max)) line.fail("tipo di conteggio non valido: \"" + std::string(type) + "\"");
    std::string name(line.requireWord("il nome della lista"));
    // The slot records the offset before the zero placeholder of 1 or 2 bytes is written.
    slots_.push_back({name, out_.size(), width, max, line.line()});
    if (width == 1) out_.putByte(0);
    else out_.putU16(0);
    return name;
  }

  // "list <name>" after its count, or "list <type> <name>" with the count here.
  void openList(SourceLine& line) {
    // The copy lets the first word be tested without consuming it: "list byte rows" writes a
    // one-byte count here and opens "rows", while "list rows" claims an earlier "count ... rows".
    SourceLine probe = line;
    int width = 0;
    int64_t max = 0;
    std::string name = countType(probe.requireWord("il nome della lista"), width, max)
                           ? addCount(line)
                           : std::string(line.requireWord("il nome della lista"));
    // Newest first, so the count closest above the list is the one claimed.
    for (size_t i = slots_.size(); i-- > 0;) {
      if (slots_[i].name == name && !slots_[i].filled) {
        slots_[i].filled = true;
        lists_.push_back({i, 0, line.line()});
        return;
      }
    }
    line.fail("list: nessun \"count\" aperto per \"" + name + "\"");
  }

  void closeList(SourceLine& line) {
    if (lists_.empty()) line.fail("\"end\" senza \"list\"");
    const CountSlot& slot = slots_[lists_.back().slot];
    int64_t n = lists_.back().entries;
    // A byte count with 256 entries fails here instead of wrapping to 0.
    if (n > slot.max) line.fail("lista \"" + slot.name + "\" di " + std::to_string(n) + " elementi: troppi");
    if (slot.width == 1) out_.patchByte(slot.at, static_cast<uint8_t>(n));
    else out_.patchU16(slot.at, static_cast<uint16_t>(n));
    lists_.pop_back();
  }

  void addLabel(SourceLine& line) {
    std::string name(line.requireWord("il nome dell'etichetta"));
    if (!out_.addLabel(name)) line.fail("etichetta \"" + name + "\" già definita");
  }

  void markEntry(SourceLine& line) {
    // Only one entry mark is allowed per source.
    if (entryMarked_) line.fail("\"entry\" ripetuto");
    entryMarked_ = true;
    out_.markEntry();
  }

  std::string file_;
  RecordImage out_;
  std::vector<CountSlot> slots_;
  std::vector<OpenList> lists_;
  bool entryMarked_ = false;
};

}  // namespace

RecordImage GenericSource::compile(std::string_view text, const std::string& file) {
  GenericCompiler compiler(file);
  // Every line goes through compiler.line; finish then runs the checks that need the whole source.
  forEachSourceLine(text, file, [&](SourceLine& line) { compiler.line(line); });
  return compiler.finish();
}

}  // namespace kob::rescomp
