// Records "B" and "E" of a company of the multi-purpose communication.
#include <algorithm>
#include <string_view>

#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/identity_checks.h"
#include "books/taxfiles/layouts.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/short_texts.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"

namespace kob::taxfiles {
namespace {

// The quadri in the order of the marks of record "B": character q of the quadri string is "1" when
// some document has kQuadri[q].
constexpr const char* kQuadri[] = {"FE", "FR", "NE", "NR", "DF", "FN", "TU", "SE"};

// When A100's FILLER begins with "S" the subject is a person, filled from A053 to A057 with the
// sex read from the fiscal code, and `problem` takes that record's problem. Otherwise it is a
// fixed text of 45 blanks, "00000000", 42 blanks and A000's DESCR and FILLER joined by a blank,
// padded or cut to 60, and `problem` is left as it was.
std::string subject(Runtime& rt, std::string& problem) {
  if (firstChars(settingField(rt, "A100", "FILLER"), 1) == "S") {
    const std::string code = firstChars(settingField(rt, "A055", "DESCR"), 16);
    const Municipality born = municipality(rt, settingField(rt, "A056", "DESCR"));
    FixedRecord p(layouts::kMultiPurposePerson);
    p.set("COGNOME", firstChars(settingField(rt, "A053", "DESCR"), 24));
    p.set("NOME", firstChars(settingField(rt, "A053", "FILLER"), 20)).set("SESSO", fromFiscalCode(rt, code).sex);
    p.set("DNASC", fdata(Value::text(trimmed(settingField(rt, "A057", "DESCR")))));
    p.set("LNASC", born.town).set("PNASC", born.province);
    problem = p.problem();
    return p.text();
  }
  const std::string name = trimmed(settingField(rt, "A000", "DESCR")) + " " + trimmed(settingField(rt, "A000", "FILLER"));
  return std::string(45, ' ') + "00000000" + std::string(42, ' ') + padRight(name, 60).substr(0, 60);
}

}  // namespace

std::string mpRecordB(Runtime& rt, const std::string& quadri, const std::string& kindOfSending, Date today,
                      std::string& problem) {
  // The company is checked first and then the sender; the first non-empty reason is returned in
  // `problem` with an empty record, and nothing more is built.
  for (const std::string& why : {companyProblem(rt, true), senderProblem(rt)})
    if (!why.empty()) {
      problem = why;
      return {};
    }
  FixedRecord b(layouts::kMultiPurposeB);
  b.set("TESTA", recordPosiz('B', 1, taxpayerId(rt), producerCode(rt))).set("INVIO", kindOfSending);
  b.set("QUADRI", quadri).set("PIVA", firstChars(settingField(rt, "A002", "DESCR"), 11));
  // The activity is characters 19 to 24 of A003's DESCR; padding to 24 first keeps substr(18, 6)
  // within a short text.
  b.set("ATTIVITA", trimmed(padRight(settingField(rt, "A003", "DESCR"), 24).substr(18, 6)));
  std::string part;
  b.set("SOGGETTO", subject(rt, part));
  b.set("ANNO", trimmed(rt.service<Variables>().text("CODAN")));
  // With no sender read, an empty Sender gives an empty intermediary fiscal code.
  b.set("CFINTER", trimmed(readSender(rt).value_or(Sender{}).fiscalCode)).set("DATA", dtosi(Value::date(today)));
  // A problem of the person record goes before the B record's own.
  problem = part.empty() ? b.problem() : part;
  return b.framed();
}

std::string mpRecordE(const std::vector<MpPlaced>& placed, const std::string& taxpayer, const std::string& producer) {
  const MpCounts n = mpCounts(placed);
  std::string e = recordPosiz('E', 1, taxpayer, producer);
  // A count of zero writes no field, and a field campoNonPosiz cannot make adds nothing.
  const auto put = [&](const char* code, int column, long count) {
    if (count > 0) e += campoNonPosiz(code, column, "NP", Value::number(static_cast<double>(count))).value_or("");
  };
  put("TA004", 1, n.fe);
  put("TA004", 2, n.feSummary);
  put("TA005", 1, n.fr);
  put("TA005", 2, n.frSummary);
  put("TA006", 1, n.ne);
  put("TA007", 1, n.nr);
  // The data part is padded with blanks, or cut, to kDataWidth before framing.
  e.resize(kDataWidth, ' ');
  return frameRecord(e);
}

MpCounts mpCounts(const std::vector<MpPlaced>& placed) {
  MpCounts n;
  for (const MpPlaced& p : placed) {
    // Compared as views: a literal's length is known, no call measures it.
    const std::string_view quadro = p.quadro;
    // COMIVA "1" moves an FE or FR document to its summary count. NE and NR count it like any
    // other, and the other quadri are not counted.
    const bool summary = isText(p.doc.comiva, "1");
    if (isText(quadro, "FE")) ++(summary ? n.feSummary : n.fe);
    else if (isText(quadro, "FR")) ++(summary ? n.frSummary : n.fr);
    else if (isText(quadro, "NE")) ++n.ne;
    else if (isText(quadro, "NR")) ++n.nr;
  }
  return n;
}

MpCompanyRecords mpCompanyRecords(Runtime& rt, std::vector<MpPlaced>& placed, const std::string& kindOfSending,
                                  Date today, std::string& problem) {
  MpCompanyRecords out;
  // One pass over the documents marks the quadri present.
  std::string quadri(std::size(kQuadri), '0');
  // A quadro missing from kQuadri leaves every mark as it was.
  for (const MpPlaced& p : placed)
    for (size_t q = 0; q < std::size(kQuadri); ++q)
      if (p.quadro == std::string_view(kQuadri[q])) {
        quadri[q] = '1';
        break;
      }
  const std::string taxpayer = taxpayerId(rt), producer = producerCode(rt);
  out.quadri = quadri;
  out.records = mpRecordB(rt, quadri, kindOfSending, today, problem);
  // The D records follow B in the same string; appendDRecords may reorder `placed`, which
  // mpRecordE then counts.
  out.dCount = appendDRecords(out.records, placed, taxpayer, producer);
  out.records += mpRecordE(placed, taxpayer, producer);
  return out;
}

std::string mpRecordZ(size_t companies, size_t dCount) {
  FixedRecord z(layouts::kMultiPurposeZ);
  // Each company writes one B and one E, so both counts are `companies`.
  z.set("RECB", std::to_string(companies)).set("RECD", std::to_string(dCount)).set("RECE", std::to_string(companies));
  return z.framed();
}

}  // namespace kob::taxfiles
