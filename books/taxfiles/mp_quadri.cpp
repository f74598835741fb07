// The documents of the multi-purpose communication in their quadri and
// modules, and the fields each one writes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"

namespace kob::taxfiles {
namespace {

constexpr size_t kDClose = 1880;

void flag(MpPlaced& p, size_t at, char letter) { p.flags[at] = letter; }

// The quadro and the position (three digits at least) into `code`.
void setPositionCode(std::string& code, const MpPlaced& p) {
  char digits[16];
  const std::string_view n(digits,
                           static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, p.position).ptr - digits));
  code.assign(p.quadro).append(3 - std::min<size_t>(3, n.size()), '0').append(n);
}

std::string_view numberText(const std::string& number) {
  const std::string_view t = trimmedView(number);
  const size_t first = t.find_first_not_of('0');
  return first == std::string_view::npos ? (t.empty() ? "" : "0") : t.substr(first);
}

}  // namespace

int mpPerModule(const std::string& quadro) {
  static constexpr std::pair<std::string_view, int> kPer[] = {{"FE", 6},  {"FR", 6}, {"NE", 10}, {"NR", 10},
                                                              {"DF", 10}, {"FN", 3}, {"TU", 3},  {"SE", 3}};
  for (const auto& [name, per] : kPer)
    if (quadro == name) return per;
  return 0;
}

std::string mpPartyExclusion(const MpDocument& d) {
  const std::string_view comiva = d.comiva, sconto = d.sconto;
  const bool special = sconto == "RRRRRR" || sconto == "SSSSSS";
  if (comiva == "7") return "esclusa dalla comunicazione";
  if (comiva == "2" && d.sale && !special) return "reverse charge";
  if (comiva == "3" && !d.sale) return "reverse charge art. 17 c. 2";
  return {};
}

std::string mpQuadro(const MpDocument& d) {
  if (!mpPartyExclusion(d).empty()) return {};
  const std::string_view comiva = d.comiva;
  if (comiva == "8" && d.sale) return "FN";
  if (comiva == "5" && d.sale) return "TU";
  if (!d.sale) {
    const std::string country = upperAscii(trimmed(d.country));
    if (!country.empty() && (extraCee(country) || country == "SM")) return "SE";
  }
  const bool positive = d.amount().count() >= 0 && d.iva.count() >= 0;
  if (d.partyKind == 'F') return positive ? "FR" : "NR";
  return positive ? "FE" : "NE";
}

std::vector<MpPlaced> placeDocuments(std::vector<MpDocument> docs) {
  std::vector<MpPlaced> out;
  out.reserve(docs.size());
  // The documents met so far per quadro: a handful of quadri, searched in
  // turn.
  std::vector<std::pair<std::string, int>> counters;
  const auto next = [&counters](const std::string& quadro) {
    for (auto& [q, n] : counters)
      if (q == quadro) return ++n;
    counters.emplace_back(quadro, 1);
    return 1;
  };
  for (MpDocument& d : docs) {
    std::string quadro = mpQuadro(d);
    if (quadro.empty()) continue;
    MpPlaced& p = out.emplace_back();
    p.quadro = std::move(quadro);
    p.doc = std::move(d);
    const int per = mpPerModule(p.quadro);
    const int n = next(p.quadro);
    p.position = n % per == 0 ? per : n % per;
    p.module = (n - 1) / per + 1;
  }
  return out;
}

namespace {

// Each non-positional field of one document, in file order, handed to
// `put(column, type, value)`; the document's flags set on the way.
template <class Put>
void eachField(MpPlaced& p, Put&& put) {
  const MpDocument& d = p.doc;
  // Compared as views: a literal's length is known, no call measures it.
  const std::string_view quadro = p.quadro, comiva = d.comiva, sconto = d.sconto;
  const Value one = Value::number(1), date = Value::date(d.date);
  const Value amount = Value::number(d.amount().amount()), vat = Value::number(d.iva.amount());
  const bool hasVat = !trimmedView(d.vat).empty();
  const auto party = [&] {
    if (hasVat) put(1, "PI", Value::text(trimmedView(d.vat)));
    else put(2, "CF", Value::text(trimmedView(d.fiscal)));
  };
  if (quadro == "FE") {
    if (comiva == "1") {
      put(3, "CB", one);
      flag(p, 0, 'D');
    } else {
      party();
    }
    if (comiva == "3") {
      put(6, "CB", one);
      flag(p, 2, 'A');
    }
    if (sconto == "NONESP") {
      put(4, "CB", one);
      flag(p, 1, 'I');
    }
    put(8, "DT", date);
    put(9, "AN", Value::text(numberText(d.number)));
    put(10, "NU", amount);
    put(11, "NU", vat);
  } else if (quadro == "NE") {
    party();
    put(4, "DT", date);
    put(5, "AN", Value::text(numberText(d.number)));
    put(6, "NU", amount);
    put(7, "NU", vat);
  } else if (quadro == "FR") {
    if (comiva == "1") {
      put(2, "CB", one);
      flag(p, 0, 'D');
    } else {
      put(1, "PI", Value::text(trimmedView(d.vat)));
    }
    if (comiva == "2" && sconto != "RRRRRR" && sconto != "SSSSSS") {
      put(6, "CB", one);
      flag(p, 3, 'R');
    }
    if (comiva == "4") {
      put(7, "CB", one);
      flag(p, 2, 'A');
    }
    if (sconto == "NONESP") {
      put(5, "CB", one);
      flag(p, 1, 'I');
    }
    put(4, "DT", date);
    put(8, "NU", amount);
    if (comiva != "6") put(9, "NU", vat);
  } else if (quadro == "NR") {
    put(1, "PI", Value::text(trimmedView(d.vat)));
    put(3, "DT", date);
    put(4, "NU", amount);
    if (comiva != "6") put(5, "NU", vat);
  }
}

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
  std::string code;
  setPositionCode(code, p);
  eachField(p, [&](int column, std::string_view type, const Value& v) {
    f.push_back(campoNonPosiz(code, column, type, v).value_or(""));
  });
  return f;
}

std::pair<Cents, Cents> splitInclusive(Cents total, int code) {
  const Cents taxable = Cents::of(total.amount() / code * 100.0);
  return {taxable, total - taxable};
}

std::vector<std::string> packDRecords(std::vector<MpPlaced>& placed, const std::string& taxpayer,
                                      const std::string& producer) {
  // Sorted by number and then moved once: a document is large, and a sort
  // moves its elements many times.
  // Put in place by following each cycle of the order, one move each.
  std::vector<size_t> order = placeOrder(placed);
  for (size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    MpPlaced held = std::move(placed[start]);
    size_t at = start;
    while (order[at] != start) {
      const size_t from = order[at];
      placed[at] = std::move(placed[from]);
      order[at] = at;
      at = from;
    }
    placed[at] = std::move(held);
    order[at] = at;
  }
  std::vector<std::string> out;
  std::string open;
  int module = 0;
  const auto close = [&] {
    if (open.empty()) return;
    open.resize(kDataWidth, ' ');
    out.push_back(frameRecord(std::move(open)));
    open.clear();  // the next record grows in a buffer of its own
  };
  std::string fields, code;
  for (MpPlaced& p : placed) {
    fields.clear();
    setPositionCode(code, p);
    eachField(p, [&](int column, std::string_view type, const Value& v) {
      (void)appendCampoNonPosiz(fields, code, column, type, v);
    });
    if (p.module != module || open.size() + fields.size() >= kDClose) close();
    module = p.module;
    if (open.empty()) {
      open.reserve(kRecordWidth);
      open += recordPosiz('D', module, taxpayer, producer);
    }
    open += fields;
  }
  close();
  return out;
}

}  // namespace kob::taxfiles
