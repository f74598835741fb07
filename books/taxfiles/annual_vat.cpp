// The annual VAT communication: the ready records of the companies.
#include "books/taxfiles/annual_vat.h"

#include "books/common/code_record.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/layouts.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kAmounts[] = {"CD0101", "CD0102", "CD0103", "CD0104", "CD0105", "CD0201",
                                    "CD0202", "CD0203", "CD0204", "CD0205", "CD0301", "CD0302",
                                    "CD0303", "CD0304", "CD0401", "CD0501", "CD0601", "CD0602"};

}  // namespace

std::string annualVatRecordB(Runtime& rt, std::string& problem) {
  data::TableVisit iva(rt, "iva");
  const auto text = [&](const char* name) { return trimmed(iva->text(name)); };
  FixedRecord b(layouts::kAnnualVatB);
  const std::string fiscal = text("CFISC");
  b.set("CONTRIB", fiscal.empty() ? text("PIVA") : fiscal).set("PRODUTTORE", producerCode(rt));
  for (const char* name : {"RAGSOC", "COGNOME", "NOME", "PIVA", "CODATT", "CONTSEP", "GRUPPO", "EVENTI", "CF_DICH",
                           "PIVADICH", "CFINTER"})
    b.set(name, text(name));
  b.set("ANNO", text("ANNO")).set("CARICA", text("CARICA"));
  std::string amounts;
  for (const char* name : kAmounts) amounts += formatta(iva->value(name), "NN", 11).value_or("");
  b.set("IMPORTI", amounts);
  b.set("IVACONTR", formatta(Value::text(text("IVACONTR")), "CB").value_or("0"));
  b.set("IVASTU", formatta(Value::text(text("IVASTU")), "CB").value_or("0"));
  b.set("DATATRA", dtosi(iva->value("DATATRA")));
  problem = b.problem();
  return b.framed();
}

TaxFileResult writeAnnualVatFile(Runtime& rt, const AnnualVatRequest& request) {
  TaxFileRequest run;
  run.folder = "ivatel";
  run.fileName = request.fileName;
  run.responsible = request.responsible;
  run.tables = "semnet\xA7tabe\xA7studio\xA7iva";
  const auto collect = [&](Runtime& r, const common::CompanyFolder& c, std::optional<CompanyPart>& part) {
    if (common::codeRecordChar(r, "A102", "FILLER", 2) == 'N') return common::Outcome::done();
    data::TableVisit iva(r, "iva");
    iva->setOrder(0);
    iva->goTop();
    if (iva->eof() || trimmed(iva->text("PRONTA")) != "P") return common::Outcome::done();
    CompanyPart p;
    std::string problem;
    p.records.push_back(annualVatRecordB(r, problem));
    if (!problem.empty())
      return common::Outcome::refused("Azienda " + c.folder + ": " + problem + "\xA7nessun file scritto.");
    if (request.final) p.statuses.replace("iva", iva->recno(), {{"PRONTA", Value::text("T")}});
    part = std::move(p);
    return common::Outcome::done();
  };
  const auto head = [&](const std::vector<CompanyPart>&) {
    std::string problem;
    return communicationA("IVC10", readSender(rt).value_or(Sender{}), problem);
  };
  const auto tail = [](const std::vector<CompanyPart>& parts) {
    FixedRecord z(layouts::kAnnualVatZ);
    return z.set("RECB", std::to_string(parts.size())).framed();
  };
  return TaxFileRun::run(rt, run, collect, head, tail);
}

}  // namespace kob::taxfiles
