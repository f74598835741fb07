// The protocol counters of the analytic-accounting codes.
#include "books/journal/analytic_protocol.h"

#include <map>

#include "books/journal/journal_area.h"
#include "books/journal/row_account.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"

namespace kob::journal {
namespace {

constexpr size_t kCodeWidth = 3;
constexpr size_t kNumberWidth = 4;

// The analytic code a row carries, empty when the row has none.
std::string analyticCode(Runtime& rt, const EditRow& row) {
  // A row without kind "G" or with a blank sub-account carries no code, whatever its account says.
  if (row.kind != "G" || trimmed(row.sub).empty()) return {};
  if (trimmed(accountOf(rt, row.kind, trimmed(row.code)).subFlag) != "T") return {};
  // The sub-account is padded or cut to 3 characters: "7" becomes "7  ", "12345" becomes "123".
  return padRight(row.sub, kCodeWidth).substr(0, kCodeWidth);
}

long long protocolOf(const EditRow& row) {
  const std::string digits = trimmed(row.protocol);
  // Any non-digit character makes the protocol 0, so callers skip the row. For example " 0042 "
  // gives 42.
  return digitsOnly(digits) && !digits.empty() ? std::stoll(digits) : 0;
}

// The record of code `code` in `tabe`, 0 when it does not exist.
uint32_t codeRecord(dbf::WorkArea& tabe, const std::string& code) {
  tabe.setOrder(1);
  // Seeks "L" + code under order 1. A failed seek or a not-found record gives 0.
  if (!(tabe.seek(Value::text("L" + code), false, false) && tabe.found())) return 0;
  return tabe.recno();
}

}  // namespace

std::string AnalyticProtocol::raised(const std::string& fillerText, long long protocol) {
  // Padding to 5 characters lets a short or empty FILLER be read at positions 1-5. For example "S"
  // is read as "S    ".
  std::string filler = padRight(fillerText, 1 + kNumberWidth);
  // The original text comes back untouched when no raise applies, so FILLER is not rewritten with
  // padding.
  if (filler[0] == 'N' || protocol <= 0) return fillerText;
  const std::string last = trimmed(filler.substr(1, kNumberWidth));
  // Blank or non-numeric stored digits count as 0, so any positive protocol raises them.
  const long long stored = digitsOnly(last) && !last.empty() ? std::stoll(last) : 0;
  if (protocol <= stored) return fillerText;
  filler.replace(1, kNumberWidth, zeroPadded(protocol, kNumberWidth));
  // The result keeps the longer of the padded and original lengths. "S0007XYZ" with protocol 12
  // becomes "S0012XYZ", and "S" with 3 becomes "S0003".
  return filler.substr(0, std::max(filler.size(), fillerText.size()));
}

void AnalyticProtocol::addUpdates(Runtime& rt, const std::vector<EditRow>& rows, data::Document& doc) {
  std::map<std::string, long long> highest;
  for (const EditRow& row : rows) {
    const std::string code = analyticCode(rt, row);
    const long long protocol = protocolOf(row);
    if (code.empty() || protocol <= 0) continue;
    // One update per code with the highest protocol: rows 5 and 9 on code "ABC" keep 9.
    highest[code] = std::max(highest[code], protocol);
  }
  if (highest.empty()) return;
  data::TableVisit tabe(rt, "tabe");
  // The table is visited only when some row qualifies.
  if (!tabe) return;
  for (const auto& [code, protocol] : highest) {
    const uint32_t rec = codeRecord(*tabe, code);
    if (rec == 0) continue;
    const long long p = protocol;
    // A structured binding cannot be captured by a lambda before C++20, hence the copy into p.
    // raised() then compares against FILLER as the record stands when written.
    doc.update("tabe", rec, [p](dbf::WorkArea& t) {
      return data::FieldValues{{"FILLER", Value::text(raised(t.text("FILLER"), p))}};
    });
  }
}

void AnalyticProtocol::rememberLastCode(Runtime& rt, const std::vector<EditRow>& rows) {
  std::string last;
  {
    data::TableVisit tabe(rt, "tabe");
    if (!tabe) return;
    for (const EditRow& row : rows) {
      const std::string code = analyticCode(rt, row);
      // Codes with no record in tabe are passed over. The last row with an existing code wins.
      if (!code.empty() && codeRecord(*tabe, code) != 0) last = code;
    }
  }
  // The table visit has already ended here. With no qualifying row, LASTSCONTO keeps its previous
  // value.
  if (!last.empty()) rt.service<Variables>().assign("LASTSCONTO", Value::text(last));
}

common::Outcome AnalyticProtocol::updateForRow(Runtime& rt, const EditRow& row) {
  data::Document doc;
  addUpdates(rt, {row}, doc);
  rememberLastCode(rt, {row});
  // No qualifying code leaves nothing to write, which counts as done without opening a writer.
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace kob::journal
