// The F24 file over the companies: the ready forms, their records, the
// statuses once the file is whole.
#include "books/taxfiles/f24_file.h"

#include <map>

#include "books/common/code_record.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// The order readyF24Forms reads `f24` in.
constexpr int kByCode = 1;

}  // namespace

// Only the first character of SEZIONE is used. A blank SEZIONE gives ' ', which f24SectionIndex
// does not match, so f24Totals leaves that line out.
F24Line f24LineOf(dbf::WorkArea& f) {
  F24Line l;
  const std::string s = f.text("SEZIONE");
  l.section = s.empty() ? ' ' : s[0];
  l.tributo = f.text("TRIBUTO");
  l.rateaz = f.text("RATEAZ");
  l.anno = f.text("ANNO");
  l.sede = f.text("SEDE");
  l.matrinps = f.text("MATRINPS");
  l.perini = f.text("PERINI");
  l.perfin = f.text("PERFIN");
  l.debit = f.cents("DEBITO");
  l.credit = f.cents("CREDITO");
  return l;
}

namespace {

// The forms' totals as written in "M": debits less credits of the headers.
Cents companyTotal(const std::vector<F24Form>& forms) {
  // Sums debit minus credit over every line of every form. For example, lines of 100.00 debit and
  // 30.00 credit give 70.00.
  Cents total;
  for (const F24Form& f : forms)
    for (const F24Line& l : f.lines) total += l.debit - l.credit;
  return total;
}

}  // namespace

std::vector<F24Form> readyF24Forms(Runtime& rt, Date from, Date to) {
  // Forms are keyed by CODICE in a std::map, so they come out ordered by code whatever the table
  // order.
  std::map<std::string, F24Form> forms;
  data::TableVisit f(rt, "f24");
  if (!f) return {};
  f->setOrder(kByCode);
  for (f->goTop(); !f->eof(); f->skip(1)) {
    // Each row is tested on its own: STATUS must be "P" and the due date must fall from `from` to
    // `to`, both ends included. A header and its lines are therefore filtered separately.
    if (trimmed(f->text("STATUS")) != "P") continue;
    const Date due = f->value("SCADENZA").asDate();
    if (due.empty() || due < from || due > to) continue;
    F24Form& form = forms[f->text("CODICE")];
    form.code = f->text("CODICE");
    const bool header = trimmed(f->text("SEZIONE")).empty() && trimmed(f->text("TRIBUTO")).empty();
    // The header row sets the due date and a line row adds a line. Every accepted row's recno is
    // kept so that it can be set to "T".
    if (header) form.due = due;
    else form.lines.push_back(f24LineOf(*f));
    form.recnos.push_back(f->recno());
  }
  std::vector<F24Form> out;
  for (auto& [code, form] : forms)
    if (!form.due.empty()) out.push_back(std::move(form));
  return out;
}

TaxFileResult writeF24File(Runtime& rt, const F24Request& request) {
  TaxFileRequest run;
  run.folder = "f24tel";
  // ".f24" is added only to a name that is not blank; a blank name is passed on empty.
  run.fileName = trimmed(request.fileName).empty() ? std::string() : trimmed(request.fileName) + ".f24";
  run.responsible = request.responsible;
  run.tables = "semnet\xA7tabe\xA7" "com\xA7studio\xA7*f24";
  long progressive = 0;
  std::vector<std::string> emails;
  const auto collect = [&](Runtime& r, const common::CompanyFolder& c, std::optional<CompanyPart>& part) {
    const std::vector<F24Form> forms = readyF24Forms(r, request.from, request.to);
    if (forms.empty()) return common::Outcome::done();
    CompanyPart p;
    std::string problem;
    // The number is tried out here; `progressive` takes it only after the company succeeds.
    const long number = progressive + 1;
    // Record M carries the total of all the forms and the due date of the first form in code
    // order.
    p.records.push_back(f24RecordM(r, number, companyTotal(forms), forms.front().due, problem));
    const std::string id = taxpayerId(r);
    for (const F24Form& f : forms) {
      // After a problem no further V records are built, but status changes are still queued for
      // every form. The refusal below returns without setting `part`.
      if (problem.empty()) p.records.push_back(f24RecordV(f, id, number, problem));
      for (uint32_t recno : f.recnos) p.statuses.replace("f24", recno, {{"STATUS", Value::text("T")}});
    }
    // A problem refuses the whole run and names the company.
    if (!problem.empty())
      return common::Outcome::refused("Azienda " + c.folder + ", " + problem + ":\xA7nessun file scritto.");
    progressive = number;
    // An e-mail is kept for each company written; record A uses only the first.
    emails.push_back(common::codeRecordField(r, "A902", "DESCR").value_or(""));
    part = std::move(p);
    return common::Outcome::done();
  };
  const auto head = [&](const std::vector<CompanyPart>& parts) {
    std::string problem;
    // The number of parts is the number of companies written.
    std::string a = f24RecordA(rt, emails.empty() ? "" : emails.front(), parts.size(), problem);
    return EdgeRecord::of(std::move(a), std::move(problem));
  };
  const auto tail = [&](const std::vector<CompanyPart>& parts) {
    size_t v = 0;
    // Each part holds one M record first and then its V records, so subtracting 1 counts the V
    // records. For example, parts of 3 and 2 records give v = 3.
    for (const CompanyPart& p : parts) v += p.records.size() - 1;
    return EdgeRecord::of(f24RecordZ(v, parts.size()), "");
  };
  return TaxFileRun::run(rt, run, collect, head, tail);
}

}  // namespace kob::taxfiles
