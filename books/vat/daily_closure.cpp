// Daily closure files of telematic cash registers.
#include "books/vat/daily_closure.h"

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/xml/xml_tree.h"

namespace kob::vat {
namespace {

// Drops any namespace prefix, so "ns:Riepilogo" compares as "Riepilogo".
std::string closureLocalName(const char* name) {
  const std::string full = name;
  const size_t colon = full.find(':');
  return colon == std::string::npos ? full : full.substr(colon + 1);
}

// Returns the first element child whose local name matches, or an empty node when there is none.
xml::Node closureChild(xml::Node n, const char* name) {
  for (xml::Node c : n.children())
    if (c.type() == xml::kElement && closureLocalName(c.name()) == name) return c;
  return {};
}

// Stops at the first step that is missing and returns an empty node for the whole path.
xml::Node closurePath(xml::Node n, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    n = closureChild(n, name);
    if (!n) return {};
  }
  return n;
}

std::string closureText(xml::Node n) { return trimmed(n.text().get()); }

Cents closureAmount(xml::Node n) { return Cents::of(parseNumber(closureText(n))); }

}  // namespace

// Every line counts both its tax and its amount.
Cents DailyClosure::total() const {
  Cents t;
  for (const ClosureLine& l : lines) t += l.tax + l.amount;
  return t;
}

// "AB1234567" gives "234567"; a code of 6 characters or fewer is kept whole.
std::string DailyClosure::deviceCode() const { return device.size() > 6 ? device.substr(device.size() - 6) : device; }

std::string DailyClosure::rateCode(const std::string& rate) {
  // Decimals are truncated: "22.00" gives " 22", "4" gives "  4" and "5.5" gives "  5". Three or
  // more digits get no padding.
  const std::string whole = std::to_string(static_cast<int>(parseNumber(trimmed(rate))));
  return std::string(whole.size() < 3 ? 3 - whole.size() : 0, ' ') + whole;
}

std::optional<DailyClosure> DailyClosure::parse(const std::string& xml,
                                                const std::function<std::string(const std::string&)>& natureCode) {
  // Any document type declaration in the text rejects the file before parsing.
  if (xml.find("<!DOCTYPE") != std::string::npos) return std::nullopt;
  xml::Document doc;
  if (!xml::parse(doc, xml))
    return std::nullopt;
  const xml::Node root = doc.document_element();
  DailyClosure c;
  c.vatNumber = closureText(closurePath(root, {"Trasmissione", "PIVAEsercente"}));
  c.progressive = closureText(closurePath(root, {"Trasmissione", "Progressivo"}));
  c.device = closureText(closurePath(root, {"Trasmissione", "Dispositivo", "IdDispositivo"}));
  const std::string when = closureText(closureChild(root, "DataOraRilevazione"));
  // The timestamp is read by position, as in "2024-03-05T21:30:00": year 0-3, month 5-6, day 8-9
  // and time 11-18, so anything shorter than 19 characters is rejected.
  if (when.size() < 19) return std::nullopt;
  c.day = Date::fromYmd(std::atoi(when.substr(0, 4).c_str()), std::atoi(when.substr(5, 2).c_str()),
                        std::atoi(when.substr(8, 2).c_str()));
  c.time = when.substr(11, 8);
  // A day that Date::fromYmd leaves empty also rejects the whole file.
  if (c.day.empty()) return std::nullopt;
  const xml::Node data = closureChild(root, "DatiRT");
  for (xml::Node r : data.children()) {
    if (r.type() != xml::kElement || closureLocalName(r.name()) != "Riepilogo") continue;
    ClosureLine l;
    const xml::Node nature = closureChild(r, "Natura");
    // A summary with a Natura gets its code from the caller and keeps a tax of zero; otherwise the
    // code and the tax come from its IVA block.
    if (nature) {
      l.code = natureCode(closureText(nature));
    } else {
      const xml::Node iva = closureChild(r, "IVA");
      l.code = rateCode(closureText(closureChild(iva, "AliquotaIVA")));
      l.tax = closureAmount(closureChild(iva, "Imposta"));
    }
    l.amount = closureAmount(closureChild(r, "Ammontare"));
    // A summary whose amount and tax are both zero adds no line.
    if (l.amount != Cents() || l.tax != Cents()) c.lines.push_back(l);
  }
  return c;
}

// The checks run in a fixed order, so a closure of another merchant is OtherMerchant even when its
// total is zero. Merchant VAT numbers are compared after trimming.
ClosureFate fateOf(const std::optional<DailyClosure>& c, const std::string& vatNumber, int year, int month) {
  if (!c) return ClosureFate::Unreadable;
  if (trimmed(c->vatNumber) != trimmed(vatNumber)) return ClosureFate::OtherMerchant;
  if (c->day.year() != year || c->day.month() != month) return ClosureFate::OtherMonth;
  if (c->total() == Cents()) return ClosureFate::Zero;
  return ClosureFate::Accepted;
}

void addToSummary(ClosureSummary& summary, const DailyClosure& c) {
  for (const ClosureLine& l : c.lines) {
    // The first use of a (device, code) key creates a zero line, and later closures of the same
    // device and code add to it.
    ClosureLine& s = summary[{c.deviceCode(), l.code}];
    s.code = l.code;
    s.tax += l.tax;
    s.amount += l.amount;
  }
}

}  // namespace kob::vat
