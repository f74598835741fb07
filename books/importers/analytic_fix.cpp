// The analytic fix of company 997: planned over the whole journal, posted
// through the journal's gateway as one write.
#include "books/importers/analytic_fix.h"

#include <map>

#include "books/journal/numbering.h"
#include "books/journal/stored_document.h"
#include "platform/core/text.h"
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
  // Order 1 is set on every call because the seek searches whatever order is current; the code is
  // padded to six characters first, and only an exact "T" in SCONTO counts.
  pdc.setOrder(1);
  return pdc.seek(Value::text(padRight(code, 6)), false, false) && pdc.found() && pdc.text("SCONTO") == "T";
}

}  // namespace

// Trailing slashes are dropped, then the last path component is kept and what follows its first
// dot is returned: "/data/ditta.997/" gives "997", and a name without a dot gives "".
std::string companyCode(const ImportContext& ctx) {
  std::string name = ctx.folder;
  while (!name.empty() && name.back() == '/') name.pop_back();
  name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Lower-case letters are upper-cased first, so 'b' and 'B' both give 11 and then "011". Any
// character that is neither a digit nor a letter, and an empty type, gives "000".
std::string analyticCodeOf(std::string_view type) {
  const char c = type.empty() ? ' ' : upperAsciiChar(type.back());
  int digit = 0;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
  return zeroPadded(digit, 3);
}

// The protocol is the document number from its third character, so "FA123" gives "123", and a
// number of two characters or fewer gives "".
std::optional<AnalyticChange> analyticChange(const common::JournalRecord& row, bool accountSubT) {
  if (row.cls != 'A' || row.kind != common::PartyKind::Account || row.letter != common::RowLetter::PurchaseVat ||
      !accountSubT)
    return std::nullopt;
  return AnalyticChange{analyticCodeOf(row.type), row.number.size() > 2 ? row.number.substr(2) : std::string()};
}

// The filler is padded to at least five characters so that positions 2-5 can always be read. When
// the protocol is not above them, the filler comes back unpadded. Example: "S0040xyz" with
// protocol 57 gives "S0057xyz", while protocol 40 returns it as it was.
std::string raisedFiller(const std::string& filler, long long protocol) {
  std::string out = padAtLeast(filler, 5);
  if (protocol <= numberOf(out.substr(1, 4))) return filler;
  return out.replace(0, 5, "S" + zeroPadded(protocol, 4));
}

common::Outcome planAnalyticFix(const ImportContext& ctx, AnalyticFix& fix) {
  data::TableVisit mov(ctx.rt, "mov"), pdc(ctx.rt, "pdc"), tabe(ctx.rt, "tabe");
  if (!mov || !pdc || !tabe) return common::Outcome::refused("Archivi non disponibili.");
  fix = AnalyticFix();
  // The one posting holds every change, and posting stays fully planned before anything is
  // written.
  fix.posting.options.askOnLock = false;
  std::map<std::string, long long> highest;  // analytic code -> highest protocol
  std::map<std::string, bool> flags;         // account -> sub-account flag "T"
  std::map<std::string, size_t> documents;   // date + type + number -> its document in the posting
  // Rows are gathered into documents through `documents` by their key, so the rows of one document
  // end up together in whatever order the table yields them.
  mov->setOrder(0);
  for (mov->goTop(); !mov->eof(); mov->skip(1)) {
    common::JournalRecord row = common::journalRecordOf(*mov);
    // This cheap test runs first, so the chart is looked up only for purchase VAT rows.
    if (row.cls != 'A' || row.letter != common::RowLetter::PurchaseVat) continue;
    auto flag = flags.find(row.code);
    // The flag is cached per account, so the chart is searched once for each code.
    if (flag == flags.end()) flag = flags.emplace(row.code, subT(*pdc, row.code)).first;
    const auto change = analyticChange(row, flag->second);
    if (!change) continue;
    // `fresh` is true for a new key, and its index is the slot that the next line appends to the
    // posting's documents.
    const auto [at, fresh] = documents.emplace(journal::StoredDocument::keyOf(row), fix.posting.documents.size());
    if (fresh) fix.posting.documents.emplace_back();
    row.sub = padRight(change->sub, 6);
    row.protocol = padRight(change->protocol, 7);
    // The record number goes with the row so that the gateway rewrites that stored record.
    fix.posting.documents[at->second].rewritten.emplace_back(mov->recno(), std::move(row));
    ++fix.rows;
    // operator[] starts a new code at 0, so any positive protocol raises it.
    long long& top = highest[change->sub];
    top = std::max(top, numberOf(change->protocol));
  }
  for (journal::PostedDocument& d : fix.posting.documents) {
    // Its head as read, so that the gateway refuses the fix of a document saved since.
    const common::JournalRecord& row = d.rewritten.front().second;
    d.head = journal::StoredDocument::read(*mov, journal::StoredDocument::keyOf(row)).head;
  }
  tabe->setOrder(1);
  for (const auto& [code, protocol] : highest) {
    // An analytic code with no "L" entry in `tabe` is left without a counter change.
    if (!tabe->seek(Value::text("L" + code), false, false) || !tabe->found()) continue;
    const std::string filler = tabe->text("FILLER");
    const std::string raised = raisedFiller(filler, protocol);
    // Only fillers that actually change enter the posting, padded to the field's 35 characters.
    if (raised != filler) fix.posting.others.replace("tabe", tabe->recno(), {{"FILLER", Value::text(padRight(raised, 35))}});
  }
  return common::Outcome::done();
}

common::Outcome writeAnalyticFix(const ImportContext& ctx, AnalyticFix& fix) {
  // With nothing planned the gateway is never called.
  if (fix.posting.documents.empty() && fix.posting.others.empty()) return common::Outcome::done("Nessuna riga da correggere.");
  common::Outcome out = journal::JournalGateway::post(ctx.rt, fix.posting);
  if (!out.ok()) return out.endWith("Correzione non eseguita.");
  return common::Outcome::done("Righe corrette: " + std::to_string(fix.rows) + ".");
}

common::Outcome fixAnalyticData(const ImportContext& ctx) {
  AnalyticFix fix;
  // A refused plan returns before any write.
  if (common::Outcome planned = planAnalyticFix(ctx, fix); !planned.ok()) return planned;
  return writeAnalyticFix(ctx, fix);
}

}  // namespace kob::importers
