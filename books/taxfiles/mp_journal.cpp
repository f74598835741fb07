// The documents of the multi-purpose communication read from the journal's
// VAT rows of Italian parties (and of purchases from outside the Union).
// Not invoices, and so never read: the month's document of the daily cash
// receipts, and a sale to the company's own VAT number (the self-invoice of
// a reverse-charge purchase, whose purchase is communicated).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "books/common/code_record.h"
#include "books/common/journal_kinds.h"
#include "books/common/journal_row.h"
#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/short_texts.h"
#include "platform/core/key_words.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// A party's texts, kept by the parties' arena.
struct Party {
  std::string_view country, comiva, vat, fiscal, name;
};

// Texts kept in place for as long as their owner: copied into blocks that
// never move, one allocation for many texts.
class TextArena {
 public:
  std::string_view keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > room_) {
      room_ = std::max(kBlock, text.size());
      blocks_.emplace_back(new char[room_]);
      next_ = blocks_.back().get();
    }
    char* at = next_;
    std::memcpy(at, text.data(), text.size());
    next_ += text.size();
    room_ -= text.size();
    return {at, text.size()};
  }

 private:
  static constexpr size_t kBlock = 16 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t room_ = 0;
};

// The parties known by their kind and code: found by a multiplying hash of
// the key's first sixteen bytes and its length in slots of a power of two
// (at most half of them taken), each entry in place while the table is,
// its key kept by the arena. A party is asked for on almost every row.
class PartiesByKey {
 public:
  struct Entry {
    std::string_view key;
    std::optional<Party> party;  // none: not in the table
  };

  Entry* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    for (size_t at = slotOf(key, slots_.size());; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == nullptr) return nullptr;
      if (sameShortText(slots_[at]->key, key)) return slots_[at];
    }
  }
  // The entry of `key`, a new one without a party when it is not there
  // (then true).
  std::pair<Entry*, bool> add(std::string_view key, TextArena& texts) {
    if (Entry* known = find(key)) return {known, false};
    if (2 * (entries_.size() + 1) > slots_.size()) grow(entries_.size() + 1);
    Entry* e = &entries_.emplace_back(Entry{texts.keep(key), std::nullopt});
    place(e, slots_);
    return {e, true};
  }
  void reserve(size_t n) {
    if (2 * n > slots_.size()) grow(n);
  }
  void clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), nullptr);
  }

 private:
  static size_t slotOf(std::string_view key, size_t slots) {
    const uint64_t word = keyWord(key, 0) ^ (keyWord(key, 8) * 0xC2B2AE3D27D4EB4Full) ^ key.size();
    return static_cast<size_t>((word * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
  }
  static void place(Entry* e, std::vector<Entry*>& slots) {
    size_t at = slotOf(e->key, slots.size());
    while (slots[at] != nullptr) at = (at + 1) & (slots.size() - 1);
    slots[at] = e;
  }
  // Room for `n` entries at least, the entries placed again.
  void grow(size_t n) {
    size_t size = std::max<size_t>(64, slots_.size());
    while (size < 2 * n) size *= 2;
    std::vector<Entry*> slots(size, nullptr);
    for (Entry& e : entries_) place(&e, slots);
    slots_ = std::move(slots);
  }

  std::deque<Entry> entries_;
  std::vector<Entry*> slots_;
};

// The parties of `ana` by kind and code, each looked up once. A table no
// larger than the rows that will ask for parties is read whole in record
// order, the first visible record of a kind and code taking it, as the
// seek on kind and code finds it; a larger one is searched party by party,
// its order set once. The fields are read from the record's bytes when
// they are all texts, else by name (and always searched).
class Parties {
  enum { kTipo, kCodice, kNazion, kComiva, kPariva, kCodfis, kRagsoc, kFields };
  static constexpr const char* kNames[kFields] = {"TIPO", "CODICE", "NAZION", "COMIVA", "PARIVA", "CODFIS", "RAGSOC"};

 public:
  Parties(Runtime& rt, uint32_t rowsAsking) : ana_(rt, "ana") {
    if (!ana_) return;
    ana_->setOrder(1);
    const dbf::DbfLayout& layout = ana_->table().layout();
    for (size_t f = 0; f < kFields; ++f) {
      const int pos = ana_->fieldPos(kNames[f]);
      if (pos == 0 || layout.fields()[static_cast<size_t>(pos - 1)].type != 'C') return;
      fields_[f] = &layout.fields()[static_cast<size_t>(pos - 1)];
    }
    inPlace_ = true;
    if (readsWhole(*ana_, rowsAsking)) readWhole();
  }
  // Whether the parties of `ana` are read whole for `rowsAsking` rows
  // rather than searched: the table is no larger, and its fields are texts.
  static bool readsWhole(dbf::WorkArea& ana, uint32_t rowsAsking) {
    const dbf::DbfLayout& layout = ana.table().layout();
    for (const char* name : kNames)
      if (const int pos = ana.fieldPos(name); pos == 0 || layout.fields()[static_cast<size_t>(pos - 1)].type != 'C')
        return false;
    return ana.table().recCount() <= rowsAsking;
  }
  // The party of `kindAndCode`; null when it is not in the table. It stays
  // in place while the parties do.
  const Party* find(const std::string& kindAndCode) {
    if (!ana_) return nullptr;
    PartiesByKey::Entry* e = known_.find(kindAndCode);
    if (e == nullptr) {
      if (whole_) return nullptr;
      e = known_.add(kindAndCode, texts_).first;
      e->party = seek(kindAndCode);
    }
    return e->party ? &*e->party : nullptr;
  }

 private:
  // A field lies inside every record of its layout: no bounds to check.
  std::string_view cell(std::string_view record, size_t f) const {
    return {record.data() + fields_[f]->offset, static_cast<size_t>(fields_[f]->length)};
  }
  // The texts as the documents take them: all trimmed but the VAT number.
  Party partyOf(std::string_view country, std::string_view comiva, std::string_view vat, std::string_view fiscal,
                std::string_view name) {
    return Party{texts_.keep(trimmedView(country)), texts_.keep(trimmedView(comiva)), texts_.keep(vat),
                 texts_.keep(trimmedView(fiscal)), texts_.keep(trimmedView(name))};
  }
  Party partyOf(std::string_view record) {
    return partyOf(cell(record, kNazion), cell(record, kComiva), cell(record, kPariva), cell(record, kCodfis),
                   cell(record, kRagsoc));
  }
  std::optional<Party> seek(const std::string& kindAndCode) {
    if (!ana_->seek(Value::text(kindAndCode), false, false)) return std::nullopt;
    if (!inPlace_) {
      if (ana_->text("TIPO") + ana_->text("CODICE") != kindAndCode) return std::nullopt;
      return partyOf(ana_->text("NAZION"), ana_->text("COMIVA"), ana_->text("PARIVA"), ana_->text("CODFIS"),
                     ana_->text("RAGSOC"));
    }
    const std::string_view record = ana_->table().recordBytes(), key = kindAndCode;
    const std::string_view kind = cell(record, kTipo), code = cell(record, kCodice);
    if (key.size() != kind.size() + code.size() || !key.starts_with(kind) || key.substr(kind.size()) != code)
      return std::nullopt;
    return partyOf(record);
  }
  // Every visible record's party under its kind and code, the first of a
  // key kept; when a record cannot be read the parties are searched.
  void readWhole() {
    std::string key;
    known_.reserve(ana_->table().recCount());
    whole_ = data::visitRecordBytes(*ana_, [&](std::string_view record) {
      key.assign(cell(record, kTipo)).append(cell(record, kCodice));
      if (auto [at, added] = known_.add(key, texts_); added) at->party = partyOf(record);
      return true;
    });
    if (!whole_) known_.clear();
  }

  data::TableVisit ana_;
  const dbf::FieldDef* fields_[kFields] = {};
  bool inPlace_ = false;  // every field is a text of the table
  bool whole_ = false;    // every party of the table is known
  TextArena texts_;       // the parties' texts and keys
  PartiesByKey known_;
};

bool takesPart(const Party& p, bool sale) {
  const std::string c = upperAscii(p.country);
  if (c.empty() || c == "IT") return true;
  return !sale && (extraCee(c) || c == "SM");
}

// Whether a VAT code counts: its record's FILLER 7-11 is not "9" and blanks.
bool countedCode(Runtime& rt, const std::string& code) {
  const std::string filler = padRight(common::codeRecordField(rt, "I" + padRight(code, 3), "FILLER").value_or(""), 11);
  return filler.substr(6, 5) != "9    ";
}

int inclusiveCode(std::string_view code) {
  if (code.empty() || code.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  int n = 0;
  if (std::from_chars(code.data(), code.data() + code.size(), n).ec != std::errc()) return 0;
  return n > 100 ? n : 0;
}

// A party as the journal's rows name it (kind and code), looked up once,
// with whether its sales and its purchases are read.
struct Known {
  std::string key;
  const Party* party = nullptr;
  bool sales = false, purchases = false;
};

// The parties the rows name, by the eight bytes of their kind and code as
// one number: found by a multiplying hash in slots of a power of two (a
// party is asked for on almost every row), each in place while the table is.
class KnownParties {
 public:
  // The party of `word`, or null when it was not asked for yet.
  Known* find(uint64_t word) const {
    if (slots_.empty()) return nullptr;
    for (size_t at = slotOf(word, slots_.size());; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == nullptr) return nullptr;
      if (words_[at] == word) return slots_[at];
    }
  }
  Known& add(uint64_t word, Known known) {
    if (2 * (known_.size() + 1) > slots_.size()) grow();
    Known* k = &known_.emplace_back(std::move(known));
    place(word, k, slots_, words_);
    return *k;
  }

 private:
  static size_t slotOf(uint64_t word, size_t slots) {
    return static_cast<size_t>((word * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
  }
  static void place(uint64_t word, Known* k, std::vector<Known*>& slots, std::vector<uint64_t>& words) {
    size_t at = slotOf(word, slots.size());
    while (slots[at] != nullptr) at = (at + 1) & (slots.size() - 1);
    slots[at] = k;
    words[at] = word;
  }
  void grow() {
    const size_t size = std::max<size_t>(64, 2 * slots_.size());
    std::vector<Known*> slots(size, nullptr);
    std::vector<uint64_t> words(size, 0);
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i] != nullptr) place(words_[i], slots_[i], slots, words);
    slots_ = std::move(slots);
    words_ = std::move(words);
  }

  std::deque<Known> known_;
  std::vector<Known*> slots_;
  std::vector<uint64_t> words_;
};

// A document as its rows add up; its key (date, type and number) beside it.
// The party's texts are copied once, into the document handed on; its
// first SCONTO text is one of the few the pass meets, kept once. Small: a
// pass holds one for every document of the year.
struct Collected {
  Date date;
  uint32_t causalLength = 0;     // the type's bytes in the key, after the date's four
  const Known* party = nullptr;  // the last row's
  const std::string* sconto = nullptr;
  Cents dare, avere, iva;
  bool sale = false, counted = false, dropped = false;
};

long wholeEuros(Cents c) { return static_cast<long>(c.count() / 100); }

// The document type of the month's daily cash receipts.
constexpr const char* kReceiptsType = "VX";

std::string ownVatNumber(Runtime& rt) {
  return trimmed(padRight(common::codeRecordField(rt, "A002", "DESCR").value_or(""), 11).substr(0, 11));
}

// A sale to the company's own VAT number: the self-invoice of a
// reverse-charge purchase.
bool ownSale(const Party& p, const std::string& ownVat) { return !ownVat.empty() && trimmed(p.vat) == ownVat; }

// The columns of `mov` the documents are read from, found by name once per
// pass rather than once per cell (positions from 1, 0 when missing: a
// missing text reads empty, a missing value raises as by name), read from
// the bytes of the row in hand (`at`). A text column is read in place,
// without a copy; a memo column through the work area, whose current record
// the row then is (`bytesOnly` is false).
class MovColumns {
  dbf::WorkArea& mov_;  // first: the positions below are found through it
  const dbf::DbfLayout& layout_;

 public:
  explicit MovColumns(dbf::WorkArea& mov) : mov_(mov), layout_(mov.table().layout()) {}
  // Every column read is found in the row's bytes: no memo among them.
  bool bytesOnly() const {
    for (int pos : {riga, descr, data, caus, ndoc, sconto, aliquo, dare, avere, iva})
      if (pos != 0 && field(pos).type == 'M') return false;
    return true;
  }
  void at(std::string_view record) {
    row_ = record;
    copied_ = false;
  }
  // The column's text; `scratch` holds it when it is not read in place.
  std::string_view text(int pos, std::string& scratch) {
    if (pos == 0) return {};
    const dbf::FieldDef& f = field(pos);
    if (f.type == 'C') return cell(f);
    const Value v = decoded(pos);
    scratch = v.isText() ? v.textCopy() : std::string();
    return scratch;
  }
  // The column's value, decoded from the row's bytes (a memo through the
  // work area).
  Value value(int pos, const char* name) { return pos == 0 ? mov_.value(name) : decoded(pos); }
  // The column's date: a date column's bytes read in place, the last one
  // kept (rows of a document, and of a day, follow each other).
  Date date(int pos, const char* name) {
    if (pos == 0 || field(pos).type != 'D') return value(pos, name).asDate();
    const std::string_view raw = cell(field(pos));
    if (raw != lastDateText_) {
      lastDateText_.assign(raw);
      lastDate_ = Date::fromDtos(raw);
    }
    return lastDate_;
  }
  // The column's amount: a numeric column's plain text read in place into
  // cents, any other through its value.
  Cents cents(int pos, const char* name) {
    if (pos != 0 && field(pos).type == 'N')
      if (const std::optional<Cents> c = Cents::ofFieldText(cell(field(pos)))) return *c;
    return Cents::of(value(pos, name).asNumber());
  }

 private:
  const dbf::FieldDef& field(int pos) const { return layout_.fields()[static_cast<size_t>(pos - 1)]; }
  Value decoded(int pos) {
    if (field(pos).type == 'M') return mov_.get(pos - 1);
    if (!copied_) {
      copy_.assign(row_);
      copied_ = true;
    }
    return layout_.decode(copy_, pos - 1);
  }
  // A field lies inside every record of its layout: no bounds to check.
  std::string_view cell(const dbf::FieldDef& f) const { return {row_.data() + f.offset, static_cast<size_t>(f.length)}; }

  std::string_view row_;
  std::string copy_;  // the row as a string, for the layout's decoding
  bool copied_ = false;
  std::string lastDateText_;
  Date lastDate_;

 public:
  using F = common::MovField;
  const int riga = mov_.fieldPos(F::kLetter), descr = mov_.fieldPos(F::kDescr), data = mov_.fieldPos(F::kDate),
            caus = mov_.fieldPos(F::kType), ndoc = mov_.fieldPos(F::kNumber), sconto = mov_.fieldPos(F::kSub),
            aliquo = mov_.fieldPos(F::kVatCode), dare = mov_.fieldPos(F::kDebit), avere = mov_.fieldPos(F::kCredit),
            iva = mov_.fieldPos(F::kVat);
};

// A document's key: its date (four bytes that sort as the dates do), its
// type and its number, short enough to stay inside the string.
void setDocumentKey(std::string& key, Date date, std::string_view causal, std::string_view number) {
  const uint32_t day = static_cast<uint32_t>(date.julian()) ^ 0x80000000u;
  const char dayBytes[4] = {static_cast<char>(day >> 24), static_cast<char>(day >> 16 & 0xFF),
                            static_cast<char>(day >> 8 & 0xFF), static_cast<char>(day & 0xFF)};
  // Made on the stack and copied once when it fits, as it mostly does.
  char made[64];
  if (sizeof dayBytes + causal.size() + number.size() <= sizeof made) {
    char* at = std::copy_n(dayBytes, sizeof dayBytes, made);
    at = std::copy_n(causal.data(), causal.size(), at);
    at = std::copy_n(number.data(), number.size(), at);
    key.assign(made, static_cast<size_t>(at - made));
    return;
  }
  key.assign(dayBytes, sizeof dayBytes).append(causal).append(number);
}

// The first sixteen bytes of a key as two numbers that compare as the bytes
// do (zeros after a shorter key, which sorts first).
std::pair<uint64_t, uint64_t> keyWords(std::string_view key) { return {keyWord(key, 0), keyWord(key, 8)}; }

// The documents of a pass by their key (date, type and number), found by a
// hash and given back in key order; the document of the row before, whose
// next row it mostly is, without a search.
class DocumentsByKey {
  static constexpr size_t kChunk = 256;

 public:
  using Entry = std::pair<std::string, Collected>;

  Collected& at(const std::string& key) {
    if (last_ != nullptr && sameShortText(last_->first, key)) return last_->second;
    if (2 * (size_ + 1) > slots_.size()) grow();
    size_t at = std::hash<std::string_view>{}(key) & (slots_.size() - 1);
    for (; slots_[at] != nullptr; at = (at + 1) & (slots_.size() - 1))
      if (sameShortText(slots_[at]->first, key)) return (last_ = slots_[at])->second;
    last_ = slots_[at] = &add();
    last_->first = key;
    return last_->second;
  }
  // Every document with its key, in key order: placed by their day first
  // (the documents of a year fall on a few hundred days), then ordered
  // within each day; all at once when their days are too far apart.
  std::vector<Entry*> inOrder() {
    std::vector<Sorted> sorted;
    sorted.reserve(size_);
    forEach([&](Entry& d) { sorted.push_back({keyWords(d.first), &d}); });
    uint32_t low = UINT32_MAX, high = 0;
    for (const Sorted& d : sorted) {
      low = std::min(low, dayOf(d));
      high = std::max(high, dayOf(d));
    }
    if (sorted.size() < 64 || high - low >= 4 * sorted.size())
      std::sort(sorted.begin(), sorted.end(), before);
    else
      sorted = byDay(sorted, low, high);
    std::vector<Entry*> out;
    out.reserve(sorted.size());
    for (const Sorted& d : sorted) out.push_back(d.doc);
    return out;
  }

 private:
  struct Sorted {
    std::pair<uint64_t, uint64_t> words;
    Entry* doc;
  };
  static bool before(const Sorted& a, const Sorted& b) {
    if (a.words != b.words) return a.words < b.words;
    return a.doc->first < b.doc->first;
  }
  // The key's first four bytes: its date.
  static uint32_t dayOf(const Sorted& d) { return static_cast<uint32_t>(d.words.first >> 32); }
  // The documents counted out by day (days low to high), each day's then
  // put in order.
  static std::vector<Sorted> byDay(const std::vector<Sorted>& docs, uint32_t low, uint32_t high) {
    std::vector<size_t> ends(static_cast<size_t>(high - low) + 1, 0);
    for (const Sorted& d : docs) ++ends[dayOf(d) - low];
    size_t at = 0;
    for (size_t& end : ends) {  // each day's count becomes where it ends
      at += end;
      end = at;
    }
    std::vector<Sorted> out(docs.size());
    for (auto d = docs.rbegin(); d != docs.rend(); ++d) out[--ends[dayOf(*d) - low]] = *d;
    for (size_t day = 0; day < ends.size(); ++day) {  // ends[day] is now where the day begins
      const size_t to = day + 1 < ends.size() ? ends[day + 1] : out.size();
      std::sort(out.begin() + static_cast<std::ptrdiff_t>(ends[day]), out.begin() + static_cast<std::ptrdiff_t>(to),
                before);
    }
    return out;
  }
  // A new document, in blocks that stay in place as they grow: a document
  // is large, and one allocation each would cost more than its reading.
  Entry& add() {
    if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Entry[]>(kChunk));
    return chunks_.back()[size_++ % kChunk];
  }
  template <class Each>
  void forEach(Each&& each) {
    for (size_t i = 0; i < size_; ++i) each(chunks_[i / kChunk][i % kChunk]);
  }
  // The slots doubled (at most half of them taken), the documents placed
  // again by their keys' hash.
  void grow() {
    std::vector<Entry*> slots(std::max<size_t>(64, 2 * slots_.size()), nullptr);
    forEach([&](Entry& e) {
      size_t at = std::hash<std::string_view>{}(e.first) & (slots.size() - 1);
      while (slots[at] != nullptr) at = (at + 1) & (slots.size() - 1);
      slots[at] = &e;
    });
    slots_ = std::move(slots);
  }

  std::vector<std::unique_ptr<Entry[]>> chunks_;
  size_t size_ = 0;
  // The documents by their key's hash, each in the first free slot from its
  // own: one allocation for them all rather than one each.
  std::vector<Entry*> slots_;
  Entry* last_ = nullptr;
};

// The document handed on: its key's parts, its party's texts, its sums.
void fillDocument(MpDocument& d, std::string_view key, Collected& c) {
  d.date = c.date;
  d.causal.assign(key.substr(4, c.causalLength));
  d.number.assign(key.substr(4 + c.causalLength));
  d.sale = c.sale;
  const Known& known = *c.party;
  d.partyKind = known.key[0];
  d.party = known.key;
  d.comiva = known.party->comiva;
  d.vat = known.party->vat;
  d.fiscal = known.party->fiscal;
  d.country = known.party->country;
  d.name = known.party->name;
  if (c.sconto != nullptr) d.sconto = *c.sconto;
  d.dare = c.dare;
  d.avere = c.avere;
  d.iva = c.iva;
}

// What places a collected document, read from its sums and its party.
MpFacts factsOf(const Collected& c) {
  const Known& known = *c.party;
  return MpFacts{known.party->comiva, c.sconto != nullptr ? std::string_view(*c.sconto) : std::string_view(),
                 known.party->country, c.sale, known.key[0], c.dare + c.avere, c.iva};
}

using Kept = std::vector<DocumentsByKey::Entry*>;

// The documents of the current company's open journal that the
// communication takes, in key order, handed to `take` while their parties'
// texts are in place; nothing when the journal cannot be opened.
template <class Take>
void journalDocuments(Runtime& rt, Take&& take) {
  DocumentsByKey docs;
  // Parties and VAT codes repeat from row to row: each looked up once, a
  // party by the seven bytes of its kind and code.
  KnownParties parties;
  std::map<std::string, bool, std::less<>> counted;
  const Known* lastParty = nullptr;
  uint64_t lastPartyWord = 0;
  std::string lastCode;
  bool lastCounted = false;
  const std::string ownVat = ownVatNumber(rt);
  data::TableVisit mov(rt, "mov");
  if (!mov) return;
  // Each journal row asks for its party at most once.
  Parties ana(rt, mov->table().recCount());
  const auto party = [&](std::string_view key) -> const Known& {
    const uint64_t word = keyWord(key, 0);
    if (lastParty && word == lastPartyWord) return *lastParty;
    Known* known = parties.find(word);
    if (known == nullptr) {
      std::string kindAndCode(key);
      const Party* found = ana.find(kindAndCode);
      Known k{std::move(kindAndCode), found};
      if (k.party) {
        k.sales = takesPart(*k.party, true) && !ownSale(*k.party, ownVat);
        k.purchases = takesPart(*k.party, false);
      }
      known = &parties.add(word, std::move(k));
    }
    lastPartyWord = word;
    lastParty = known;
    return *known;
  };
  const auto counts = [&](std::string_view code) {
    if (code == lastCode && !counted.empty()) return lastCounted;
    auto it = counted.find(code);
    if (it == counted.end()) it = counted.emplace(std::string(code), countedCode(rt, std::string(code))).first;
    lastCode.assign(code);
    lastCounted = it->second;
    return lastCounted;
  };
  mov->setOrder(0);
  MovColumns col(*mov);
  std::string docKey;  // date, type and number of the row's document
  std::array<char, 7> partyKey;  // the row's party: kind and code
  std::string scratch[6];
  std::set<std::string, std::less<>> scontos;
  const auto row = [&](std::string_view record) {
    col.at(record);
    const std::string_view letter = col.text(col.riga, scratch[0]);
    if (letter.size() != 1 || (letter[0] != 'I' && letter[0] != 'J')) return true;
    const bool sale = common::rowLetterOf(letter[0]) == common::RowLetter::SalesVat;
    const std::string_view descr = col.text(col.descr, scratch[1]);
    std::fill(std::copy_n(descr.data(), std::min(descr.size(), partyKey.size()), partyKey.begin()), partyKey.end(), ' ');
    const Known& known = party(std::string_view(partyKey.data(), partyKey.size()));
    if (!(sale ? known.sales : known.purchases)) return true;
    const std::string_view causal = col.text(col.caus, scratch[2]), number = col.text(col.ndoc, scratch[3]);
    if (trimmedView(causal) == kReceiptsType) return true;
    const Date date = col.date(col.data, MovColumns::F::kDate);
    setDocumentKey(docKey, date, causal, number);
    Collected& c = docs.at(docKey);
    if (c.party == nullptr) {  // a new document
      c.date = date;
      c.causalLength = static_cast<uint32_t>(causal.size());
    }
    c.sale = sale;
    c.party = &known;
    const std::string_view sconto = trimmedView(col.text(col.sconto, scratch[4]));
    const std::string_view code = trimmedView(col.text(col.aliquo, scratch[5]));
    const bool marked = !sconto.empty();
    if ((marked && sconto == "SSSSSS") || counts(code)) c.counted = true;
    if (marked && sconto == "NNNNNN") c.dropped = true;
    if (marked && c.sconto == nullptr) c.sconto = &*scontos.emplace(sconto).first;
    Cents dare = col.cents(col.dare, MovColumns::F::kDebit), avere = col.cents(col.avere, MovColumns::F::kCredit);
    Cents iva = col.cents(col.iva, MovColumns::F::kVat);
    if (const int inclusive = inclusiveCode(code)) {
      const auto [taxable, vat] = splitInclusive(dare, inclusive);
      dare = taxable;
      iva = vat;
    }
    if (marked && sconto.starts_with("IVA")) {
      iva = dare + avere;
      dare = avere = Cents();
    } else if (marked && sconto == "RRRRRR") {
      iva = Cents();
    }
    c.dare += dare;
    c.avere += avere;
    c.iva += iva;
    return true;
  };
  // A record that cannot be read raises its error, as a skip does. A memo
  // column is read through the work area, standing on each row in turn.
  if (col.bytesOnly())
    (void)data::visitRecordBytes(*mov, row);
  else
    (void)data::visitByNumber(*mov, [&] { return row(mov->table().recordBytes()); });
  Kept kept = docs.inOrder();
  std::erase_if(kept, [](const DocumentsByKey::Entry* e) {
    const Collected& c = e->second;
    return !c.counted || c.dropped || wholeEuros(c.dare) + wholeEuros(c.avere) + wholeEuros(c.iva) == 0;
  });
  take(kept);
}

}  // namespace

std::vector<MpDocument> mpJournalDocuments(Runtime& rt) {
  std::vector<MpDocument> out;
  journalDocuments(rt, [&out](const Kept& kept) {
    out.reserve(kept.size());
    for (DocumentsByKey::Entry* e : kept) fillDocument(out.emplace_back(), e->first, e->second);
  });
  return out;
}

std::vector<MpPlaced> mpJournalPlaced(Runtime& rt, std::vector<MpDocument>& leftOut) {
  leftOut.clear();
  std::vector<MpPlaced> placed;
  journalDocuments(rt, [&](const Kept& kept) {
    std::vector<MpFacts> facts;
    facts.reserve(kept.size());
    for (const DocumentsByKey::Entry* e : kept) facts.push_back(factsOf(e->second));
    for (size_t i = 0; i < kept.size(); ++i)
      if (mpExcludedByParty(facts[i])) fillDocument(leftOut.emplace_back(), kept[i]->first, kept[i]->second);
    // Each document is made in its place: none is moved after.
    const std::vector<MpSlot> slots = mpSlotsInPlaceOrder(facts);
    placed.reserve(slots.size());
    for (const MpSlot& slot : slots) {
      MpPlaced& p = placed.emplace_back();
      fillDocument(p.doc, kept[slot.index]->first, kept[slot.index]->second);
      p.quadro.assign(slot.quadro);
      p.module = slot.module;
      p.position = slot.position;
    }
  });
  return placed;
}

bool mpPartiesReady(Runtime& rt) {
  dbf::WorkArea* ana = data::openArea(rt, "ana");
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!ana || !mov || ana->orderCount() > 0 || Parties::readsWhole(*ana, mov->table().recCount())) return true;
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  // The area selected stays selected (ana's own, the table opened again).
  const int selected = areas.currentNumber(), was = ana->number();
  const bool again = data::getArea(rt, "ana", true, ana->table().exclusive());
  if (selected != was) areas.select(selected);
  return again;
}

bool mpFillParty(Runtime& rt, MpDocument& doc) {
  Parties parties(rt, 0);
  const Party* party = parties.find(padRight(doc.party, 7));
  if (!party) return false;
  doc.partyKind = doc.party.empty() ? ' ' : doc.party[0];
  doc.comiva = party->comiva;
  doc.vat = party->vat;
  doc.fiscal = party->fiscal;
  doc.country = party->country;
  doc.name = party->name;
  return true;
}

}  // namespace kob::taxfiles
