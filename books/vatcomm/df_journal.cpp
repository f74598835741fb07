// What the invoice-data communication reads from the company's tables.
#include "books/vatcomm/df_journal.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/fatturapa/fatturapa_names.h"
#include "books/vat/ivp_front.h"
#include "books/vatcomm/liq_keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"

namespace kob::vatcomm {
namespace {

dbf::WorkArea* areaOf(Runtime& rt, const char* alias) { return rt.service<dbf::WorkAreas>().find(alias); }

bool hasLetter(const std::string& code, char c) { return code.find(c) != std::string::npos; }

std::string sortKey(const DftRow& r) {
  return r.party + (hasLetter(r.code, 'X') ? r.sconto : std::string(6, ' ')) + r.date.dtos() + r.type + r.number + r.code;
}

// The columns of `mov` the VAT rows are read from, found by name once per
// pass instead of once per cell (positions from 1, 0 when missing).
class MovRow {
  dbf::WorkArea& mov_;  // first: the positions below are found through it

 public:
  explicit MovRow(dbf::WorkArea& mov) : mov_(mov) {}
  // The field's text, its first `width` characters at most.
  std::string text(int pos, size_t width = std::string::npos) {
    if (pos == 0) return {};
    const Value v = mov_.get(pos - 1);
    return v.isText() ? std::string(v.asText().substr(0, width)) : std::string();
  }
  Value value(int pos, std::string_view name) { return pos == 0 ? mov_.value(name) : mov_.get(pos - 1); }

  using F = common::MovField;
  const int riga = mov_.fieldPos(F::kLetter), descr = mov_.fieldPos(F::kDescr), sconto = mov_.fieldPos(F::kSub),
            data = mov_.fieldPos(F::kDate), caus = mov_.fieldPos(F::kType), ndoc = mov_.fieldPos(F::kNumber),
            aliquo = mov_.fieldPos(F::kVatCode), cdoc = mov_.fieldPos(F::kClass), codice = mov_.fieldPos(F::kCode),
            dare = mov_.fieldPos(F::kDebit), avere = mov_.fieldPos(F::kCredit), iva = mov_.fieldPos(F::kVat),
            ddocum = mov_.fieldPos(F::kRefDate);
};

// The date (DDOCUM) of the first head row ("A") of each document met in the
// order by date, type, number and row letter: a document's head row comes
// before its VAT rows, so no seek is needed for it.
class HeadDates {
 public:
  void see(MovRow& row, const std::string& letter, const Date& date) {
    if (letter.empty() || common::rowLetterOf(letter[0]) != common::RowLetter::Head) return;
    const std::string document = date.dtos() + row.text(row.caus) + row.text(row.ndoc);
    if (document == document_) return;
    document_ = document;
    date_ = row.value(row.ddocum, common::MovField::kRefDate).asDate();
  }
  Date of(const DftRow& r) const { return r.date.dtos() + r.type + r.number == document_ ? date_ : Date(); }

 private:
  std::string document_;
  Date date_;
};

DftRow vatRow(MovRow& row, const Date& date) {
  DftRow r;
  r.party = row.text(row.descr, 7);
  r.party.resize(7, ' ');
  r.sconto = row.text(row.sconto);
  r.sconto.resize(6, ' ');
  r.date = date;
  r.type = row.text(row.caus);
  r.number = row.text(row.ndoc);
  r.code = row.text(row.aliquo);
  const std::string cls = row.text(row.cdoc);
  r.cls = cls.empty() ? ' ' : cls[0];
  r.account = row.text(row.codice);
  r.taxable = Cents::of(row.value(row.dare, common::MovField::kDebit).asNumber()) + Cents::of(row.value(row.avere, common::MovField::kCredit).asNumber());
  r.tax = Cents::of(row.value(row.iva, common::MovField::kVat).asNumber());
  return r;
}

// A VAT row into the totals: the first of its key with its document's
// date, the others added to it.
void add(std::map<std::string, DftRow>& totals, DftRow&& r, const HeadDates& heads) {
  std::string key = sortKey(r);
  auto it = totals.lower_bound(key);
  if (it != totals.end() && it->first == key) {
    it->second.taxable += r.taxable;
    it->second.tax += r.tax;
    return;
  }
  r.documentDate = heads.of(r);
  totals.emplace_hint(it, std::move(key), std::move(r));
}

std::optional<DfParty> partyAt(Runtime& rt, dbf::WorkArea& ana) {
  DfParty p;
  p.kind = ana.text("TIPO");
  p.code = ana.text("CODICE");
  p.vatNumber = trimmed(ana.text("PARIVA"));
  p.fiscalCode = trimmed(ana.text("CODFIS"));
  p.nation = trimmed(ana.text("NAZION"));
  if (p.nation.empty()) p.nation = "IT";
  p.name = ana.text("RAGSOC");
  p.nameMore = ana.text("ULTRAG");
  p.person = ana.text("PERSON");
  p.excluded = ana.text("COMIVA");
  p.sconto = ana.text("SCONTO");
  p.regime = ana.text("ALIQUO").substr(0, 4);
  p.address.street = ana.text("INDIRI");
  p.address.cap = ana.text("CAP");
  const std::string town = ana.text("CODCOM");
  if (dbf::WorkArea* com = areaOf(rt, "com")) {
    com->setOrder(1);
    if (com->seek(Value::text(town), false, false) && com->found()) {
      p.address.town = com->text("COMUNE");
      p.address.province = com->text("PROVINCIA");
      p.countryCode = trimmed(com->text("CODNAZ"));
    }
  }
  if (p.nation != "IT") {
    p.address.town = ana.text("LOCALITA");
    p.address.country = p.countryCode.empty() ? p.nation : p.countryCode;
    if (p.countryCode.empty()) p.countryCode = p.nation;
  }
  return p;
}

}  // namespace

std::vector<DftRow> DfJournal::rows(int year, int firstMonth, int lastMonth, const std::set<std::string>& documents) {
  dbf::WorkArea* mov = areaOf(rt_, "mov");
  if (!mov) return {};
  std::map<std::string, DftRow> totals;
  MovRow row(*mov);
  HeadDates heads;
  mov->setOrder(1);
  const std::string last = std::to_string(year) + LiqKeys::twoDigits(lastMonth) + "32";
  for ((void)mov->seek(Value::text(std::to_string(year) + LiqKeys::twoDigits(firstMonth)), true, false); !mov->eof();
       mov->skip(1)) {
    const Date date = row.value(row.data, common::MovField::kDate).asDate();
    if (!(date.dtos() < last)) break;
    const std::string letter = row.text(row.riga);
    heads.see(row, letter, date);
    if (!common::isVatRow(common::rowLetterOf(letter.empty() ? ' ' : letter[0]))) continue;
    DftRow r = vatRow(row, date);
    if (!documents.empty() && !documents.count(r.type + r.number)) continue;
    add(totals, std::move(r), heads);
  }
  std::vector<DftRow> out;
  out.reserve(totals.size());
  for (auto& [k, r] : totals) out.push_back(std::move(r));
  return out;
}

int DfJournal::lastProgressive(const std::string& prefix) {
  dbf::WorkArea* liq = areaOf(rt_, "liq");
  if (!liq) return 0;
  const std::optional<LiqRecord> last = LiqKeys::last(*liq, prefix);
  if (!last || last->key.size() < 5) return 0;
  const char c = last->key[4];
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}

DfSources DfJournal::sources(int year, char period, bool supplementary, const AskOverwrite& ask) {
  DfSources s;
  Runtime* rt = &rt_;
  s.party = [rt](const std::string& key) -> std::optional<DfParty> {
    dbf::WorkArea* ana = areaOf(*rt, "ana");
    if (!ana) return std::nullopt;
    ana->setOrder(1);
    if (!ana->seek(Value::text(key), false, false) || !ana->found()) return std::nullopt;
    return partyAt(*rt, *ana);
  };
  s.representative = [rt](const std::string& code) -> std::optional<DfParty> {
    dbf::WorkArea* ana = areaOf(*rt, "ana");
    if (!ana) return std::nullopt;
    ana->setOrder(5);
    std::optional<DfParty> p;
    if (ana->seek(Value::text(code + "999999"), false, false) && ana->found()) {
      const std::string kind = ana->text("TIPO");
      if (kind == "D" || kind == "R") p = partyAt(*rt, *ana);
    }
    ana->setOrder(1);
    return p;
  };
  s.leftOut = [rt](const std::string& code) {
    return common::codeRecordChar(*rt, "I" + code.substr(0, 3), "FILLER", 7) == 'B';
  };
  s.nature = [rt](const std::string& regime, const std::string& code) -> std::optional<std::string> {
    const std::optional<Value> n = callIfRegistered(*rt, fatturapa::names::kFelNatura, {Value::text(regime), Value::text(code)});
    if (!n || !n->isText()) return std::nullopt;
    const std::string t = trimmed(n->textCopy());
    if (t.empty() || t.rfind("ERRORE", 0) == 0) return std::nullopt;
    return t;
  };
  const std::string declarant = vat::ivpFront(rt_).fiscalId;
  s.firstProgressive = [this, year, period, supplementary, ask, declarant](char side) {
    const std::string prefix = LiqKeys::twoDigits(year % 100) + period + side;
    const int last = lastProgressive(prefix);
    if (last == 0) return 1;
    if (supplementary) return last + 1;
    const int answer = ask("Esiste gi\xE0 il file\nIT" + declarant + "_DF_" + prefix + DatiFattura::hexDigit(last) +
                           "\nrelativo allo stesso periodo.\n\nSi desidera sovrascrivere?");
    return answer == 1 ? last : answer == 2 ? last + 1 : 0;
  };
  return s;
}

DfCompany DfJournal::company() {
  DfCompany c;
  auto field = [this](const char* key, const char* name) { return common::codeRecordField(rt_, key, name).value_or(""); };
  c.vatNumber = trimmed(field("A002", "DESCR"));
  c.fiscalCode = trimmed(field("A002", "FILLER"));
  c.declarant = vat::ivpFront(rt_).fiscalId;
  c.person = common::codeRecordChar(rt_, "A003", "FILLER", 1) == 'F';
  c.name = field("A000", "DESCR");
  c.nameMore = field("A000", "FILLER");
  const std::string place = field("A001", "FILLER");
  c.address.street = field("A001", "DESCR");
  c.address.cap = place.size() > 6 ? place.substr(6, 5) : "";
  if (dbf::WorkArea* com = areaOf(rt_, "com")) {
    com->setOrder(1);
    if (com->seek(Value::text(place.substr(0, 6)), false, false) && com->found()) {
      c.address.town = com->text("COMUNE");
      c.address.province = com->text("PROVINCIA");
    }
  }
  return c;
}

}  // namespace kob::vatcomm
