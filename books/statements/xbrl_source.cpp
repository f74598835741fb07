// The XBRL instance's data read from the open tables.
#include "books/statements/xbrl_source.h"

#include "books/common/code_record.h"
#include "books/statements/field_text.h"
#include "books/statements/key_order.h"
#include "books/statements/record_cells.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::statements {
namespace {

// The named field of the settings record `key`, or an empty string when it cannot be read, so each
// setting parsed below falls back to blanks.
std::string settingField(Runtime& rt, const char* key, const char* name) {
  return common::codeRecordField(rt, key, name).value_or("");
}

// Up to `count` characters starting at `from`; empty when the text is no longer than `from`, e.g.
// "12345" with from 3 and count 5 gives "45".
std::string settingPart(const std::string& s, size_t from, size_t count) {
  return s.size() > from ? s.substr(from, count) : "";
}

// The municipality's name and province by code; blanks when unknown.
std::pair<std::string, std::string> municipality(Runtime& rt, const std::string& code) {
  data::TableVisit com(rt, "com");
  // A closed `com` or a blank code gives two empty strings, just as an unknown code does.
  if (!com || trimmed(code).empty()) return {};
  com->setOrder(1);
  if (!com->seek(Value::text(code), false, false) || !com->found()) return {};
  return {trimmed(com->text("COMUNE")), trimmed(com->text("PROVINCIA"))};
}

}  // namespace

XbrlCompany companyFacts(Runtime& rt) {
  XbrlCompany c;
  c.name = trimmed(settingField(rt, "A000", "DESCR")) + " " + trimmed(settingField(rt, "A000", "FILLER"));
  // The first six characters of A001's FILLER are the municipality code; when it is unknown the
  // seat ends in " ()".
  const auto [town, province] = municipality(rt, settingPart(settingField(rt, "A001", "FILLER"), 0, 6));
  c.seat = trimmed(settingField(rt, "A001", "DESCR")) + " " + town + " (" + province + ")";
  c.province = province;
  c.fiscalCode = settingPart(settingField(rt, "A002", "DESCR"), 0, 11);
  // A003's DESCR is read by position: 0 to 9 the capital, 10 the paid mark, 11 to 17 the REA, so "
  // 100000S1234567" gives "100000", "S" and "1234567"; only "S" counts as paid.
  const std::string a003 = settingField(rt, "A003", "DESCR");
  c.capital = trimmed(settingPart(a003, 0, 10));
  c.paidMark = settingPart(a003, 10, 1);
  c.capitalPaid = c.paidMark == "S";
  c.rea = trimmed(settingPart(a003, 11, 7));
  c.legalForm = settingPart(settingField(rt, "A003", "FILLER"), 0, 2);
  return c;
}

std::string companyVariant(Runtime& rt) { return xbrlVariant(common::codeRecordChar(rt, "A101", "DESCR", 5)); }

namespace {

// The items read from the records' bytes and put in key order, where that
// is what the walk of the key meets (key_order.h) and the fields have their
// usual types; false when they are read by the walk.
bool rcxItemsByRecords(dbf::WorkArea& rcx, std::vector<XbrlFact>& out) {
  const dbf::DbfLayout& layout = rcx.table().layout();
  // Positions are made zero-based, and a negative one means the field is absent, which abandons
  // the raw read.
  const int type = rcx.fieldPos("TIPO") - 1, tag = rcx.fieldPos("TAG_XBRL") - 1, current = rcx.fieldPos("VALAC") - 1,
            previous = rcx.fieldPos("VALAP1") - 1;
  if (type < 0 || tag < 0 || current < 0 || previous < 0 || !KeyOrder::follows(rcx)) return false;
  auto typeOf = [&](int f) { return layout.fields()[static_cast<size_t>(f)].type; };
  if (typeOf(type) != 'C' || typeOf(tag) != 'C' || typeOf(current) != 'N' || typeOf(previous) != 'N') return false;
  KeyOrder order(rcx);
  std::vector<XbrlFact> read;
  read.reserve(rcx.table().recCount());
  std::string image;
  // `image` is a scratch buffer for both centsOf calls; record numbers are ignored here because
  // order.ordered() gives the arrangement afterwards.
  const bool ok = order.visit([&](uint32_t, std::string_view record) {
    const std::string_view kind = trimmedView(cellOf(layout, record, type));
    read.push_back({trimmed(cellOf(layout, record, tag)), kind.empty() ? 'i' : kind[0],
                    centsOf(layout, record, current, image), centsOf(layout, record, previous, image)});
    return true;
  });
  // `out` is only assigned on success, so a failed read leaves it empty for the fallback walk.
  if (!ok) return false;
  const std::vector<uint32_t> at = order.ordered();
  out = KeyOrder::arranged(std::move(read), at);
  return true;
}

}  // namespace

std::vector<XbrlFact> rcxItems(Runtime& rt) {
  std::vector<XbrlFact> out;
  data::TableVisit rcx(rt, "rcx");
  if (!rcx) return out;
  rcx->setOrder(1);
  if (rcxItemsByRecords(*rcx, out)) return out;
  FieldText type(*rcx, "TIPO"), tag(*rcx, "TAG_XBRL");
  // The fallback walk in order 1 is used when the raw read cannot serve, and a blank TIPO becomes
  // 'i'.
  for (rcx->goTop(); !rcx->eof(); rcx->skip(1)) {
    const std::string_view kind = trimmedView(type());
    out.push_back({trimmed(tag()), kind.empty() ? 'i' : kind[0], rcx->cents("VALAC"), rcx->cents("VALAP1")});
  }
  return out;
}

common::Outcome writeRcx(Runtime& rt, const std::vector<XbrlFact>& items) {
  dbf::WorkArea* rcx = data::openArea(rt, "rcx");
  if (!rcx) return common::Outcome::refused("Archivio di lavoro XBRL (rcx) non aperto");
  // The old records are removed before the document is written, so they are gone even if the write
  // is refused.
  rcx->zap();
  data::Document doc;
  const std::string tag = "TAG_XBRL", type = "TIPO", sign = "SEGNO", current = "VALAC", previous = "VALAP1";
  for (const XbrlFact& f : items) {
    data::FieldValues values;
    values.reserve(5);
    values.emplace_back(tag, Value::text(f.tag));
    values.emplace_back(type, Value::text(std::string_view(&f.periodType, 1)));
    // SEGNO is always 1, the amounts go in 15 wide with 2 decimals, and the period type goes in as
    // one character.
    values.emplace_back(sign, Value::number(1, 2, 0));
    values.emplace_back(current, Value::number(f.current.amount(), 15, 2));
    values.emplace_back(previous, Value::number(f.previous.amount(), 15, 2));
    doc.append("rcx", std::move(values));
  }
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

std::vector<XbrlModelRow> modelRows(dbf::WorkArea& m) {
  std::vector<XbrlModelRow> out;
  // Reads from the top in whatever order `m` already has, and SEGNO is truncated to int.
  for (m.goTop(); !m.eof(); m.skip(1)) {
    const std::string type = trimmed(m.text("TIPO"));
    out.push_back({m.text("CEE"), m.text("XBR"), m.text("TAG_XBRL"), type.empty() ? 'i' : type[0],
                   static_cast<int>(m.number("SEGNO"))});
  }
  return out;
}

std::vector<XbrlNote> nixNotes(Runtime& rt) {
  std::vector<XbrlNote> out;
  data::TableVisit nix(rt, "nix");
  if (!nix) return out;
  nix->setOrder(1);
  for (nix->goTop(); !nix->eof(); nix->skip(1)) {
    const std::string tag = trimmed(nix->text("TAG_XBRL")), comment = nix->text("COMMENTO");
    // Text items match the padded value "C " and are kept only with a non-blank comment, stored
    // untrimmed; any other item needs an element name and a nonzero VALORE.
    if (nix->text("TIPO") == "C ") {
      if (!trimmed(comment).empty()) out.push_back({tag, comment, false, Cents()});
    } else if (!tag.empty() && nix->cents("VALORE").count() != 0) {
      out.push_back({tag, "", true, nix->cents("VALORE")});
    }
  }
  return out;
}

std::string mergeAmount(Cents amount) {
  std::string digits = wholeEuros(amount);
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A dot goes before each digit that has a multiple of three digits to its right: "-1234567"
    // gives "-1.234.567", and "123" stays "123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
    out.push_back(digits[i]);
  }
  return (negative ? "-" : "") + out;
}

std::string mergeText(const XbrlDocument& doc, const std::vector<MergeAccount>& accounts) {
  const XbrlCompany& c = doc.company;
  const int year = doc.last.year();
  std::vector<std::string> names = {"EsercizioCorrente", "EsercizioPrecedente", "DatiAnagraficiDenominazione",
                                    "DatiAnagraficiSede", "DatiAnagraficiCapitaleSociale",
                                    "DatiAnagraficiCapitaleSocialeInteramenteVersato", "DatiAnagraficiCodiceCciaa",
                                    "DatiAnagraficiCodiceFiscale", "DatiAnagraficiNumeroRea",
                                    "DatiAnagraficiFormaGiuridica", "DatiAnagraficiAppartenenzaGruppo"};
  const std::optional<std::string> capital = capitalNumber(c.capital);
  // The province also fills the CCIAA code and group membership is always "N"; a capital that
  // capitalNumber rejects counts as zero.
  std::vector<std::string> values = {std::to_string(year), std::to_string(year - 1), c.name, c.seat,
                                     mergeAmount(Cents::whole(std::atoll(capital.value_or("0").c_str()) * 100)),
                                     c.paidMark, c.province, c.fiscalCode, c.rea, c.legalForm, "N"};
  for (const XbrlFact& f : doc.facts) {
    if (f.current.count() == 0 && f.previous.count() == 0) continue;
    // Facts nil in both years are skipped; each other fact adds two columns named from its element
    // name without the first eight characters, plus "_ec" and "_ep".
    const std::string tag = f.tag.size() > 8 ? f.tag.substr(8) : "";
    names.push_back(tag + "_ec");
    names.push_back(tag + "_ep");
    values.push_back(mergeAmount(f.current));
    values.push_back(mergeAmount(f.previous));
  }
  for (const MergeAccount& a : accounts) {
    names.push_back(a.name);
    values.push_back(mergeAmount(a.total));
  }
  auto line = [](const std::vector<std::string>& cells) {
    std::string l;
    for (size_t i = 0; i < cells.size(); ++i) l += (i ? "\t" : "") + cells[i];
    return l + "\r\n";
  };
  return line(names) + line(values);
}

}  // namespace kob::statements
