// The annual VAT communication: the ready records of the companies.
#include "books/taxfiles/annual_vat.h"

#include <functional>

#include "books/common/code_record.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/identity_checks.h"
#include "books/taxfiles/layouts.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// The eighteen amount fields of `iva`, in the order their formatted values are joined into
// IMPORTI. Changing this order changes the record. When every value formats to its 11 characters,
// the joined text is 18 × 11 = 198 characters long.
constexpr const char* kAmounts[] = {"CD0101", "CD0102", "CD0103", "CD0104", "CD0105", "CD0201",
                                    "CD0202", "CD0203", "CD0204", "CD0205", "CD0301", "CD0302",
                                    "CD0303", "CD0304", "CD0401", "CD0501", "CD0601", "CD0602"};

// Why the open `iva` record cannot be sent: the taxpayer's name, VAT
// number, fiscal code and activity code, and every other identity it holds.
std::string identityProblem(const std::function<std::string(const char*)>& text) {
  // This suffix is added to every message returned here, so a problem listed later still says
  // which communication it came from.
  constexpr const char* kWhere = " (comunicazione IVA annuale)";
  // A name is needed in one of two forms. A blank RAGSOC is accepted when COGNOME is set, and a
  // blank COGNOME is accepted when RAGSOC is set.
  if (text("RAGSOC").empty() && text("COGNOME").empty()) return std::string("Ragione sociale mancante") + kWhere;
  const std::string activity = text("CODATT");
  // The activity code must be exactly six digits. For example, "12345" (five characters) and
  // "12a456" (a letter) are both refused. The message quotes the value, or says it is missing when
  // it is blank.
  if (activity.size() != 6 || activity.find_first_not_of("0123456789") != std::string::npos)
    return std::string("Codice attivit\xE0 ") + (activity.empty() ? "mancante" : "non valido: \"" + activity + "\"") + kWhere;
  // All five checks run before any result is looked at. Only the first non-empty message, in this
  // order, is reported. The taxpayer's own VAT number is the only check called with true.
  const std::string checks[] = {vatNumberProblem("Partita IVA", text("PIVA"), true),
                                fiscalCodeProblem("Codice fiscale", text("CFISC"), false),
                                fiscalCodeProblem("Codice fiscale del dichiarante", text("CF_DICH"), false),
                                vatNumberProblem("Partita IVA del dichiarante", text("PIVADICH"), false),
                                fiscalCodeProblem("Codice fiscale dell'intermediario", text("CFINTER"), false)};
  for (const std::string& why : checks)
    if (!why.empty()) return why + kWhere;
  return {};
}

}  // namespace

// Reads the current record of the open `iva`. If the identity check fails, it returns "" and fills
// `problem`. Otherwise it returns the framed record and sets `problem` to whatever the layout
// reports, which may be empty. Callers must test `problem`, not the returned text.
std::string annualVatRecordB(Runtime& rt, std::string& problem) {
  data::TableVisit iva(rt, "iva");
  // Every text read goes through this lambda and is trimmed, so a field of blanks tests empty.
  const auto text = [&](const char* name) { return trimmed(iva->text(name)); };
  if (std::string why = identityProblem(text); !why.empty()) {
    problem = why;
    return {};
  }
  FixedRecord b(layouts::kAnnualVatB);
  const std::string fiscal = text("CFISC");
  // CONTRIB takes the fiscal code, and falls back to the VAT number only when the fiscal code is
  // blank.
  b.set("CONTRIB", fiscal.empty() ? text("PIVA") : fiscal).set("PRODUTTORE", producerCode(rt));
  for (const char* name : {"RAGSOC", "COGNOME", "NOME", "PIVA", "CODATT", "CONTSEP", "GRUPPO", "EVENTI", "CF_DICH",
                           "PIVADICH", "CFINTER"})
    b.set(name, text(name));
  b.set("ANNO", text("ANNO")).set("CARICA", text("CARICA"));
  std::string amounts;
  // An amount that cannot be formatted adds an empty string to IMPORTI.
  for (const char* name : kAmounts) amounts += formatta(iva->value(name), "NN", 11).value_or("");
  b.set("IMPORTI", amounts);
  // Both values are formatted from their trimmed text with "CB". When formatting gives nothing,
  // the field gets "0".
  b.set("IVACONTR", formatta(Value::text(text("IVACONTR")), "CB").value_or("0"));
  b.set("IVASTU", formatta(Value::text(text("IVASTU")), "CB").value_or("0"));
  b.set("DATATRA", dtosi(iva->value("DATATRA")));
  // The layout's own problem (a value that does not fit) goes back to the caller together with the
  // framed text.
  problem = b.problem();
  return b.framed();
}

// Builds the run from three callbacks. `collect` makes one B record per company, `head` makes
// record A and `tail` makes record Z. A company whose B record fails is left out and listed, and
// the other companies are still written.
TaxFileResult writeAnnualVatFile(Runtime& rt, const AnnualVatRequest& request) {
  TaxFileRequest run;
  run.folder = "ivatel";
  run.fileName = request.fileName;
  run.responsible = request.responsible;
  run.tables = "semnet\xA7tabe\xA7studio\xA7iva";
  std::vector<std::string> leftOut;  // the companies not written, with why
  const auto collect = [&](Runtime& r, const common::CompanyFolder& c, std::optional<CompanyPart>& part) {
    // A company whose A102 FILLER character 2 is 'N' is skipped without a note.
    if (common::codeRecordChar(r, "A102", "FILLER", 2) == 'N') return common::Outcome::done();
    data::TableVisit iva(r, "iva");
    // The first record in natural order is taken as the company's communication. Any later records
    // are not read.
    iva->setOrder(0);
    iva->goTop();
    // An empty table, or a status other than "P", skips the company without a note.
    if (iva->eof() || trimmed(iva->text("PRONTA")) != "P") return common::Outcome::done();
    CompanyPart p;
    std::string problem;
    p.records.push_back(annualVatRecordB(r, problem));
    // Only this company is excluded. Its reason goes into leftOut, and done() lets the walk go on
    // to the next company.
    if (!problem.empty()) {
      leftOut.push_back("Azienda " + c.folder + " esclusa: " + problem + "\xA7");
      return common::Outcome::done();
    }
    // Only a final run queues "T" in the part's statuses. A non-final run queues nothing, so the
    // record stays "P".
    if (request.final) p.statuses.replace("iva", iva->recno(), {{"PRONTA", Value::text("T")}});
    part = std::move(p);
    return common::Outcome::done();
  };
  // When the sender has a problem, record A is empty and carries that reason.
  const auto head = [&](const std::vector<CompanyPart>&) {
    if (std::string why = senderProblem(rt); !why.empty()) return EdgeRecord::of("", why);
    std::string problem;
    std::string a = communicationA("IVC10", *readSender(rt), problem);
    return EdgeRecord::of(std::move(a), std::move(problem));
  };
  // Z counts the parts written, one B each. For example, three companies give RECB "3".
  const auto tail = [](const std::vector<CompanyPart>& parts) {
    FixedRecord z(layouts::kAnnualVatZ);
    z.set("RECB", std::to_string(parts.size()));
    return EdgeRecord::of(z.framed(), z.problem());
  };
  TaxFileResult out = TaxFileRun::run(rt, run, collect, head, tail);
  // A failed run, or a run that left nothing out, is returned unchanged.
  if (!out.ok() || leftOut.empty()) return out;
  // No path means no file was written. The result becomes a refusal that lists every excluded
  // company with its reason.
  if (out.path.empty()) {
    std::string why = "Nessun file scritto:\xA7";
    for (const std::string& l : leftOut) why += l;
    static_cast<common::Outcome&>(out) = common::Outcome::refused(why);
    return out;
  }
  // When a file was written, the exclusions are added to the result's notes after any notes
  // already there.
  out.notes.insert(out.notes.end(), leftOut.begin(), leftOut.end());
  return out;
}

}  // namespace kob::taxfiles
