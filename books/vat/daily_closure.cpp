// Daily closure files of telematic cash registers.
#include "books/vat/daily_closure.h"

#include <pugixml.hpp>

#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::vat {
namespace {

std::string closureLocalName(const char* name) {
  const std::string full = name;
  const size_t colon = full.find(':');
  return colon == std::string::npos ? full : full.substr(colon + 1);
}

pugi::xml_node closureChild(pugi::xml_node n, const char* name) {
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_element && closureLocalName(c.name()) == name) return c;
  return {};
}

pugi::xml_node closurePath(pugi::xml_node n, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    n = closureChild(n, name);
    if (!n) return {};
  }
  return n;
}

std::string closureText(pugi::xml_node n) { return trimmed(n.text().get()); }

Cents closureAmount(pugi::xml_node n) { return Cents::of(parseNumber(closureText(n))); }

}  // namespace

Cents DailyClosure::total() const {
  Cents t;
  for (const ClosureLine& l : lines) t += l.tax + l.amount;
  return t;
}

std::string DailyClosure::deviceCode() const { return device.size() > 6 ? device.substr(device.size() - 6) : device; }

std::string DailyClosure::rateCode(const std::string& rate) {
  const std::string whole = std::to_string(static_cast<int>(parseNumber(trimmed(rate))));
  return std::string(whole.size() < 3 ? 3 - whole.size() : 0, ' ') + whole;
}

std::optional<DailyClosure> DailyClosure::parse(const std::string& xml,
                                                const std::function<std::string(const std::string&)>& natureCode) {
  if (xml.find("<!DOCTYPE") != std::string::npos) return std::nullopt;
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), (pugi::parse_default | pugi::parse_cdata) & ~pugi::parse_doctype))
    return std::nullopt;
  const pugi::xml_node root = doc.document_element();
  DailyClosure c;
  c.vatNumber = closureText(closurePath(root, {"Trasmissione", "PIVAEsercente"}));
  c.progressive = closureText(closurePath(root, {"Trasmissione", "Progressivo"}));
  c.device = closureText(closurePath(root, {"Trasmissione", "Dispositivo", "IdDispositivo"}));
  const std::string when = closureText(closureChild(root, "DataOraRilevazione"));
  if (when.size() < 19) return std::nullopt;
  c.day = Date::fromYmd(std::atoi(when.substr(0, 4).c_str()), std::atoi(when.substr(5, 2).c_str()),
                        std::atoi(when.substr(8, 2).c_str()));
  c.time = when.substr(11, 8);
  if (c.day.empty()) return std::nullopt;
  const pugi::xml_node data = closureChild(root, "DatiRT");
  for (pugi::xml_node r : data.children()) {
    if (r.type() != pugi::node_element || closureLocalName(r.name()) != "Riepilogo") continue;
    ClosureLine l;
    const pugi::xml_node nature = closureChild(r, "Natura");
    if (nature) {
      l.code = natureCode(closureText(nature));
    } else {
      const pugi::xml_node iva = closureChild(r, "IVA");
      l.code = rateCode(closureText(closureChild(iva, "AliquotaIVA")));
      l.tax = closureAmount(closureChild(iva, "Imposta"));
    }
    l.amount = closureAmount(closureChild(r, "Ammontare"));
    if (l.amount != Cents() || l.tax != Cents()) c.lines.push_back(l);
  }
  return c;
}

ClosureFate fateOf(const std::optional<DailyClosure>& c, const std::string& vatNumber, int year, int month) {
  if (!c) return ClosureFate::Unreadable;
  if (trimmed(c->vatNumber) != trimmed(vatNumber)) return ClosureFate::OtherMerchant;
  if (c->day.year() != year || c->day.month() != month) return ClosureFate::OtherMonth;
  if (c->total() == Cents()) return ClosureFate::Zero;
  return ClosureFate::Accepted;
}

void addToSummary(ClosureSummary& summary, const DailyClosure& c) {
  for (const ClosureLine& l : c.lines) {
    ClosureLine& s = summary[{c.deviceCode(), l.code}];
    s.code = l.code;
    s.tax += l.tax;
    s.amount += l.amount;
  }
}

}  // namespace kob::vat
