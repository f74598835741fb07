// The documents of the multi-purpose communication in their quadri and
// modules, and the fields each one writes.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/short_texts.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/move_into_order.h"
#include "platform/core/text.h"

namespace kob::taxfiles {
namespace {

constexpr size_t kDClose = 1880;

void flag(MpPlaced& p, size_t at, char letter) { p.flags[at] = letter; }

// The code of a document's fields: its quadro and its position (three
// digits at least), cut to the code's five characters.
CampoCode positionCode(const MpPlaced& p) {
  // The usual code, two letters and three digits, made as it stands.
  if (p.quadro.size() == 2 && p.position >= 0 && p.position <= 999)
    return CampoCode(p.quadro[0], p.quadro[1], static_cast<char>('0' + p.position / 100),
                     static_cast<char>('0' + p.position / 10 % 10), static_cast<char>('0' + p.position % 10));
  char code[8];
  const size_t letters = std::min<size_t>(p.quadro.size(), sizeof code);
  std::copy_n(p.quadro.data(), letters, code);
  char digits[16];
  const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, p.position).ptr - digits);
  std::string_view number(digits, n);
  size_t at = letters;
  for (size_t zeros = 3 - std::min<size_t>(3, n); zeros > 0 && at < sizeof code; --zeros) code[at++] = '0';
  for (size_t i = 0; i < number.size() && at < sizeof code; ++i) code[at++] = number[i];
  return CampoCode(std::string_view(code, at));
}

std::string_view numberText(const std::string& number) {
  const std::string_view t = trimmedView(number);
  const size_t first = t.find_first_not_of('0');
  return first == std::string_view::npos ? (t.empty() ? "" : "0") : t.substr(first);
}

}  // namespace

namespace {

int perModule(std::string_view quadro) {
  static constexpr std::pair<std::string_view, int> kPer[] = {{"FE", 6},  {"FR", 6}, {"NE", 10}, {"NR", 10},
                                                              {"DF", 10}, {"FN", 3}, {"TU", 3},  {"SE", 3}};
  for (const auto& [name, per] : kPer)
    if (sameShortText(quadro, name)) return per;
  return 0;
}

}  // namespace

int mpPerModule(const std::string& quadro) { return perModule(quadro); }

std::string mpPartyExclusion(const MpDocument& d) {
  const std::string_view comiva = d.comiva, sconto = d.sconto;
  const bool special = sconto == "RRRRRR" || sconto == "SSSSSS";
  if (comiva == "7") return "esclusa dalla comunicazione";
  if (comiva == "2" && d.sale && !special) return "reverse charge";
  if (comiva == "3" && !d.sale) return "reverse charge art. 17 c. 2";
  return {};
}

MpFacts mpFactsOf(const MpDocument& d) {
  return MpFacts{d.comiva, d.sconto, d.country, d.sale, d.partyKind, d.amount(), d.iva};
}

// As mpPartyExclusion, with no text made.
bool mpExcludedByParty(const MpFacts& d) {
  const std::string_view comiva = d.comiva, sconto = d.sconto;
  if (isText(comiva, "7")) return true;
  if (isText(comiva, "2") && d.sale) return !isText(sconto, "RRRRRR") && !isText(sconto, "SSSSSS");
  return isText(comiva, "3") && !d.sale;
}

namespace {

// Whether a country, as typed, is outside the Union or is San Marino.
bool outsideUnion(std::string_view country) {
  const std::string_view c = trimmedView(country);
  if (c.empty()) return false;
  return extraCee(c) || (c.size() == 2 && upperAsciiChar(c[0]) == 'S' && upperAsciiChar(c[1]) == 'M');
}

// The quadro of a document, a literal; "" when it is left out.
std::string_view quadroOf(const MpFacts& d) {
  if (mpExcludedByParty(d)) return {};
  const std::string_view comiva = d.comiva;
  if (isText(comiva, "8") && d.sale) return "FN";
  if (isText(comiva, "5") && d.sale) return "TU";
  if (!d.sale && outsideUnion(d.country)) return "SE";
  const bool positive = d.amount.count() >= 0 && d.iva.count() >= 0;
  if (d.partyKind == 'F') return positive ? "FR" : "NR";
  return positive ? "FE" : "NE";
}

}  // namespace

std::string mpQuadro(const MpDocument& d) { return std::string(quadroOf(mpFactsOf(d))); }

namespace {

// Whether two quadri are the same: as pointers first, being literals.
bool sameQuadro(std::string_view a, std::string_view b) {
  return (a.data() == b.data() && a.size() == b.size()) || sameShortText(a, b);
}

// The places of the documents left in, in their order; `quadroAt(i)` the
// quadro of the i-th of `count`.
template <class QuadroAt>
std::vector<MpSlot> slotsOf(size_t count, QuadroAt&& quadroAt) {
  std::vector<MpSlot> slots;
  slots.reserve(count);
  // The documents met so far per quadro: a handful of quadri, searched in
  // turn.
  std::vector<std::pair<std::string_view, int>> counters;
  // The quadri are literals: the same one is mostly the same pointer.
  const auto next = [&counters](std::string_view quadro) {
    for (auto& [q, n] : counters)
      if (sameQuadro(q, quadro)) return ++n;
    counters.emplace_back(quadro, 1);
    return 1;
  };
  for (size_t i = 0; i < count; ++i) {
    const std::string_view quadro = quadroAt(i);
    if (quadro.empty()) continue;
    const int per = perModule(quadro);
    const int n = next(quadro);
    slots.push_back({i, quadro, (n - 1) / per + 1, n % per == 0 ? per : n % per});
  }
  return slots;
}

std::vector<MpSlot> slotsOf(const std::vector<MpDocument>& docs) {
  return slotsOf(docs.size(), [&docs](size_t i) { return quadroOf(mpFactsOf(docs[i])); });
}

// The slots (in their documents' order) in place order. Each quadro's
// slots come in its positions' order: the place order takes module after
// module the slots of that module from each quadro in turn, with no sort.
std::vector<MpSlot> inPlaceOrder(const std::vector<MpSlot>& slots) {
  std::vector<std::pair<std::string_view, std::vector<size_t>>> quadri;  // a handful
  for (size_t i = 0; i < slots.size(); ++i) {
    auto q = std::find_if(quadri.begin(), quadri.end(), [&](const auto& e) { return sameQuadro(e.first, slots[i].quadro); });
    if (q == quadri.end()) q = quadri.insert(quadri.end(), {slots[i].quadro, {}});
    q->second.push_back(i);
  }
  std::sort(quadri.begin(), quadri.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<MpSlot> ordered;
  ordered.reserve(slots.size());
  std::vector<size_t> taken(quadri.size(), 0);
  for (int module = 1; ordered.size() < slots.size(); ++module)
    for (size_t q = 0; q < quadri.size(); ++q) {
      const std::vector<size_t>& of = quadri[q].second;
      for (; taken[q] < of.size() && slots[of[taken[q]]].module == module; ++taken[q]) ordered.push_back(slots[of[taken[q]]]);
    }
  return ordered;
}

// Each document moved once, into its slot's turn.
std::vector<MpPlaced> moveToSlots(std::vector<MpDocument>& docs, const std::vector<MpSlot>& slots) {
  std::vector<MpPlaced> out;
  out.reserve(slots.size());
  for (const MpSlot& s : slots) {
    MpPlaced& p = out.emplace_back(MpPlaced{std::move(docs[s.index]), std::string(s.quadro)});
    p.module = s.module;
    p.position = s.position;
  }
  return out;
}

}  // namespace

std::vector<MpSlot> mpSlotsInPlaceOrder(const std::vector<MpFacts>& facts) {
  return inPlaceOrder(slotsOf(facts.size(), [&facts](size_t i) { return quadroOf(facts[i]); }));
}

std::vector<MpPlaced> placeDocuments(std::vector<MpDocument> docs) { return moveToSlots(docs, slotsOf(docs)); }

std::vector<MpPlaced> placeDocumentsInPlaceOrder(std::vector<MpDocument> docs) {
  return moveToSlots(docs, inPlaceOrder(slotsOf(docs)));
}

namespace {

// Each non-positional field of one document, in file order, handed to
// `put` by its kind: put.text(column, text), put.date(column, date),
// put.number(column, n) for the types AN CF PI, DT, NU CB; the document's
// flags set on the way.
template <class Put>
void eachField(MpPlaced& p, Put&& put) {
  const MpDocument& d = p.doc;
  // Compared as views: a literal's length is known, no call measures it.
  const std::string_view quadro = p.quadro, comiva = d.comiva, sconto = d.sconto;
  // Amounts in whole euros, the cents dropped.
  const long long amount = static_cast<long long>(std::trunc(d.amount().amount()));
  const long long vat = static_cast<long long>(std::trunc(d.iva.amount()));
  const bool hasVat = !trimmedView(d.vat).empty();
  const auto party = [&] {
    if (hasVat) put.text(1, trimmedView(d.vat));
    else put.text(2, trimmedView(d.fiscal));
  };
  if (isText(quadro, "FE")) {
    if (isText(comiva, "1")) {
      put.number(3, 1);
      flag(p, 0, 'D');
    } else {
      party();
    }
    if (isText(comiva, "3")) {
      put.number(6, 1);
      flag(p, 2, 'A');
    }
    if (isText(sconto, "NONESP")) {
      put.number(4, 1);
      flag(p, 1, 'I');
    }
    put.date(8, d.date);
    put.text(9, numberText(d.number));
    put.number(10, amount);
    put.number(11, vat);
  } else if (isText(quadro, "NE")) {
    party();
    put.date(4, d.date);
    put.text(5, numberText(d.number));
    put.number(6, amount);
    put.number(7, vat);
  } else if (isText(quadro, "FR")) {
    if (isText(comiva, "1")) {
      put.number(2, 1);
      flag(p, 0, 'D');
    } else {
      put.text(1, trimmedView(d.vat));
    }
    if (isText(comiva, "2") && !isText(sconto, "RRRRRR") && !isText(sconto, "SSSSSS")) {
      put.number(6, 1);
      flag(p, 3, 'R');
    }
    if (isText(comiva, "4")) {
      put.number(7, 1);
      flag(p, 2, 'A');
    }
    if (isText(sconto, "NONESP")) {
      put.number(5, 1);
      flag(p, 1, 'I');
    }
    put.date(4, d.date);
    put.number(8, amount);
    if (!isText(comiva, "6")) put.number(9, vat);
  } else if (isText(quadro, "NR")) {
    put.text(1, trimmedView(d.vat));
    put.date(3, d.date);
    put.number(4, amount);
    if (!isText(comiva, "6")) put.number(5, vat);
  }
}

// The fields of a document, each a text of its own.
class FieldTexts {
 public:
  FieldTexts(std::vector<std::string>& each, const CampoCode& code) : each_(each), code_(code) {}
  void text(int column, std::string_view t) { appendCampoText(each_.emplace_back(), code_, column, t); }
  void date(int column, Date d) { appendCampoDate(each_.emplace_back(), code_, column, d); }
  void number(int column, long long n) { appendCampoNumber(each_.emplace_back(), code_, column, n); }

 private:
  std::vector<std::string>& each_;
  const CampoCode& code_;
};

// The fields of one document made one after another in place (a document
// has a handful; more spill into a text of their own, after them).
class FieldCells {
 public:
  explicit FieldCells(const CampoCode& code) : code_(code) {}
  void text(int column, std::string_view t) { putCampoText(next(), code_, column, t); }
  void date(int column, Date d) { putCampoDate(next(), code_, column, d); }
  void number(int column, long long n) { putCampoNumber(next(), code_, column, n); }
  size_t size() const { return used_ + more_.size(); }
  // The fields appended to `out`.
  void appendTo(std::string& out) const { out.append(cells_.data(), used_).append(more_); }

 private:
  char* next() {
    if (more_.empty() && used_ + kCampoWidth <= cells_.size()) {
      char* at = cells_.data() + used_;
      used_ += kCampoWidth;
      return at;
    }
    more_.append(kCampoWidth, ' ');
    return more_.data() + more_.size() - kCampoWidth;
  }

  const CampoCode& code_;
  std::array<char, 12 * kCampoWidth> cells_;
  size_t used_ = 0;
  std::string more_;
};

// The documents' numbers in module, quadro and position order; equal
// places keep their order. A quadro of up to four letters is compared as
// one number.
std::vector<size_t> placeOrder(const std::vector<MpPlaced>& placed) {
  std::vector<size_t> order(placed.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const bool short_ = std::all_of(placed.begin(), placed.end(), [](const MpPlaced& p) {
    return p.quadro.size() <= 4 && p.quadro.find('\0') == std::string::npos;
  });
  if (!short_) {
    std::stable_sort(order.begin(), order.end(), [&placed](size_t a, size_t b) {
      return std::tie(placed[a].module, placed[a].quadro, placed[a].position) <
             std::tie(placed[b].module, placed[b].quadro, placed[b].position);
    });
    return order;
  }
  struct Place {
    int module;
    uint32_t quadro;
    int position;
    size_t index;
    auto operator<=>(const Place&) const = default;
  };
  std::vector<Place> places(placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    const MpPlaced& p = placed[i];
    uint32_t quadro = 0;
    for (size_t c = 0; c < 4; ++c)
      quadro = quadro << 8 | (c < p.quadro.size() ? static_cast<unsigned char>(p.quadro[c]) : 0u);
    places[i] = {p.module, quadro, p.position, i};
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < order.size(); ++i) order[i] = places[i].index;
  return order;
}

}  // namespace

std::vector<std::string> documentFields(MpPlaced& p) {
  std::vector<std::string> f;
  eachField(p, FieldTexts(f, positionCode(p)));
  return f;
}

std::pair<Cents, Cents> splitInclusive(Cents total, int code) {
  const Cents taxable = Cents::of(total.amount() / code * 100.0);
  return {taxable, total - taxable};
}

size_t appendDRecords(std::string& out, std::vector<MpPlaced>& placed, const std::string& taxpayer,
                      const std::string& producer) {
  // Documents placed in that order already stay where they are; others are
  // sorted by number and then moved once: a document is large, and a sort
  // moves its elements many times.
  const bool inOrder = std::is_sorted(placed.begin(), placed.end(), [](const MpPlaced& a, const MpPlaced& b) {
    return std::tie(a.module, a.quadro, a.position) < std::tie(b.module, b.quadro, b.position);
  });
  if (!inOrder) {
    std::vector<size_t> order = placeOrder(placed);
    moveIntoOrder(placed, order);
  }
  size_t records = 0;
  size_t start = std::string::npos;  // where the open record begins in `out`
  int module = 0;
  const auto close = [&] {
    if (start == std::string::npos) return;
    out.resize(start + kDataWidth, ' ');
    out += "A\r\n";
    start = std::string::npos;
    ++records;
  };
  const auto open = [&] {
    start = out.size();
    appendRecordPosiz(out, 'D', module, taxpayer, producer);
  };
  // A record for each module at least, and the one that follows them.
  if (!placed.empty()) out.reserve(out.size() + (static_cast<size_t>(std::max(placed.back().module, 0)) + 1) * kRecordWidth);
  for (MpPlaced& p : placed) {
    if (p.module != module) close();
    module = p.module;
    if (start == std::string::npos) open();
    // The fields go after the open record's; when they would end it at
    // 1,880 characters or more they go to a record of their own.
    const CampoCode code = positionCode(p);
    FieldCells fields(code);
    eachField(p, fields);
    if (out.size() + fields.size() - start >= kDClose) {
      close();
      open();
    }
    fields.appendTo(out);
  }
  close();
  return records;
}

std::vector<std::string> packDRecords(std::vector<MpPlaced>& placed, const std::string& taxpayer,
                                      const std::string& producer) {
  std::string bytes;
  const size_t n = appendDRecords(bytes, placed, taxpayer, producer);
  std::vector<std::string> out;
  out.reserve(n);
  for (size_t at = 0; at < bytes.size(); at += kRecordWidth) out.emplace_back(bytes, at, kRecordWidth);
  return out;
}

}  // namespace kob::taxfiles
