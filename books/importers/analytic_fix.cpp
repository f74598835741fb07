#include "books/importers/analytic_fix.h"

#include <map>

#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {
namespace {

long long numberOf(std::string_view text) {
  long long n = 0;
  for (char c : trimmedView(text)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Whether the chart's account `code` has the sub-account flag "T".
bool subT(dbf::WorkArea& pdc, const std::string& code) {
  pdc.setOrder(1);
  return pdc.seek(Value::text(padRight(code, 6)), false, false) && pdc.found() && pdc.text("SCONTO") == "T";
}

}  // namespace

std::string companyCode(const ImportContext& ctx) {
  std::string name = ctx.folder;
  while (!name.empty() && name.back() == '/') name.pop_back();
  name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string analyticCodeOf(std::string_view type) {
  const char c = type.empty() ? ' ' : upperAsciiChar(type.back());
  int digit = 0;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
  return zeroPadded(digit, 3);
}

std::optional<AnalyticChange> analyticChange(const common::JournalRecord& row, bool accountSubT) {
  if (row.cls != 'A' || row.kind != common::PartyKind::Account || row.letter != common::RowLetter::PurchaseVat ||
      !accountSubT)
    return std::nullopt;
  return AnalyticChange{analyticCodeOf(row.type), row.number.size() > 2 ? row.number.substr(2) : std::string()};
}

std::string raisedFiller(const std::string& filler, long long protocol) {
  std::string out = padAtLeast(filler, 5);
  if (protocol <= numberOf(out.substr(1, 4))) return filler;
  return out.replace(0, 5, "S" + zeroPadded(protocol, 4));
}

common::Outcome fixAnalyticData(const ImportContext& ctx) {
  data::TableVisit mov(ctx.rt, "mov"), pdc(ctx.rt, "pdc"), tabe(ctx.rt, "tabe");
  if (!mov || !pdc || !tabe) return common::Outcome::refused("Archivi non disponibili.");
  data::Document doc;
  std::map<std::string, long long> highest;  // analytic code -> highest protocol
  std::map<std::string, bool> flags;         // account -> sub-account flag "T"
  mov->setOrder(0);
  for (mov->goTop(); !mov->eof(); mov->skip(1)) {
    const common::JournalRecord row = common::journalRecordOf(*mov);
    if (row.cls != 'A' || row.letter != common::RowLetter::PurchaseVat) continue;
    auto flag = flags.find(row.code);
    if (flag == flags.end()) flag = flags.emplace(row.code, subT(*pdc, row.code)).first;
    const auto change = analyticChange(row, flag->second);
    if (!change) continue;
    doc.replace("mov", mov->recno(),
                {{"SCONTO", Value::text(padRight(change->sub, 6))}, {"CODDEL", Value::text(padRight(change->protocol, 7))}});
    long long& top = highest[change->sub];
    top = std::max(top, numberOf(change->protocol));
  }
  const size_t rows = doc.size();
  tabe->setOrder(1);
  for (const auto& [code, protocol] : highest) {
    if (!tabe->seek(Value::text("L" + code), false, false) || !tabe->found()) continue;
    const std::string filler = tabe->text("FILLER");
    const std::string raised = raisedFiller(filler, protocol);
    if (raised != filler) doc.replace("tabe", tabe->recno(), {{"FILLER", Value::text(padRight(raised, 35))}});
  }
  if (doc.empty()) return common::Outcome::done("Nessuna riga da correggere.");
  data::WriterOptions options;
  options.askOnLock = false;
  common::Outcome out = common::Outcome::of(data::DocumentWriter(ctx.rt, options).write(doc));
  if (!out.ok()) return out.endWith("Correzione non eseguita.");
  return common::Outcome::done("Righe corrette: " + std::to_string(rows) + ".");
}

}  // namespace kob::importers
