// Reading an e-invoice's item rows from the warehouse rows.
#include "books/fatturapa/fpa_goods.h"

#include <cmath>

#include "books/common/journal_row.h"
#include "books/fatturapa/fpa_rules.h"
#include "books/fatturapa/table_seek.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"

namespace kob::fatturapa {

namespace {

// The fields read from `art` for an article row; all three stay empty when the article code is not
// found.
struct Article {
  std::string name, unit, account;
};

// Company "777" takes the account from CPART when `art` has that field and falls back to CPARTV
// otherwise; the name is kept untrimmed, while the unit and account are trimmed.
Article article(Runtime& rt, const std::string& code, bool special) {
  Seek a(rt, "art");
  if (!a.find(1, code)) return {};
  const char* fundField = special && a.area().fieldPos("CPART") > 0 ? "CPART" : "CPARTV";
  return {a.text("DENOMI"), trimmed(a.text("UM")), trimmed(a.text(fundField))};
}

// The description of the payment term named by a row's discount text.
std::string paymentTerm(Runtime& rt, const std::string& discount) {
  // Only the first three characters of the discount text name the term, and a shorter text is
  // taken whole. A blank code gives no term. The `tabe` key is "P" plus those three characters, so
  // "30 " looks up "P30 ".
  const std::string code = discount.substr(0, std::min<size_t>(3, discount.size()));
  if (trimmed(code).empty()) return {};
  Seek t(rt, "tabe");
  return t.find(1, "P" + code) ? trimmed(t.text("DESCR")) : std::string();
}

// The account's name from `pdc` as stored, untrimmed; empty when the account is not found.
std::string accountName(Runtime& rt, const std::string& account) {
  Seek p(rt, "pdc");
  return p.find(1, account) ? p.text("DENOMI") : std::string();
}

// The lot's text: its code and, when the lot has one, its expiry date.
std::string lotText(Runtime& rt, const std::string& articleCode, const std::string& lot) {
  std::string out = trimmed(lot);
  Seek l(rt, "lot");
  // The key is the article code followed by the untrimmed lot code; the expiry is added only when
  // the lot is found and has a date.
  if (l.find(1, articleCode + lot) && !l.date("SCADENZA").empty())
    out += " - Scadenza: " + l.date("SCADENZA").format("dd/mm/yyyy");
  return out;
}

// The VAT code of a warehouse row read as a number, when it is a rate.
double rateOf(const std::string& code) {
  // Only values strictly between 0 and 50 count as rates: "22" gives 22, "60" gives 0.
  const double n = parseNumber(trimmed(code));
  return n > 0 && n < 50 ? n : 0;
}

// Rows in these units are billed for a period, and their description carries the period's dates.
bool timeUnit(const std::string& unit) { return unit == "GG" || unit == "MM" || unit == "AA"; }

SourceRow row(Runtime& rt, Seek& mag, const std::string& fundAccount, const std::string& stampAccount,
              const FpaGoodsRows::VatOf& vatOf, bool special) {
  SourceRow r;
  r.goods = true;
  r.journal = common::journalRecordOf(mag.area());
  r.text = r.journal.descr;
  r.quantity = mag.number("QUANT");
  vatOf(r);
  // This runs after `vatOf`, so the rate read from the code replaces any rate `vatOf` put in
  // `vatRate`.
  r.vatRate = rateOf(r.journal.vatCode);
  r.noteType = mag.text("CAUSB");
  r.noteNumber = mag.text("NDOCB");
  // For company "777" the note date stays empty.
  if (!special) r.noteDate = mag.date("DATAB");
  const std::string& code = r.journal.code;
  if (r.journal.kind == SourceRow::kArticle) {
    const Article a = article(rt, code, special);
    r.article = trimmed(code);
    r.accountName = a.name;
    if (special)
      if (const std::string term = paymentTerm(rt, mag.text("SCONTO")); !term.empty())
        r.accountName = trimmed(a.name) + " " + term;
    r.unit = a.unit;
    r.fund = !fundAccount.empty() && a.account == fundAccount;
    if (timeUnit(a.unit) && !trimmed(r.text).empty()) {
      // The description's first eight characters are read as a yyyymmdd start date and characters
      // 9 to 16 as the end date. A description shorter than 16 characters gets no end date.
      r.periodStart = FpaRules::isoDate(Date::fromDtos(r.text.substr(0, std::min<size_t>(8, r.text.size()))));
      r.periodEnd = r.text.size() >= 16 ? FpaRules::isoDate(Date::fromDtos(r.text.substr(8, 8))) : std::string();
    }
    if (!trimmed(mag.text("CODLOT")).empty()) r.lot = lotText(rt, mag.text("CODICE"), mag.text("CODLOT"));
  } else if (r.journal.kind == common::PartyKind::Account) {
    r.accountName = accountName(rt, code);
    r.fund = !fundAccount.empty() && trimmed(code) == fundAccount;
    r.stamp = !stampAccount.empty() && trimmed(code) == stampAccount;
  }
  return r;
}

}  // namespace

bool FpaGoodsRows::specialCompany(Runtime& rt) { return trimmed(rt.service<Variables>().text("CODAZ")) == "777"; }

bool FpaGoodsRows::warehouseInvoices(Runtime& rt) {
  return rt.service<Variables>().logical("MAGA") || specialCompany(rt);
}

bool FpaGoodsRows::citesNote(const std::string& text) {
  // This needs at least 14 characters, with '/' at index 2 and " del " at indexes 9 to 13, as in
  // "AB/123456 del ...".
  return text.size() >= 14 && text[2] == '/' && text.compare(9, 5, " del ") == 0;
}

bool FpaGoodsRows::read(Runtime& rt, const DocumentData& d, const std::string& fundAccount,
                        const std::string& stampAccount, const VatOf& vatOf, std::vector<SourceRow>& rows) {
  if (!warehouseInvoices(rt)) return false;
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  if (!areas.find("mag") || !areas.find("art")) return false;
  Seek mag(rt, "mag");
  const std::string letter = d.selfInvoice ? "I" : "J";
  // The document's key: dtos date, type, and number padded to 6. The row letter is appended for
  // the seek.
  const std::string key = d.date.dtos() + d.type + padRight(d.number, 6);
  std::vector<SourceRow> out;
  const bool special = specialCompany(rt);
  if (!mag.find(1, key + letter)) return false;
  // The document's rows are consecutive in the index, so the loop stops at the first record whose
  // date, type, number or letter differs.
  for (auto& area = mag.area(); !area.eof(); area.skip(1)) {
    if (mag.date("DATA") != d.date || mag.text("CAUS") != d.type || mag.text("NDOC") != padRight(d.number, 6) ||
        mag.text("RIGA") != letter)
      break;
    out.push_back(row(rt, mag, fundAccount, stampAccount, vatOf, special));
  }
  // `rows` is left untouched when the document has no warehouse rows.
  if (out.empty()) return false;
  rows = std::move(out);
  return true;
}

}  // namespace kob::fatturapa
