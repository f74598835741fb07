// One generation of the invoice-data communication.
#include "books/vatcomm/df_run.h"

#include "books/vatcomm/liq_keys.h"
#include "books/vatcomm/tax_folders.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"

namespace kob::vatcomm {

common::Outcome DfRun::generate(const DfRequest& request, const AskOverwrite& ask) {
  files_.clear();
  const std::optional<char> period = DatiFattura::periodChar(request.kind, request.number);
  if (!period) return common::Outcome::refused("Periodo non valido.");
  DfJournal journal(rt_);
  const auto [first, last] = DatiFattura::months(request.kind, request.number);
  const std::vector<DftRow> rows = journal.rows(request.year, first, last, request.documents);
  if (rows.empty())
    return common::Outcome::refused(request.supplementary ? "Non trovati documenti utili all'invio integrativo"
                                                          : "Non trovate fatture nel periodo richiesto");
  const DftRow& head = rows.front();
  if (head.side() != 'C' && head.side() != 'F')
    return common::Outcome::refused(std::string("Generazione File telematico impossibile.\n\nManca codice ") +
                                    (head.cls == 'A' ? "fornitore" : "cliente") + " nel documento " + head.type +
                                    head.number);
  const DfResult built =
      DatiFattura::build(rows, journal.company(), request.year, *period, journal.sources(request.year, *period, request.supplementary, ask));
  if (!built.ok()) return built;
  std::vector<DfFile> kept;
  for (const DfFile& f : built.files)
    if (f.keep) kept.push_back(f);
  if (common::Outcome o = store(kept); !o.ok()) return o;
  TaxFolders folders(rt_);
  for (const DfFile& f : kept) {
    const std::string path = folders.base() + f.name + ".xml";
    const common::Outcome o = request.open ? folders.show(path, f.sent()) : folders.write(path, f.sent());
    if (!o.ok()) return o;
  }
  files_ = kept;
  std::string notes;
  for (const std::string& n : built.notes) notes += (notes.empty() ? "" : "\n\n") + n;
  return common::Outcome::done(notes);
}

common::Outcome DfRun::store(const std::vector<DfFile>& files) {
  if (files.empty()) return common::Outcome::done();
  dbf::WorkArea* liq = rt_.service<dbf::WorkAreas>().find("liq");
  if (!liq) return common::Outcome::refused("Archivio delle comunicazioni non aperto.");
  data::Document doc;
  for (const DfFile& f : files) {
    data::FieldValues fields{{"DTRASM", Value::date(Date::today())},
                             {"PROTINV", Value::text(f.key)},
                             {"NOMEFILE", Value::text(f.name)},
                             {"FILEXML", Value::text(f.xml)}};
    liq->setOrder(1);
    if (liq->seek(Value::text(f.key), false, false) && liq->found())
      doc.replace("liq", liq->recno(), std::move(fields));
    else
      doc.append("liq", std::move(fields));
  }
  const data::WriteOutcome out = data::DocumentWriter(rt_).write(doc);
  if (!out.ok()) return common::Outcome::of(out).endWith("File dei dati fatture non memorizzati.");
  return common::Outcome::done();
}

}  // namespace kob::vatcomm
