// The register of the settlement communications: merge, delete, change,
// receipts and signed files.
#include "books/vatcomm/ivp_register.h"

#include <filesystem>
#include <sstream>

#include "books/vat/ivp_front.h"
#include "books/vat/liq_period.h"
#include "books/vatcomm/liq_keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/data/document_writer.h"

namespace kob::vatcomm {
namespace {

// Byte limit handed to the file system's readAll when a receipt or signed file is acquired; when
// readAll returns nothing, acquire refuses with the message built below.
constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;

// The area is looked up by alias on each call. The result is null when no area named `liq` is
// open, and recordAt turns that into nothing.
dbf::WorkArea* liqArea(Runtime& rt) { return rt.service<dbf::WorkAreas>().find("liq"); }

// This moves `liq` to recno as a side effect. A closed table, a failed goTo, a position at end or
// a deleted record all give nothing, and every command reports that as no communication selected.
std::optional<LiqRecord> recordAt(Runtime& rt, uint32_t recno) {
  dbf::WorkArea* liq = liqArea(rt);
  if (!liq || !liq->goTo(recno) || liq->eof() || liq->deleted()) return std::nullopt;
  return LiqKeys::read(*liq);
}

// On failure the writer's own message is kept and ends with the step's name, e.g. "Variazione non
// eseguita.".
common::Outcome written(const data::WriteOutcome& out, const char* what) {
  if (out.ok()) return common::Outcome::done();
  return common::Outcome::of(out).endWith(std::string(what) + " non eseguita.");
}

// The name is split on underscores, and an empty piece between two adjacent ones is kept. For
// example, "IT123_X_24062.xml.p7m" gives "IT123", "X" and "24062.xml.p7m".
std::vector<std::string> tokens(const std::string& name) {
  std::vector<std::string> out;
  std::stringstream s(name);
  for (std::string t; std::getline(s, t, '_');) out.push_back(t);
  return out;
}

// `problem` is filled only on failure. The error code is not examined, so every failure gives the
// same message naming the path.
std::optional<std::string> readAll(Runtime& rt, const std::string& path, std::string& problem) {
  std::error_code ec;
  std::optional<std::string> bytes = rt.service<files::FileSystem>().readAll(path, ec, kMaxFileBytes);
  if (!bytes) problem = "Impossibile leggere il file " + path;
  return bytes;
}

// A receipt as it is read: no document type (so no DTD, no entity of its
// own, nothing fetched), well formed, CDATA sections kept.
bool wellFormed(const std::string& text) {
  // The DOCTYPE test comes first, so a text that declares a document type never reaches the
  // parser.
  xml::Document doc;
  return text.find("<!DOCTYPE") == std::string::npos && xml::parse(doc, text);
}

}  // namespace

// The new file is built from the latest version of each month of the quarter. Each source record
// is renamed and the merged record is appended in one Document, so a single write does everything
// or nothing.
common::Outcome IvpRegister::merge(uint32_t recno) {
  const std::optional<LiqRecord> current = recordAt(rt_, recno);
  if (!current) return common::Outcome::refused("Nessuna comunicazione selezionata.");
  const std::optional<vat::LiqPeriod> period = vat::liqPeriodOf(current->key, current->xml);
  // A quarterly period, or a period that cannot be read, gives 0 and is refused together with
  // months that do not close a quarter. Only 3, 6, 9 and 12 pass.
  const int month = period && !period->quarter ? period->period : 0;
  if (month % 3 != 0 || month == 0)
    return common::Outcome::refused("Occorre posizionarsi sulla liquidazione del mese di chiusura del trimestre");
  if (!current->receipt.empty())
    return common::Outcome::refused(
        "Comunicazione gi\xE0 trasmessa precedentemente:\noccorre ricalcolare la liquidazione\nnei singoli periodi e "
        "riaccorpare il documento");
  if (current->name.rfind(kMergedPrefix, 0) == 0)
    return common::Outcome::refused(
        "Comunicazione gi\xE0 accorpata precedentemente:\noccorre effettuare la variazione dei singoli\nperiodi di "
        "liquidazione e riaccorpare il documento");
  if (vat::moduleCount(current->xml) != 1)
    return common::Outcome::refused(
        "La comunicazione selezionata contiene\npi\xF9 di un modulo di liquidazione mensile:\nimpossibile procedere con "
        "l'accorpamento");
  dbf::WorkArea& liq = *liqArea(rt_);
  const std::string four = current->key.substr(0, 4);
  const std::optional<LiqRecord> lastOfMonth = LiqKeys::last(liq, four);
  // Settlement sequences are decimal, so a latest key ending in '9' has no successor and the merge
  // is refused.
  const std::optional<char> sequence = LiqKeys::next(lastOfMonth ? lastOfMonth->key.back() : '0', false);
  if (!sequence) return common::Outcome::refused("Il periodo ha gi\xE0 dieci versioni della comunicazione:\nnon \xE8 possibile accorparlo.");
  vat::IvpFile file;
  // The first two key characters are read as years after 2000, so "24" gives 2024.
  file.year = 2000 + std::atoi(current->key.substr(0, 2).c_str());
  file.key = four + *sequence;
  file.front = vat::ivpFront(rt_);
  data::Document doc;
  // For a June key the loop covers months 4, 5 and 6. A month with no record, or whose latest
  // version is not exactly one monthly module, is skipped. The file may therefore hold fewer than
  // three modules, numbered 1, 2, … over the months kept.
  for (int m = month - 2; m <= month; ++m) {
    const std::optional<LiqRecord> r = LiqKeys::last(liq, current->key.substr(0, 2) + LiqKeys::twoDigits(m));
    if (!r) continue;
    std::vector<vat::IvpModule> modules = vat::readModules(r->xml);
    if (modules.size() != 1 || modules[0].quarter) continue;
    modules[0].number = static_cast<int>(file.modules.size()) + 1;
    file.modules.push_back(modules[0]);
    // The mark "ACCORPATA NEL PROT. " plus the new key is what remove later searches for to give
    // these months their names back.
    doc.replace("liq", r->recno, {{"NOMEFILE", Value::text(kMergedPrefix + file.key)}});
  }
  // check runs before anything is written. Its refusal drops the Document, so no record is
  // renamed.
  if (common::Outcome o = file.check(); !o.ok()) return o;
  // The merged record gets today's transmission date, the new key, the name built from the
  // company's front data and the file's text.
  doc.append("liq", {{"DTRASM", Value::date(Date::today())},
                     {"PROTINV", Value::text(file.key)},
                     {"NOMEFILE", Value::text(vat::ivpFileName(file.front, file.key))},
                     {"FILEXML", Value::text(file.text())}});
  return written(data::DocumentWriter(rt_).write(doc), "Operazione di accorpamento");
}

// A record with more than one module is treated as a merged file. Every record named with its
// merge mark gets back the name built from the front data and its own key. That happens in the
// same write as the erase.
common::Outcome IvpRegister::remove(uint32_t recno) {
  const std::optional<LiqRecord> current = recordAt(rt_, recno);
  if (!current) return common::Outcome::refused("Nessuna comunicazione selezionata.");
  data::Document doc;
  if (vat::moduleCount(current->xml) > 1) {
    const vat::IvpFront front = vat::ivpFront(rt_);
    const std::string mark = kMergedPrefix + current->key;
    for (const LiqRecord& r : LiqKeys::all(*liqArea(rt_), [&](const LiqRecord& r) { return r.name == mark; }))
      doc.replace("liq", r.recno, {{"NOMEFILE", Value::text(vat::ivpFileName(front, r.key))}});
  }
  doc.erase("liq", recno);
  return written(data::DocumentWriter(rt_).write(doc), "Eliminazione");
}

common::Outcome IvpRegister::changeable(uint32_t recno) {
  const std::optional<LiqRecord> current = recordAt(rt_, recno);
  if (!current) return common::Outcome::refused("Nessuna comunicazione selezionata.");
  // A name starting "ACCORPATA " marks a month already merged into another file. More than one
  // module marks the merged file itself.
  if (current->name.rfind("ACCORPATA ", 0) == 0 || vat::moduleCount(current->xml) > 1)
    return common::Outcome::refused("Comunicazione mensile accorpata:\nla variazione non \xE8 consentita");
  return common::Outcome::done();
}

common::Outcome IvpRegister::change(uint32_t recno, const vat::IvpModule& module) {
  if (common::Outcome o = changeable(recno); !o.ok()) return o;
  // changeable has just found the record, so the optional holds a value here.
  const LiqRecord current = *recordAt(rt_, recno);
  vat::IvpFile file;
  file.year = 2000 + std::atoi(current.key.substr(0, 2).c_str());
  file.key = current.key;
  file.front = vat::ivpFront(rt_, false);
  file.modules = {module};
  file.modules[0].number = 1;
  if (common::Outcome o = file.check(); !o.ok()) return o;
  data::Document doc;
  // Only FILEXML is replaced. The key, DTRASM and NOMEFILE stay as stored.
  doc.replace("liq", recno, {{"FILEXML", Value::text(file.text())}});
  return written(data::DocumentWriter(rt_).write(doc), "Variazione");
}

common::Outcome IvpRegister::acquire(Kind kind, const std::string& path, const common::Confirm& overwrite) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::vector<std::string> t = tokens(name);
  const vat::IvpFront front = vat::ivpFront(rt_);
  // The first token must be "IT" followed by the company's fiscal id; otherwise the file belongs
  // to another company.
  if (t.empty() || t[0] != "IT" + front.fiscalId)
    return common::Outcome::refused("Ricevuta non riferita all'azienda corrente", "ATTENZIONE!!!!");
  std::string key = t.size() > 2 ? t[2] : "";
  // A signed file's third token still carries its extensions, so everything from the first dot is
  // cut. For example, "24062.xml.p7m" becomes "24062". A receipt's third token is used as it
  // stands.
  if (kind == Kind::Signed) key = key.substr(0, key.find('.'));
  dbf::WorkArea* liq = liqArea(rt_);
  // Order 1 is the PROTINV order, so the seek looks up the key.
  liq->setOrder(1);
  if (key.empty() || !liq->seek(Value::text(key), false, false) || !liq->found())
    return common::Outcome::refused("Protocollo di invio non presente in archivio");
  const LiqRecord r = LiqKeys::read(*liq);
  const bool receipt = kind == Kind::Receipt;
  // The user is asked only when the target field already holds something. A "no" ends as done,
  // with nothing read or written.
  if (!(receipt ? r.receipt : r.signedFile).empty() &&
      !overwrite(receipt ? "Sovrascrivere la ricevuta del protocollo " + key + "?"
                         : "Sovrascrivere la liquidazione firmata " + key + "?"))
    return common::Outcome::done();
  std::string problem;
  const std::optional<std::string> bytes = readAll(rt_, path, problem);
  if (!bytes) return common::Outcome::refused(problem);
  // Only receipts are parsed. A signed file is stored byte for byte as read.
  if (receipt && !wellFormed(*bytes))
    return common::Outcome::refused("Il file " + name + " non \xE8 una ricevuta leggibile.");
  data::Document doc;
  doc.replace("liq", r.recno, {{receipt ? "RICINV" : "FILEP7M", Value::text(*bytes)}});
  if (common::Outcome o = written(data::DocumentWriter(rt_).write(doc), "Acquisizione"); !o.ok()) return o;
  return common::Outcome::done(receipt ? "Acquisita la ricevuta della comunicazione " + key
                                       : "Acquisita la liquidazione firmata " + key,
                               "OPERAZIONE TERMINATA CON SUCCESSO");
}

}  // namespace kob::vatcomm
