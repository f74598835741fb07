// Reading an e-invoice's source data from the tables.
#include "books/fatturapa/fpa_reader.h"

#include <optional>

#include "books/fatturapa/fpa_goods.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/table_seek.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"

namespace kob::fatturapa {

using common::PartyKind;

namespace {

// Characters `from`-`to` (1-based) of a text, "" beyond its end.
std::string slice(const std::string& s, size_t from, size_t to) {
  // Example: slice("ABCDEFG", 3, 5) is "CDE". A `to` past the end is cut to the text's length, so
  // slice("ABC", 2, 9) is "BC".
  if (from > s.size()) return "";
  return s.substr(from - 1, std::min(s.size(), to) - (from - 1));
}

// The DESCR and FILLER texts of one code-table record. Most settings are packed at fixed positions
// inside them and cut out with slice.
struct Code {
  std::string descr, filler;
};

// Looks up the `tabe` record whose index-1 key is the kind letter followed by the key, so kind "A"
// with key "002" gives the record A002 read by company(). Returns nothing when no record matches.
std::optional<Code> code(Runtime& rt, const std::string& kind, const std::string& key) {
  Seek t(rt, "tabe");
  if (!t.find(1, kind + key)) return std::nullopt;
  return Code{t.text("DESCR"), t.text("FILLER")};
}

// Fills the town and province from the `com` record of the municipality code, and the country code
// too when `country` is given. With a blank or unknown code the outputs keep the values they
// already had, so party() keeps the party's own CITTA and PROV.
void town(Runtime& rt, const std::string& codcom, std::string& name, std::string& province, std::string* country) {
  Seek c(rt, "com");
  if (trimmed(codcom).empty() || !c.find(1, codcom)) return;
  name = c.text("COMUNE");
  province = c.text("PROVINCIA");
  if (country) *country = c.text("CODNAZ");
}

void company(Runtime& rt, CompanyData& c) {
  // A setting record missing from `tabe` reads as empty texts through value_or, so its fields come
  // out empty, zero or false instead of stopping the read.
  auto rec = [&](const char* key) { return code(rt, "A", key).value_or(Code{}); };
  const Code a0 = rec("000"), a1 = rec("001"), a2 = rec("002"), a3 = rec("003"), a58 = rec("058"), a60 = rec("060"), a100 = rec("100"),
             a102 = rec("102"), a103 = rec("103"), a902 = rec("902"), a903 = rec("903");
  c.name = a0.descr;
  c.nameMore = a0.filler;
  c.street = a1.descr;
  // A001 FILLER packs the municipality code in positions 1-6 and the postal code in 7-11.
  c.zip = slice(a1.filler, 7, 11);
  town(rt, slice(a1.filler, 1, 6), c.town, c.province, nullptr);
  c.vat = trimmed(a2.descr);
  c.fiscalCode = trimmed(a2.filler);
  c.capital = parseNumber(slice(a3.descr, 1, 10));
  c.rea = slice(a3.descr, 12, 18);
  c.legalForm = slice(a3.filler, 1, 2);
  c.ownCode = slice(a3.filler, 3, 9);
  c.withholdingReason = trimmed(slice(a3.filler, 10, 11));
  c.intermediaryAccount = trimmed(slice(a58.descr, 1, 6));
  c.intermediaryVat = trimmed(slice(a60.descr, 1, 11));
  // The intermediary's name runs over two texts: DESCR 12-30 padded to its 19 characters, then the
  // whole FILLER. Blanks at the join are kept; only the ends are trimmed.
  c.intermediaryName = trimmed(padRight(slice(a60.descr, 12, 30), 19) + a60.filler);
  c.naturalPerson = slice(a100.filler, 1, 1) == "S";
  c.flatRate = slice(a102.descr, 1, 1) == "F";
  c.cashVat = slice(a102.filler, 4, 4) == "S";
  c.fundType = trimmed(slice(a103.descr, 1, 4));
  c.fundRate = parseNumber(slice(a103.filler, 1, 5));
  // The address is split across DESCR and FILLER. Each half is trimmed before joining, so the
  // blanks padding DESCR do not end up inside the address.
  c.email = trimmed(trimmed(a902.descr) + trimmed(a902.filler));
  c.pec = trimmed(trimmed(a903.descr) + trimmed(a903.filler));
}

// False only when `ana` has no record for kind + code, and then nothing in `p` is touched. A
// destination overrides the recipient code, PEC and regime only where its own field is not blank.
bool party(Runtime& rt, const std::string& kind, const std::string& codeText, const std::string& destination,
           PartyData& p) {
  Seek a(rt, "ana");
  if (!a.find(1, kind + codeText)) return false;
  p.kind = trimmed(a.text("PERSON"));
  p.name = a.text("RAGSOC");
  p.nameMore = a.text("ULTRAG");
  p.street = a.text("INDIRI");
  p.zip = a.text("CAP");
  // A blank nation counts as Italy.
  p.nation = trimmed(a.text("NAZION")).empty() ? "IT" : trimmed(a.text("NAZION"));
  p.vat = a.text("PARIVA");
  p.fiscalCode = a.text("CODFIS");
  p.recipientCode = a.text("CODFTEL");
  p.pec = a.text("PEC");
  p.regime = a.text("REGFISC");
  p.town = a.text("CITTA");
  p.province = a.text("PROV");
  // A municipality record, when found, replaces the CITTA and PROV just read and gives the country
  // code. A nation of IT then forces the country code to IT, whatever the municipality holds.
  town(rt, a.text("CODCOM"), p.town, p.province, &p.countryCode);
  if (p.nation == "IT") p.countryCode = "IT";
  const std::string dest = trimmed(destination);
  // The destination is used only when it is all digits and above zero, so "0" or "000000" mean
  // none.
  if (!dest.empty() && digitsOnly(dest) && std::stol(dest) > 0) {
    Seek d(rt, "ana");
    // Index 5 is tried with the destination blank-padded, then zero-padded. Example: party code
    // plus "12" is looked up as "12    ", then as "000012".
    if (d.find(5, codeText + padRight(dest, 6)) || d.find(5, codeText + std::string(6 - std::min<size_t>(6, dest.size()), '0') + dest)) {
      if (!trimmed(d.text("CODFTEL")).empty()) p.recipientCode = d.text("CODFTEL");
      if (!trimmed(d.text("PEC")).empty()) p.pec = d.text("PEC");
      if (!trimmed(d.text("REGFISC")).empty()) p.regime = d.text("REGFISC");
      p.destinationSuffix = trimmed(trimmed(d.text("RAGSOC")) + " " + trimmed(d.text("ULTRAG")));
    }
  }
  return true;
}

// Kind "G" names a ledger account, read from `pdc`. Any other kind is looked up in `ana` with the
// kind as the key's first letter. An empty name when nothing matches.
std::string accountName(Runtime& rt, const std::string& kind, const std::string& account) {
  if (kind == "G") {
    Seek p(rt, "pdc");
    return p.find(1, account) ? p.text("DENOMI") : std::string();
  }
  Seek a(rt, "ana");
  return a.find(1, kind + account) ? a.text("RAGSOC") : std::string();
}

// The rate, nature, regime and description of the row's VAT code.
void vatOf(Runtime& rt, SourceRow& r) {
  const std::string& rawCode = r.journal.vatCode;
  // Only the first three characters of the row's VAT code form the key, padded to three. A rate
  // not strictly between 0 and 50 is stored as 0.
  if (const std::optional<Code> vat = code(rt, "I", padRight(slice(rawCode, 1, 3), 3))) {
    const double rate = parseNumber(slice(vat->filler, 1, 5));
    r.vatRate = rate > 0 && rate < 50 ? rate : 0;
    r.storedNature = slice(vat->filler, 7, 11);
    r.vatRegime = slice(vat->filler, 12, 15);
    r.vatDescription = vat->descr;
  }
}

// The transport record of the document, with its carrier.
void transport(Runtime& rt, DocumentData& d) {
  // Nothing is read unless FpaGoodsRows::warehouseInvoices holds. The key is the document type
  // followed by the number padded to 6.
  if (!FpaGoodsRows::warehouseInvoices(rt)) return;
  Seek trs(rt, "trs");
  if (!trs.find(1, d.type + padRight(d.number, 6))) return;
  TransportData& t = d.transport;
  t.present = true;
  t.reason = trs.text("CTRAS");
  t.parcels = static_cast<int>(trs.number("NCOLLI"));
  t.description = trs.text("ASPETTO");
  t.date = trs.date("DTRAS");
  t.time = trs.text("OTRAS");
  const std::string carrier = trs.text("VETTORE");
  // The carrier is an `ana` party of kind "V", read without a destination. hasCarrier stays false
  // when that record is missing.
  if (!trimmed(carrier).empty()) t.hasCarrier = party(rt, "V", carrier, "", t.carrier);
}

// The trimmed FILLER of `tabe` record "U" + `which`, used as an account code. read() uses it to
// spot the pension-fund row (030) and the stamp row (031). Empty when the record is missing.
std::string autoAccount(Runtime& rt, const char* which) {
  const std::optional<Code> u = code(rt, "U", which);
  return u ? trimmed(u->filler) : std::string();
}

}  // namespace

bool FpaSourceReader::read(Runtime& rt, const std::string& type, const std::string& number, const Date& date,
                           bool selfInvoice, FpaSource& out, std::string& problem) {
  Seek mov(rt, "mov");
  // Only `mov`, `tabe` and `ana` are checked here, before anything is read.
  if (!mov.open() || !rt.service<dbf::WorkAreas>().find("tabe") || !rt.service<dbf::WorkAreas>().find("ana")) {
    problem = "Archivi della prima nota non aperti";
    return false;
  }
  DocumentData& d = out.document;
  d.type = padRight(type, 2);
  d.number = number;
  d.date = date;
  d.selfInvoice = selfInvoice;
  d.currentYear = Date::today().year();
  company(rt, out.company);
  const std::optional<Code> docType = code(rt, "C", d.type);
  // A "-" at position 12 of the document type's FILLER makes the document negative. Position 13
  // picks the self-invoice document type further down.
  if (docType && slice(docType->filler, 12, 12) == "-") d.sign = -1;
  const std::string selfKind = docType ? slice(docType->filler, 13, 13) : "";

  // The journal key is the date as 8 digits from dtos, the type padded to 2 and the number padded
  // to 6. Example: type "F", number "15" gives the date digits + "F " + "15    ".
  const std::string key = date.dtos() + d.type + padRight(number, 6);
  if (!mov.find(1, key)) {
    problem = "Documento " + trimmed(type) + " " + number + " non trovato in prima nota";
    return false;
  }
  const std::string fundAccount = autoAccount(rt, "030"), stampAccount = autoAccount(rt, "031");
  std::string partyKind, partyCode, destination, paymentCode;
  auto& area = mov.area();
  // Rows are read from the first match while date, type and number stay the same. The loop stops
  // at the first row of another document.
  for (; !area.eof(); area.skip(1)) {
    if (mov.date("DATA") != date || mov.text("CAUS") != d.type || mov.text("NDOC") != padRight(number, 6)) break;
    const common::RowLetter letter = common::rowLetterAt(area);
    // Only the head row and the VAT rows of one side are used: purchase rows for a self-invoice,
    // sales rows otherwise. Rows with any other letter are skipped.
    if (letter == common::RowLetter::Head) {
      partyKind = mov.text("CONTIP");
      partyCode = mov.text("CODICE");
      // The head row keeps the destination code in its SCONTO field and the payment term code in
      // CPARTE.
      destination = mov.text("SCONTO");
      paymentCode = mov.text("CPARTE");
      d.total = mov.number("DARE") + mov.number("AVERE");
      // A head VAT code beginning with '*' marks a withholding. Any other non-blank head code
      // gives the header VAT regime instead.
      d.withholding = !mov.text("ALIQUO").empty() && mov.text("ALIQUO")[0] == '*';
      d.supplierNumber = trimmed(trimmed(mov.text("NUMFAT")) + mov.text("NDOCUM"));
      d.supplierDate = mov.date("DDOCUM");
      const std::string headCode = mov.text("ALIQUO");
      if (!trimmed(headCode).empty() && headCode[0] != '*')
        if (const std::optional<Code> vat = code(rt, "I", padRight(slice(headCode, 1, 3), 3)))
          d.headerVatRegime = trimmed(slice(vat->filler, 12, 15));
    } else if (letter == (selfInvoice ? common::RowLetter::PurchaseVat : common::RowLetter::SalesVat)) {
      SourceRow r;
      r.journal = common::journalRecordOf(area);
      const std::string& account = r.journal.code;
      r.accountName = accountName(rt, common::fieldText(r.journal.kind), account);
      vatOf(rt, r);
      const bool general = r.journal.kind == PartyKind::Account;
      // A row is the fund row only for a ledger account equal to the 030 account, and only when
      // the company has a fund type. The stamp row needs no such setting.
      r.fund = general && !out.company.fundType.empty() && !fundAccount.empty() && trimmed(account) == fundAccount;
      r.stamp = general && !stampAccount.empty() && trimmed(account) == stampAccount;
      d.rows.push_back(r);
    }
  }
  const auto vatOfRow = [&rt](SourceRow& r) { vatOf(rt, r); };
  (void)FpaGoodsRows::read(rt, d, trimmed(out.company.fundType).empty() ? "" : fundAccount, stampAccount, vatOfRow,
                           d.rows);
  transport(rt, d);
  // The missing head row is reported only after rows and transport are read, because only a head
  // row sets partyCode.
  if (partyCode.empty()) {
    problem = "Riga di testata del documento " + trimmed(type) + " " + number + " non trovata";
    return false;
  }
  // The withholding values come from the runtime's variables as the entry left them.
  d.ritacc = rt.service<Variables>().number("RITACC");
  d.malrit = rt.service<Variables>().number("MALRIT");
  d.ritinps = rt.service<Variables>().number("RITINPS");
  d.inps4 = rt.service<Variables>().number("INPS4");
  d.lordo = rt.service<Variables>().number("LORDO");
  // A self-invoice reads the party without its destination.
  if (!party(rt, partyKind, partyCode, selfInvoice ? "" : destination, out.party)) {
    problem = "Anagrafica " + partyKind + partyCode + " non trovata";
    return false;
  }

  FormData& f = out.form;
  // Party kind "P" gives identification kind "C"; every other kind gives "B".
  f.idKind = out.party.kind == "P" ? "C" : "B";
  // The document type is chosen in this order. A self-invoice takes it from position 13 of the
  // document type, or four blanks when none of the six letters matches. Then comes a negative
  // sign. Then a party whose VAT number equals the company's. Otherwise TD01.
  if (selfInvoice) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"F", "TD20"}, {"I", "TD18"}, {"E", "TD17"}, {"P", "TD19"}, {"S", "TD01"}, {"R", "TD16"}};
    f.docType = "    ";
    for (const auto& k : kinds)
      if (selfKind == k.first) f.docType = k.second;
  } else if (d.sign < 0) {
    f.docType = "TD04";
  } else if (!trimmed(out.party.vat).empty() && trimmed(out.party.vat) == out.company.vat) {
    f.docType = "TD27";
  } else {
    f.docType = "TD01";
  }
  f.progressive = FpaStore::nextProgressive(rt);
  f.amount = d.total;
  // TP02 unless the payment term has two or more instalments.
  f.conditions = "TP02";
  // The "P" record's FILLER packs the end-of-month mark "2" at 1, the days at 2-4, the count at 5,
  // the bank code at 7-9 and the method at 10-13. Example: a FILLER beginning "20303" gives end of
  // month, 30 days, 3 instalments and TP01.
  if (const std::optional<Code> term = trimmed(paymentCode).empty() ? std::nullopt : code(rt, "P", padRight(paymentCode, 3))) {
    const int count = static_cast<int>(parseNumber(slice(term->filler, 5, 5)));
    d.hasTerms = count > 0;
    d.terms = {count, static_cast<int>(parseNumber(slice(term->filler, 2, 4))), slice(term->filler, 1, 1) == "2"};
    if (count >= 2) f.conditions = "TP01";
    f.method = trimmed(slice(term->filler, 10, 13));
    // The IBAN is the first 27 characters of the bank's "N" record DESCR.
    if (const std::optional<Code> bank = code(rt, "N", slice(term->filler, 7, 9)))
      f.iban = trimmed(slice(bank->descr, 1, 27));
  }
  // MP05 when there is no term or the term gives no method.
  if (f.method.empty()) f.method = "MP05";
  return true;
}

}  // namespace kob::fatturapa
