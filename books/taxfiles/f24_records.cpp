// The records of the F24 file, each filled through its layout.
#include <algorithm>

#include "books/common/code_record.h"
#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/f24_file.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/identity_checks.h"
#include "books/taxfiles/layouts.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// Holds how one section is written into the V record: the layout of one line, the width of that
// line, and the filler for an unused slot. Each filler in shapes() has exactly that width (E:
// 8+4+3+41 = 56).
struct SectionShape {
  char section;
  Layout line;
  size_t width;
  std::string_view empty;
  const char* name;  // as the refusal names it
};

// Built once on first call, in the order E, I, J, K, L; f24RecordV fills the RIGHE and TOTALI
// fields in this order.
const std::vector<SectionShape>& shapes() {
  static const std::string e = std::string(8, ' ') + "0000" + std::string(3, ' ') + std::string(41, '0');
  static const std::string i = "0000" + std::string(21, ' ') + std::string(42, '0');
  static const std::string j = "00" + std::string(8, ' ') + std::string(34, '0');
  static const std::string k = std::string(4, ' ') + std::string(22, '0') + std::string(8, ' ') + std::string(34, '0');
  static const std::string l = std::string(21, '0') + " " + std::string(30, '0');
  static const std::vector<SectionShape> all = {
      {'E', layouts::kF24LineE, 56, e, "erario"}, {'I', layouts::kF24LineI, 67, i, "INPS"},
      {'J', layouts::kF24LineJ, 44, j, "regione"}, {'K', layouts::kF24LineK, 68, k, "ICI"},
      {'L', layouts::kF24LineL, 52, l, "INAIL"}};
  return all;
}

// Only the digits of the cent count, without a sign: a count of -1250 gives "1250". In the totals
// record the sign goes in SEGNO.
std::string cents(Cents c) { return std::to_string(c.count() < 0 ? -c.count() : c.count()); }
std::string head(std::string_view s, size_t n) { return firstChars(s, n); }
std::string field(Runtime& rt, std::string_view key, std::string_view name) { return settingField(rt, key, name); }

// TRIBUTO keeps 2 characters for section L and 4 for the others. The default branch covers L and
// any other section letter. For E, an empty act code becomes eleven zeros.
std::string lineText(const F24Line& l, const SectionShape& shape) {
  FixedRecord r(shape.line);
  r.set("TRIBUTO", head(l.tributo, shape.section == 'L' ? 2 : 4)).set("DEBITO", cents(l.debit)).set("CREDITO", cents(l.credit));
  switch (shape.section) {
    case 'E': {
      const std::string act = head(l.matrinps, 11);
      r.set("RATEAZ", trimmed(l.rateaz)).set("ANNO", trimmed(l.anno)).set("SEDE", head(l.sede, 3));
      r.set("MATRINPS", act.empty() ? std::string(11, '0') : act);
      break;
    }
    case 'I':
      r.set("SEDE", head(l.sede, 4)).set("MATRINPS", trimmed(l.matrinps)).set("PERINI", trimmed(l.perini));
      r.set("PERFIN", trimmed(l.perfin));
      break;
    case 'J':
      r.set("SEDE", head(l.sede, 2)).set("RATEAZ", trimmed(l.rateaz)).set("ANNO", trimmed(l.anno));
      break;
    case 'K':
      r.set("SEDE", head(l.sede, 4)).set("RATEAZ", trimmed(l.rateaz)).set("ANNO", trimmed(l.anno));
      break;
    default:
      r.set("SEDE", trimmed(l.sede)).set("MATRINPS", head(l.matrinps, 8)).set("PERINI", trimmed(l.perini));
      r.set("PERFIN", head(l.perfin, 1));
      break;
  }
  return r.text();
}

// Debit, credit and balance are all unsigned digits, and SEGNO tells the direction. For example, a
// debit of 100,00 and a credit of 150,00 give SALDO "5000", with segnoSezione choosing the sign.
std::string totalsText(Cents debit, Cents credit) {
  FixedRecord t(layouts::kF24Totals);
  t.set("DEBITO", cents(debit)).set("CREDITO", cents(credit));
  t.set("SEGNO", std::string(1, segnoSezione(debit, credit))).set("SALDO", cents(debit - credit));
  return t.text();
}

// The record text is returned even when the layout reports a problem; the caller decides through
// `problem`.
std::string representative(Runtime& rt, std::string& problem) {
  const std::string code = head(field(rt, "A055", "DESCR"), 16);
  // A054 and A056 hold the municipality code in DESCR 1-6 and the postcode
  // in 7-11; the postcode typed on the card wins over the municipality's.
  const std::string bornAt = field(rt, "A056", "DESCR"), livesAt = field(rt, "A054", "DESCR");
  const Municipality born = municipality(rt, head(bornAt, 6));
  Municipality lives = municipality(rt, head(livesAt, 6));
  // Padding to 11 before substr(6) keeps the call safe on short texts and takes positions 7-11,
  // the typed postcode.
  if (const std::string typed = head(padRight(livesAt, 11).substr(6), 5); !typed.empty()) lives.postcode = typed;
  FixedRecord r(layouts::kF24Representative);
  r.set("FLAG1", "1").set("CODFIS", code).set("FLAG2", "1").set("COGNOME", head(field(rt, "A053", "DESCR"), 24));
  r.set("NOME", head(field(rt, "A053", "FILLER"), 20)).set("SESSO", fromFiscalCode(rt, code).sex);
  r.set("DNASC", fdata(Value::text(trimmed(field(rt, "A057", "DESCR")))));
  r.set("LNASC", born.town).set("PNASC", born.province).set("LRESID", lives.town).set("PRESID", lives.province);
  r.set("CAP", trimmed(lives.postcode)).set("INDIRIZZO", trimmed(field(rt, "A054", "FILLER")));
  problem = r.problem();
  return r.text();
}

// Birth date, sex, town and province all come from the fiscal code in A002 FILLER; only the
// surname and name are typed in A000.
std::string person(Runtime& rt, std::string& problem) {
  const CfData d = fromFiscalCode(rt, head(field(rt, "A002", "FILLER"), 16));
  FixedRecord p(layouts::kF24Person);
  p.set("COGNOME", head(field(rt, "A000", "DESCR"), 24)).set("NOME", head(field(rt, "A000", "FILLER"), 20));
  p.set("DNASC", dtosi(d.birth)).set("SESSO", d.sex).set("LNASC", d.town).set("PNASC", d.province);
  problem = p.problem();
  return p.text();
}

}  // namespace

// Line slots per section on the form: 6 for E, 3 for L, 4 for I, J and K.
size_t f24SectionLimit(char section) { return section == 'E' ? 6 : section == 'L' ? 3 : 4; }

// A section with more lines than its limit stops the record with an empty result. Otherwise the
// lines are padded with fillers, so RIGHE always has limit × width characters (E: 6 × 56 = 336).
std::string f24RecordV(const F24Form& form, std::string_view taxpayer, long progressive, std::string& problem) {
  FixedRecord v(layouts::kF24V);
  v.set("CONTRIB", taxpayer).set("PROGR", std::to_string(progressive)).set("SCADENZA", dtosi(Value::date(form.due)));
  Cents all;
  for (const SectionShape& s : shapes()) {
    std::string lines;
    Cents debit, credit;
    size_t n = 0;
    for (const F24Line& l : form.lines) {
      if (l.section != s.section) continue;
      if (++n > f24SectionLimit(s.section)) {
        problem = "Delega " + form.code + ": superato il numero massimo di tributi " + s.name;
        return {};
      }
      lines += lineText(l, s);
      debit += l.debit;
      credit += l.credit;
    }
    // For example, E with 2 lines gets 4 fillers appended.
    for (; n < f24SectionLimit(s.section); ++n) lines += s.empty;
    v.set(std::string("RIGHE") + s.section, lines).set(std::string("TOTALI") + s.section, totalsText(debit, credit));
    all += debit - credit;
  }
  // Only the overall balance is refused when negative; a single section may have more credit than
  // debit.
  if (all.count() < 0) {
    problem = "Delega " + form.code + ": totale crediti maggiore del totale debiti";
    return {};
  }
  v.set("SALDO", cents(all));
  // A layout problem is reported, but the framed record is still returned.
  if (!v.problem().empty()) problem = "Delega " + form.code + ": " + v.problem();
  return v.framed();
}

std::string f24RecordZ(size_t vCount, size_t mCount) {
  FixedRecord z(layouts::kF24Z);
  return z.set("RECV", std::to_string(vCount)).set("RECM", std::to_string(mCount)).framed();
}

// The "studio" table must be open already or openable. The sender check runs before any field is
// read.
std::string f24RecordA(Runtime& rt, std::string_view email, size_t companies, std::string& problem) {
  if (!data::openArea(rt, "studio") && !data::getArea(rt, "studio", false, false)) {
    problem = "Archivio studio non disponibile";
    return {};
  }
  if (std::string why = senderProblem(rt); !why.empty()) {
    problem = why;
    return {};
  }
  data::TableVisit studio(rt, "studio");
  studio->goTop();
  FixedRecord a(layouts::kF24A);
  // At end of file every field reads as "", so an empty "studio" table yields blank fields rather
  // than a failure.
  const auto text = [&](const char* name) { return studio->eof() ? std::string() : trimmed(studio->text(name)); };
  a.set("TIPOFORN", text("PFISICA") == "S" ? "04" : "14");
  for (const char* name : {"CODFIS", "COGNOME", "NOME", "SESSO", "LNASC", "PNASC", "LRESID", "PRESID", "INDIRI",
                           "RAGSOC", "SEDE", "PSEDE", "ISEDE", "CAPSEDE", "DOMFIS", "PDOMFIS", "IDOMFIS"})
    a.set(name, text(name));
  const std::string born = text("DNASC");
  // DNASC is stored as ddmmyyyy. "01021970" is rebuilt as "01/02/1970" and parsed with 1900 as the
  // century pivot. Any other length gives an empty Date.
  const Date d = born.size() == 8 ? Date::parse(born.substr(0, 2) + "/" + born.substr(2, 2) + "/" + born.substr(4), "dd/mm/yyyy", 1900) : Date();
  a.set("DNASC", dtosi(Value::date(d))).set("CAP", text("CAP")).set("CAPDOMFIS", text("CAPDOMFIS"));
  a.set("EMAIL", trimmed(email)).set("DITTE", std::to_string(companies));
  problem = a.problem().empty() ? std::string() : "Dati intermediario, " + a.problem();
  return a.framed();
}

// The three checks run in order and the first non-empty one ends the call. The IBAN is demanded
// only when the total is not zero.
std::string f24RecordM(Runtime& rt, long progressive, Cents total, Date due, std::string& problem) {
  for (const std::string& why : {companyProblem(rt, false), representativeProblem(rt), ibanProblem(rt, total.count() != 0)})
    if (!why.empty()) {
      problem = why;
      return {};
    }
  const std::string id = taxpayerId(rt);
  const std::string kind = head(field(rt, "A100", "FILLER"), 1);
  FixedRecord m(layouts::kF24M);
  m.set("CONTRIB", id).set("PROGR", std::to_string(progressive));
  std::string part;
  // With kind "N", the representative record is filled and PERSONA carries only the name, padded
  // or cut to 55. Otherwise RAPPR gets a fixed filler and PERSONA the person record.
  if (kind == "N") {
    m.set("RAPPR", representative(rt, part));
    const std::string name = trimmed(field(rt, "A000", "DESCR")) + " " + trimmed(field(rt, "A000", "FILLER"));
    m.set("PERSONA", std::string(44, ' ') + "00000000" + std::string(28, ' ') + padRight(name, 55).substr(0, 55));
  } else {
    m.set("RAPPR", "0" + std::string(16, ' ') + "0" + std::string(45, ' ') + "00000000" + std::string(84, ' ') + "00000");
    m.set("PERSONA", person(rt, part));
  }
  if (!part.empty()) problem = part;
  const std::string seat = field(rt, "A001", "FILLER");
  const Municipality town = municipality(rt, padRight(seat, 6).substr(0, 6));
  // A001 FILLER holds the municipality code in positions 1-6 and the postcode in 7-11.
  m.set("COMUNE", town.town).set("PROV", town.province).set("CAP", head(padRight(seat, 11).substr(6), 5));
  m.set("INDIRIZZO", head(field(rt, "A001", "DESCR"), 30));
  if (total.count() != 0) {
    const std::string iban = padRight(field(rt, "A101", "FILLER"), 27);
    FixedRecord bank(layouts::kF24Bank);
    // CIN is the fifth IBAN character, and CONTO the 22 characters after it (ABI, CAB and account
    // number).
    bank.set("TIPO", kind == "S" ? "04" : "14").set("CONTRIB", id).set("CONTO", iban.substr(5, 22)).set("CIN", iban.substr(4, 1));
    m.set("BANCA", bank.text());
  } else {
    m.set("BANCA", std::string(18, ' ') + "0000000000" + std::string(13, ' '));
  }
  // A zero total is written as "0,00".
  m.set("TOTALE", total.count() == 0 ? std::string("0,00") : total.italian());
  // The date is formatted as dd/mm/yyyy and the slashes at positions 2 and 5 are replaced, giving
  // dd-mm-yyyy.
  m.set("SCADENZA", due.format("dd/mm/yyyy").replace(2, 1, "-").replace(5, 1, "-"));
  if (problem.empty()) problem = m.problem();
  // Any problem found, from the checks, the partial record or the layout, gives an empty record.
  return problem.empty() ? m.framed() : std::string();
}

}  // namespace kob::taxfiles
