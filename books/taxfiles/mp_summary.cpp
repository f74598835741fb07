// The summary of the multi-purpose communication and its print.
#include "books/taxfiles/mp_summary.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {
namespace {

void appendDigits(std::string& out, int n, size_t width) {
  char buffer[16];
  const std::string_view s(buffer, static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, n).ptr - buffer));
  out.append(width - std::min(width, s.size()), '0').append(s);
}

void appendCut(std::string& out, std::string_view text, size_t width) {
  out.append(text.substr(0, width)).append(width - std::min(width, text.size()), ' ');
}

void appendRight(std::string& out, Cents c, size_t width) {
  if (!c.appendItalian(out, width)) out += c.italian();
}

// The date as "dd/mm/yyyy", blanks for none.
void appendDate(std::string& out, Date d) {
  int y = 0, m = 0, day = 0;
  if (!d.empty()) d.ymd(y, m, day);
  if (d.empty() || y < 0 || y > 9999) {
    out += d.format("dd/mm/yyyy");
    return;
  }
  const char t[10] = {static_cast<char>('0' + day / 10),     static_cast<char>('0' + day % 10), '/',
                      static_cast<char>('0' + m / 10),       static_cast<char>('0' + m % 10),   '/',
                      static_cast<char>('0' + y / 1000),     static_cast<char>('0' + y / 100 % 10),
                      static_cast<char>('0' + y / 10 % 10), static_cast<char>('0' + y % 10)};
  out.append(t, sizeof t);
}

// The document's columns from its type to its VAT, shared by the lines of
// the documents written and of those left out.
void appendDocument(std::string& out, const MpDocument& d) {
  const std::string_view vat = trimmedView(d.vat), id = vat.empty() ? trimmedView(d.fiscal) : vat;
  appendCut(out, d.causal, 2);
  appendCut(out, d.number, 6);
  out += ' ';
  appendDate(out, d.date);
  out += ' ';
  appendCut(out, id, 17);
  appendCut(out, trimmedView(d.name), 40);
  out += ' ';
  appendCut(out, d.sconto, 6);
  appendRight(out, d.amount(), 14);
  appendRight(out, d.iva, 10);
  out += ' ';
}

}  // namespace

std::string mpSummaryLine(const MpPlaced& p) {
  std::string line;
  line.reserve(128);
  appendDigits(line, p.module, 4);
  line += p.quadro;
  appendDigits(line, p.position, 3);
  line += ' ';
  appendDocument(line, p.doc);
  line += p.flags;
  return line;
}

std::vector<std::string> mpSummaryLines(const std::string& folder, const std::vector<MpPlaced>& placed,
                                        const std::vector<MpDocument>& leftOut) {
  std::vector<std::string> lines;
  lines.reserve(placed.size() + leftOut.size() + 3);
  lines.push_back("Azienda: " + folder);
  for (const MpPlaced& p : placed) lines.push_back(mpSummaryLine(p));
  if (!leftOut.empty())
    lines.emplace_back(
        "Documenti esclusi soltanto per l'impostazione dell'anagrafica (Comunicaz. IVA: 7 esclusa, 2 e 3 reverse charge):");
  for (const MpDocument& d : leftOut) {
    std::string line = "Escluso    ";
    appendDocument(line, d);
    appendCut(line, d.comiva, 1);
    lines.push_back(std::move(line));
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
