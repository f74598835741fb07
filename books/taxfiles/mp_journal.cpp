// The documents of the multi-purpose communication read from the journal's
// VAT rows of Italian parties (and of purchases from outside the Union).
// Not invoices, and so never read: the month's document of the daily cash
// receipts, and a sale to the company's own VAT number (the self-invoice of
// a reverse-charge purchase, whose purchase is communicated).
#include <cmath>
#include <map>

#include "books/common/code_record.h"
#include "books/common/journal_kinds.h"
#include "books/common/journal_row.h"
#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/multi_purpose.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

struct Party {
  std::string country, comiva, vat, fiscal, name;
};

std::optional<Party> partyOf(Runtime& rt, const std::string& kindAndCode) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return std::nullopt;
  ana->setOrder(1);
  if (!ana->seek(Value::text(kindAndCode), false, false) || ana->text("TIPO") + ana->text("CODICE") != kindAndCode)
    return std::nullopt;
  return Party{trimmed(ana->text("NAZION")), trimmed(ana->text("COMIVA")), ana->text("PARIVA"), ana->text("CODFIS"),
               trimmed(ana->text("RAGSOC"))};
}

bool takesPart(const Party& p, bool sale) {
  const std::string c = upperAscii(p.country);
  if (c.empty() || c == "IT") return true;
  return !sale && (extraCee(c) || c == "SM");
}

// Whether a VAT code counts: its record's FILLER 7-11 is not "9" and blanks.
bool countedCode(Runtime& rt, const std::string& code) {
  const std::string filler = padRight(common::codeRecordField(rt, "I" + padRight(code, 3), "FILLER").value_or(""), 11);
  return filler.substr(6, 5) != "9    ";
}

int inclusiveCode(const std::string& code) {
  if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(code);
  return n > 100 ? n : 0;
}

struct Collected {
  MpDocument doc;
  bool counted = false, dropped = false;
};

long wholeEuros(Cents c) { return static_cast<long>(c.count() / 100); }

// The document type of the month's daily cash receipts.
constexpr const char* kReceiptsType = "VX";

std::string ownVatNumber(Runtime& rt) {
  return trimmed(padRight(common::codeRecordField(rt, "A002", "DESCR").value_or(""), 11).substr(0, 11));
}

bool notAnInvoice(const std::string& causal, bool sale, const Party& p, const std::string& ownVat) {
  if (trimmed(causal) == kReceiptsType) return true;
  return sale && !ownVat.empty() && trimmed(p.vat) == ownVat;
}

// The columns of `mov` the documents are read from, found by name once per
// pass rather than once per cell (positions from 1, 0 when missing: a
// missing text reads empty, a missing value raises as by name).
class MovColumns {
  dbf::WorkArea& mov_;  // first: the positions below are found through it

 public:
  explicit MovColumns(dbf::WorkArea& mov) : mov_(mov) {}
  std::string text(int pos) {
    if (pos == 0) return {};
    const Value v = mov_.get(pos - 1);
    return v.isText() ? v.textCopy() : std::string();
  }
  Value value(int pos, const char* name) { return pos == 0 ? mov_.value(name) : mov_.get(pos - 1); }

  using F = common::MovField;
  const int riga = mov_.fieldPos(F::kLetter), descr = mov_.fieldPos(F::kDescr), data = mov_.fieldPos(F::kDate),
            caus = mov_.fieldPos(F::kType), ndoc = mov_.fieldPos(F::kNumber), sconto = mov_.fieldPos(F::kSub),
            aliquo = mov_.fieldPos(F::kVatCode), dare = mov_.fieldPos(F::kDebit), avere = mov_.fieldPos(F::kCredit),
            iva = mov_.fieldPos(F::kVat);
};

}  // namespace

std::vector<MpDocument> mpJournalDocuments(Runtime& rt) {
  std::map<std::string, Collected> docs;
  // Parties and VAT codes repeat from row to row: each looked up once.
  std::map<std::string, std::optional<Party>> parties;
  std::map<std::string, bool> counted;
  const auto party = [&](const std::string& key) -> const std::optional<Party>& {
    auto it = parties.find(key);
    if (it == parties.end()) it = parties.emplace(key, partyOf(rt, key)).first;
    return it->second;
  };
  const auto counts = [&](const std::string& code) {
    auto it = counted.find(code);
    if (it == counted.end()) it = counted.emplace(code, countedCode(rt, code)).first;
    return it->second;
  };
  const std::string ownVat = ownVatNumber(rt);
  data::TableVisit mov(rt, "mov");
  if (!mov) return {};
  mov->setOrder(0);
  MovColumns col(*mov);
  std::string docKey;  // date, type and number of the row's document
  // A record that cannot be read raises its error, as a skip does.
  (void)data::visitByNumber(*mov, [&] {
    const std::string letter = col.text(col.riga);
    if (letter != "I" && letter != "J") return true;
    const bool sale = common::rowLetterOf(letter[0]) == common::RowLetter::SalesVat;
    const std::string partyKey = padRight(col.text(col.descr), 7).substr(0, 7);
    const std::optional<Party>& found = party(partyKey);
    if (!found || !takesPart(*found, sale)) return true;
    std::string causal = col.text(col.caus), number = col.text(col.ndoc);
    if (notAnInvoice(causal, sale, *found, ownVat)) return true;
    const Date date = col.value(col.data, MovColumns::F::kDate).asDate();
    docKey = date.dtos();
    docKey += causal;
    docKey += number;
    auto at = docs.find(docKey);
    if (at == docs.end()) at = docs.emplace(docKey, Collected{}).first;
    Collected& c = at->second;
    MpDocument& d = c.doc;
    d.date = date;
    d.causal = std::move(causal);
    d.number = std::move(number);
    d.sale = sale;
    if (d.party != partyKey) {  // the same key finds the same party: nothing to copy again
      d.partyKind = partyKey[0];
      d.comiva = found->comiva;
      d.vat = found->vat;
      d.fiscal = found->fiscal;
      d.country = found->country;
      d.name = found->name;
      d.party = partyKey;
    }
    std::string sconto = trimmed(col.text(col.sconto));
    const std::string code = trimmed(col.text(col.aliquo));
    if (sconto == "SSSSSS" || counts(code)) c.counted = true;
    if (sconto == "NNNNNN") c.dropped = true;
    if (d.sconto.empty() && !sconto.empty()) d.sconto = sconto;
    Cents dare = Cents::of(col.value(col.dare, MovColumns::F::kDebit).asNumber()),
          avere = Cents::of(col.value(col.avere, MovColumns::F::kCredit).asNumber());
    Cents iva = Cents::of(col.value(col.iva, MovColumns::F::kVat).asNumber());
    if (const int inclusive = inclusiveCode(code)) {
      const auto [taxable, vat] = splitInclusive(dare, inclusive);
      dare = taxable;
      iva = vat;
    }
    if (sconto.rfind("IVA", 0) == 0) {
      iva = dare + avere;
      dare = avere = Cents();
    } else if (sconto == "RRRRRR") {
      iva = Cents();
    }
    d.dare += dare;
    d.avere += avere;
    d.iva += iva;
    return true;
  });
  std::vector<MpDocument> out;
  for (auto& [key, c] : docs) {
    if (!c.counted || c.dropped) continue;
    if (wholeEuros(c.doc.dare) + wholeEuros(c.doc.avere) + wholeEuros(c.doc.iva) == 0) continue;
    out.push_back(std::move(c.doc));
  }
  return out;
}

bool mpFillParty(Runtime& rt, MpDocument& doc) {
  const std::optional<Party> party = partyOf(rt, padRight(doc.party, 7));
  if (!party) return false;
  doc.partyKind = doc.party.empty() ? ' ' : doc.party[0];
  doc.comiva = party->comiva;
  doc.vat = party->vat;
  doc.fiscal = party->fiscal;
  doc.country = party->country;
  doc.name = party->name;
  return true;
}

}  // namespace kob::taxfiles
