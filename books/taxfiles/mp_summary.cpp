// The summary of the multi-purpose communication and its print.
#include "books/taxfiles/mp_summary.h"

#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {
namespace {

std::string digits(int n, size_t width) {
  const std::string s = std::to_string(n);
  return std::string(width - std::min(width, s.size()), '0') + s;
}

std::string cut(const std::string& text, size_t width) { return padRight(text, width).substr(0, width); }

std::string rightAligned(Cents c, size_t width) {
  const std::string t = c.italian();
  return std::string(width - std::min(width, t.size()), ' ') + t;
}

}  // namespace

std::string mpSummaryLine(const MpPlaced& p) {
  const MpDocument& d = p.doc;
  const std::string id = trimmed(d.vat).empty() ? trimmed(d.fiscal) : trimmed(d.vat);
  return digits(p.module, 4) + p.quadro + digits(p.position, 3) + " " + cut(d.causal, 2) + cut(d.number, 6) + " " +
         d.date.format("dd/mm/yyyy") + " " + cut(id, 17) + cut(trimmed(d.name), 40) + " " + cut(d.sconto, 6) +
         rightAligned(d.amount(), 14) + rightAligned(d.iva, 10) + " " + p.flags;
}

std::vector<std::string> mpSummaryLines(const std::string& folder, const std::vector<MpPlaced>& placed,
                                        const std::vector<MpDocument>& leftOut) {
  std::vector<std::string> lines{"Azienda: " + folder};
  for (const MpPlaced& p : placed) lines.push_back(mpSummaryLine(p));
  if (!leftOut.empty())
    lines.emplace_back(
        "Documenti esclusi soltanto per l'impostazione dell'anagrafica (Comunicaz. IVA: 7 esclusa, 2 e 3 reverse charge):");
  for (const MpDocument& d : leftOut) {
    const std::string id = trimmed(d.vat).empty() ? trimmed(d.fiscal) : trimmed(d.vat);
    lines.push_back("Escluso    " + cut(d.causal, 2) + cut(d.number, 6) + " " + d.date.format("dd/mm/yyyy") + " " +
                    cut(id, 17) + cut(trimmed(d.name), 40) + " " + cut(d.sconto, 6) + rightAligned(d.amount(), 14) +
                    rightAligned(d.iva, 10) + " " + cut(d.comiva, 1));
  }
  lines.emplace_back();
  return lines;
}

std::vector<MpDocument> mpLeftOutByParty(const std::vector<MpDocument>& docs) {
  std::vector<MpDocument> out;
  for (const MpDocument& d : docs)
    if (!mpPartyExclusion(d).empty()) out.push_back(d);
  return out;
}

void printMpSummary(Runtime& rt, const std::vector<std::string>& lines) {
  PrivateScope scope(rt);
  std::vector<Value> items;
  int company = 1;
  for (const std::string& l : lines) {
    items.push_back(Value::array({Value::number(company), Value::text(l)}));
    if (l.empty()) ++company;
  }
  const std::string year = trimmed(rt.service<Variables>().text("CODAN"));
  scope.declare("ALINES", Value::array(std::move(items)));
  scope.declare("NRIGA", Value::number(1));
  scope.declare("AAZ", Value::text(year));
  report::PrintRequest request;
  request.layout = "riepcds";
  request.device = Value::text("*");
  request.message = "Nuovo spesometro " + year;
  (void)report::dataPrint(rt, request);
}

}  // namespace kob::taxfiles
