// What the invoice-data communication reads from the company's tables.
#include "books/vatcomm/df_journal.h"

#include <map>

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

Date headDate(dbf::WorkArea& mov, const DftRow& r) {
  const uint32_t at = mov.recno();
  const int order = mov.order();
  mov.setOrder(1);
  Date d;
  if (mov.seek(Value::text(r.date.dtos() + r.type + r.number + "A"), false, false) && mov.found()) d = mov.date("DDOCUM");
  mov.setOrder(order);
  (void)mov.goTo(at);
  return d;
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
  mov->setOrder(1);
  const std::string last = std::to_string(year) + LiqKeys::twoDigits(lastMonth) + "32";
  for ((void)mov->seek(Value::text(std::to_string(year) + LiqKeys::twoDigits(firstMonth)), true, false);
       !mov->eof() && mov->date("DATA").dtos() < last; mov->skip(1)) {
    const common::RowLetter letter = common::rowLetterAt(*mov);
    if (!common::isVatRow(letter)) continue;
    DftRow r;
    r.party = mov->text("DESCR").substr(0, 7);
    r.party.resize(7, ' ');
    r.sconto = mov->text("SCONTO");
    r.sconto.resize(6, ' ');
    r.date = mov->date("DATA");
    r.type = mov->text("CAUS");
    r.number = mov->text("NDOC");
    if (!documents.empty() && !documents.count(r.type + r.number)) continue;
    r.code = mov->text("ALIQUO");
    const std::string cls = mov->text("CDOC");
    r.cls = cls.empty() ? ' ' : cls[0];
    r.account = mov->text("CODICE");
    r.taxable = Cents::of(mov->number("DARE")) + Cents::of(mov->number("AVERE"));
    r.tax = Cents::of(mov->number("IVA"));
    auto [it, added] = totals.try_emplace(sortKey(r), r);
    if (added) {
      it->second.documentDate = headDate(*mov, r);
    } else {
      it->second.taxable += r.taxable;
      it->second.tax += r.tax;
    }
  }
  std::vector<DftRow> out;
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
