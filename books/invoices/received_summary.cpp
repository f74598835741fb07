// The VAT summary of a received e-invoice against its lines.
#include "books/invoices/received_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "books/common/amount_text.h"
#include "books/einvoice/xml_paths.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::invoices {
namespace {

using einvoice::XmlDocument;

// Reads the element at `path` below `from` with surrounding blanks trimmed; an absent element
// reads as "", so callers cannot tell it apart from an empty one.
std::string textIn(const XmlDocument& doc, xml::Node from, const char* path) {
  return trimmed(einvoice::textAt(doc, path, from).value_or(""));
}

// An absent or empty element gives 0 without parsing, so a line with no AliquotaIVA is counted at
// rate 0 and is then told apart only by its Natura.
double numberIn(const XmlDocument& doc, xml::Node from, const char* path) {
  const std::string t = textIn(doc, from, path);
  return t.empty() ? 0.0 : parseNumber(t);
}

// Matches on the local name, ignoring any namespace prefix: "p:DettaglioLinee" and
// "DettaglioLinee" both match "DettaglioLinee". Nodes that are not elements never match.
bool named(xml::Node n, std::string_view name) {
  std::string_view full = n.name();
  const size_t colon = full.find(':');
  return n.type() == xml::kElement && (colon == std::string_view::npos ? full : full.substr(colon + 1)) == name;
}

// Only direct children are collected, in document order; deeper descendants with the same name are
// not.
std::vector<xml::Node> children(xml::Node parent, std::string_view name) {
  std::vector<xml::Node> out;
  for (xml::Node n = parent.first_child(); n; n = n.next_sibling())
    if (named(n, name)) out.push_back(n);
  return out;
}

// Cents of a figure of the file; a figure beyond any field (refused by the
// import before it gets here) is held at the bound rather than overflowing.
int64_t centsOf(double v) {
  // The bound is in cents: 1e15 cents is 1e13 euro.
  constexpr double kBound = 1e15;  // cents
  if (!std::isfinite(v)) return 0;
  const double scaled = v * 100.0;
  // Example: v = 2e13 gives scaled = 2e15, which is at least the bound, so 1000000000000000 is
  // returned.
  if (std::fabs(scaled) >= kBound) return scaled > 0 ? static_cast<int64_t>(kBound) : -static_cast<int64_t>(kBound);
  return Cents::of(v).count();
}

// Rates are compared on hundredths of a percent after rounding, so 22 and 22.001 both give 2200
// and share one entry. Natura separates entries only at rate 0 and is stored only there. The
// returned reference is used at once by the caller, since a later push_back may move the elements.
RateFigures& entryOf(std::vector<RateFigures>& all, double rate, const std::string& nature) {
  const int64_t wanted = std::llround(rate * 100);
  auto it = std::find_if(all.begin(), all.end(), [&](const RateFigures& f) {
    return std::llround(f.rate * 100) == wanted && (wanted != 0 || f.nature == nature);
  });
  if (it != all.end()) return *it;
  RateFigures f;
  f.rate = rate;
  if (wanted == 0) f.nature = nature;
  all.push_back(f);
  return all.back();
}

}  // namespace

// Example: rate 22 gives llround 2200, which is formatted as an amount, giving "aliquota 22,00%".
// A zero rate with a blank nature reads "aliquota 0%".
std::string RateFigures::name() const {
  if (std::llround(rate * 100) != 0) return "aliquota " + common::italianAmount(std::llround(rate * 100)) + "%";
  return nature.empty() ? std::string("aliquota 0%") : "natura " + nature;
}

// Example: taxable 10000 cents at rate 22 is 100.00 * 22 / 100 = 22.00, which gives 2200 cents.
int64_t RateFigures::vatByRate() const { return centsOf(static_cast<double>(taxable) / 100.0 * rate / 100.0); }

std::vector<RateFigures> ReceivedSummary::figures(const XmlDocument& doc, xml::Node body) {
  std::vector<RateFigures> all;
  xml::Node goods = doc.first("DatiBeniServizi", body);
  for (xml::Node line : children(goods, "DettaglioLinee")) {
    RateFigures& f = entryOf(all, numberIn(doc, line, "AliquotaIVA"), textIn(doc, line, "Natura"));
    f.lines += centsOf(numberIn(doc, line, "PrezzoTotale"));
  }
  xml::Node general = doc.first("DatiGeneraliDocumento", body);
  for (xml::Node fund : children(general, "DatiCassaPrevidenziale")) {
    RateFigures& f = entryOf(all, numberIn(doc, fund, "AliquotaIVA"), textIn(doc, fund, "Natura"));
    f.lines += centsOf(numberIn(doc, fund, "ImportoContributoCassa"));
  }
  for (xml::Node summary : children(goods, "DatiRiepilogo")) {
    RateFigures& f = entryOf(all, numberIn(doc, summary, "AliquotaIVA"), textIn(doc, summary, "Natura"));
    f.taxable += centsOf(numberIn(doc, summary, "ImponibileImporto"));
    f.vat += centsOf(numberIn(doc, summary, "Imposta"));
    f.summarised = true;
  }
  return all;
}

// Example: three rows of 0.10 at 22% with vat 7 cents. Each row gets own 2 cents with remainder
// 2.2 − 2 = 0.2, leaving a rest of 1. The stable sort keeps equal rows in order, so the first row
// ends with 3 cents.
void ReceivedSummary::spreadVat(const std::vector<VatLine*>& rows, double rate, int64_t vat) {
  if (rows.empty()) return;
  struct Share {
    VatLine* row;
    int64_t cents;
    double remainder;
  };
  std::vector<Share> shares;
  int64_t rest = vat;
  for (VatLine* l : rows) {
    const int64_t taxable = centsOf(l->taxable);
    const int64_t own = centsOf(static_cast<double>(taxable) / 100.0 * rate / 100.0);
    // The remainder is measured in cents: the exact VAT of the row minus its rounded share.
    shares.push_back({l, own, static_cast<double>(taxable) * rate / 100.0 - static_cast<double>(own)});
    rest -= own;
  }
  // For a positive rest, the rows with the largest remainders come first; for a negative rest, the
  // most negative come first. With a rest of 0 the loop below does not run.
  const int step = rest > 0 ? 1 : -1;
  std::stable_sort(shares.begin(), shares.end(),
                   [&](const Share& a, const Share& b) { return a.remainder * step > b.remainder * step; });
  // Each row takes at most one cent in this loop.
  for (size_t i = 0; rest != 0 && i < shares.size(); ++i) {
    shares[i].cents += step;
    rest -= step;
  }
  if (rest != 0) {
    // When several rows tie on absolute taxable amount, max_element picks the first of them.
    auto largest = std::max_element(shares.begin(), shares.end(), [](const Share& a, const Share& b) {
      return std::fabs(a.row->taxable) < std::fabs(b.row->taxable);
    });
    largest->cents += rest;
  }
  for (const Share& s : shares) s.row->vat = Cents::whole(s.cents).amount();
}

std::vector<RateFigures> ReceivedSummary::taxableGaps(const std::vector<RateFigures>& figures) {
  std::vector<RateFigures> out;
  for (const RateFigures& f : figures)
    if (std::llabs(f.taxable - f.lines) > kTaxableTolerance) out.push_back(f);
  return out;
}

// The pointer refers into `figures` and is valid only while that vector lives unchanged.
const RateFigures* ReceivedSummary::vatOff(const std::vector<RateFigures>& figures) {
  for (const RateFigures& f : figures)
    if (std::llabs(f.vat - f.vatByRate()) > kVatTolerance) return &f;
  return nullptr;
}

std::string ReceivedSummary::missing(const XmlDocument& doc, xml::Node body) {
  // A simplified invoice is recognised by its root element's name. It needs only a DatiBeniServizi
  // child directly under the body.
  const bool simplified = std::string_view(doc.root().name()).find("FatturaElettronicaSemplificata") != std::string_view::npos;
  if (simplified)
    return children(body, "DatiBeniServizi").empty() ? "non contiene alcuna riga (DatiBeniServizi)" : "";
  xml::Node goods = doc.first("DatiBeniServizi", body);
  const bool lines = !children(goods, "DettaglioLinee").empty(), summary = !children(goods, "DatiRiepilogo").empty();
  if (!lines && !summary) return "non contiene n\xE9 righe di dettaglio (DettaglioLinee) n\xE9 riepilogo IVA (DatiRiepilogo)";
  if (!lines) return "non contiene righe di dettaglio (DettaglioLinee)";
  if (!summary) return "non contiene il riepilogo IVA (DatiRiepilogo)";
  return "";
}

}  // namespace kob::invoices
