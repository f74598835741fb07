// One generation of the invoice-data communication.
#include "books/vatcomm/df_run.h"

#include "books/vatcomm/liq_keys.h"
#include "books/vatcomm/tax_folders.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"

namespace kob::vatcomm {
namespace {

// Rows were found but no invoice is to be sent: how many documents were
// left out, and why.
std::string nothingToSend(const DfRequest& request, const DfResult& built) {
  // Documents go into a set, so a document left out for more than one reason is counted once in
  // the total. Each reason's line gives its own count.
  std::set<std::string> documents;
  std::string why;
  for (const auto& [reason, docs] : built.leftOut) {
    documents.insert(docs.begin(), docs.end());
    why += "\n- " + reason + ": " + std::to_string(docs.size());
  }
  // A kind other than 'M', 'T' or 'S' leaves the period text empty.
  const char kinds[] = {'M', 'T', 'S'};
  const char* const names[] = {"mese ", "trimestre ", "semestre "};
  std::string period;
  for (int i = 0; i < 3; ++i)
    if (request.kind == kinds[i]) period = names[i] + std::to_string(request.number) + "/" + std::to_string(request.year);
  const size_t n = documents.size();
  return "Nessuna fattura da comunicare nel periodo: " + period + "\n" + std::to_string(n) +
         (n == 1 ? " documento escluso" : " documenti esclusi") + why;
}

}  // namespace

common::Outcome DfRun::generate(const DfRequest& request, const AskOverwrite& ask) {
  // Cleared first, so that a run that fails leaves nothing for openWritten to open.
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
  // Only the first row is checked. The message names a supplier when its class is 'A' and a
  // customer otherwise.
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
  // This test is on the files built, not the files kept. Files that were built but are all unkept
  // go on to a store and a write loop that do nothing.
  if (built.files.empty()) return common::Outcome::refused(nothingToSend(request, built));
  // The register records are saved before any file goes to disk; when saving fails, no file is
  // written.
  if (common::Outcome o = store(kept); !o.ok()) return o;
  // Every file is written before any is opened: a file that cannot be
  // opened leaves the others on disk all the same.
  TaxFolders folders(rt_);
  for (const DfFile& f : kept)
    if (common::Outcome o = folders.write(pathOf(f), f.sent()); !o.ok()) return o;
  // Set only after every write has succeeded.
  files_ = kept;
  std::string notes;
  for (const std::string& n : built.notes) notes += (notes.empty() ? "" : "\n\n") + n;
  // A file that fails to open does not fail the run; its message is added to the notes.
  if (request.open)
    if (common::Outcome o = openWritten(); !o.ok()) notes += (notes.empty() ? "" : "\n\n") + o.message;
  return common::Outcome::done(notes);
}

std::string DfRun::pathOf(const DfFile& f) const { return TaxFolders(rt_).base() + f.name + ".xml"; }

// Tries every file even after one fails, gathering each failure's message on its own line.
common::Outcome DfRun::openWritten() const {
  const TaxFolders folders(rt_);
  std::string failed;
  for (const DfFile& f : files_)
    if (common::Outcome o = folders.open(pathOf(f)); !o.ok()) failed += (failed.empty() ? "" : "\n") + o.message;
  if (failed.empty()) return common::Outcome::done();
  return common::Outcome::refused(failed + "\n\nI file sono comunque scritti nella cartella 'ivatel'.");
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
    // Each file's key is looked up on its own. A record with that key is replaced in place,
    // otherwise a new one is appended, and all of them are written together as one document.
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
