// The multi-purpose communication over the companies.
#include <algorithm>
#include <iterator>
#include <map>

#include "books/common/code_record.h"
#include "books/taxfiles/identity_checks.h"
#include "books/taxfiles/layouts.h"
#include "books/taxfiles/mp_summary.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// True only for exactly `width` ASCII digits: "12345" fails a width of 6, and spaces or signs fail
// any width.
bool digitsOnly(const std::string& s, size_t width) {
  return s.size() == width && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Gives the 26 bytes of INVIO in record "B". An ordinary sending ("0") is "100" and 23 zeros. A
// kind "1" or "2" is its three-byte flag, the 17-digit protocol and the 6-digit sub-number: 3 + 17
// + 6 = 26. Any kind but "0" and "1" gets "001", so the request must pass checkKindOfSending
// first.
std::string mpKindOfSending(const MpRequest& r) {
  if (r.kind == "0") return "100" + std::string(23, '0');
  return (r.kind == "1" ? "010" : "001") + r.protocol + r.subNumber;
}

// Trims the kind in place and, for kind "1" or "2", sets currentOnly, which limits the run to the
// current company. Gives an empty text when the request stands, else the message to show. The
// protocol and sub-number are checked untrimmed, so padding spaces fail them.
std::string checkKindOfSending(MpRequest& request) {
  request.kind = trimmed(request.kind);
  if (request.kind != "0" && request.kind != "1" && request.kind != "2") return "Tipo invio non valido: 0, 1 o 2";
  if (request.kind == "0") return {};
  request.currentOnly = true;
  if (!digitsOnly(request.protocol, 17) || !digitsOnly(request.subNumber, 6))
    return "Protocollo da variare: 17 cifre e 6 cifre";
  return {};
}

// The request is copied because the check trims it and may set currentOnly; a refusal carries the
// check's message.
MpFileResult writeMultiPurposeFile(Runtime& rt, const MpRequest& asked) {
  MpRequest request = asked;
  if (const std::string why = checkKindOfSending(request); !why.empty()) {
    MpFileResult refused;
    static_cast<common::Outcome&>(refused) = common::Outcome::refused(why);
    return refused;
  }
  TaxFileRequest run;
  run.folder = "ivatel";
  run.fileName = request.fileName;
  run.responsible = request.responsible;
  run.tables = "com\xA7" "ana\xA7tabe\xA7studio\xA7iva\xA7mov\xA7nsp";
  // The journal, the kept communication and the status are read in record
  // order; so are the parties, but for a table larger than the journal,
  // searched party by party.
  run.readInOrder = "ana\xA7iva\xA7mov\xA7nsp";
  // With currentOnly set, the run is limited to the company whose code is in CODAZ, trimmed.
  if (request.currentOnly) run.onlyCode = trimmed(rt.service<Variables>().text("CODAZ"));
  const Date today = Date::today();
  std::map<std::string, std::vector<std::string>> summaries;  // by company folder
  // Called with each company. A company with no `iva` record, or whose status is already "T",
  // gives done with no part. Otherwise the part carries the company's records and the status
  // change to apply.
  const auto collect = [&](Runtime& r, const common::CompanyFolder& c, std::optional<CompanyPart>& part) {
    data::TableVisit iva(r, "iva");
    iva->setOrder(0);
    iva->goTop();
    if (iva->eof() || trimmed(iva->text("PRONTA_COR")) == "T") return common::Outcome::done();
    const char kept = common::codeRecordChar(r, "A102", "FILLER", 3);
    std::vector<MpPlaced> placed;
    std::vector<MpDocument> leftOut;
    // Documents are read only when code record A102 keeps them (FILLER byte 3 is 'S' or 'P').
    // Otherwise `placed` stays empty and the company is marked "N".
    if (kept == 'S' || kept == 'P') {
      if (!mpPartiesReady(r))
        return common::Outcome::refused("Azienda " + c.folder + ": archivio delle anagrafiche non disponibile" +
                                        "\xA7nessun file scritto.");
      placed = mpJournalPlaced(r, leftOut);
    }
    CompanyPart p;
    // The status is written only when it changes: a repeat leaves `iva` alone.
    const std::string was = trimmed(iva->text("PRONTA_COR"));
    const auto mark = [&](const char* status) {
      if (was != status) p.statuses.replace("iva", iva->recno(), {{"PRONTA_COR", Value::text(status)}});
    };
    if (placed.empty()) {
      mark("N");
      part = std::move(p);
      return common::Outcome::done();
    }
    std::string problem;
    // Any problem making the records refuses the whole run, naming the company's folder.
    MpCompanyRecords made = mpCompanyRecords(r, placed, mpKindOfSending(request), today, problem);
    if (!problem.empty())
      return common::Outcome::refused("Azienda " + c.folder + ": " + problem + "\xA7nessun file scritto.");
    // Kept by folder, and added to the result below only for the folders the run reports as
    // processed.
    summaries[c.folder] = mpSummaryLines(c.folder, placed, leftOut);
    p.framed = std::move(made.records);
    p.statuses = keptCommunication(r, placed, made.quadri);
    // A final run marks the company "T", which makes the test above pass it over in later runs;
    // otherwise it is marked "P".
    mark(request.final ? "T" : "P");
    part = std::move(p);
    return common::Outcome::done();
  };
  // Record "A" of the sender; a problem with the sender comes back with an empty record.
  const auto head = [&](const std::vector<CompanyPart>&) {
    if (std::string why = senderProblem(rt); !why.empty()) return EdgeRecord::of("", why);
    std::string problem;
    std::string a = communicationA("NSP00", *readSender(rt), problem);
    return EdgeRecord::of(std::move(a), std::move(problem));
  };
  // Record "Z" takes the number of parts and of "D" records. "D" records are counted both among
  // the loose records and in `framed`, which holds records end to end, kRecordWidth bytes each
  // with the type letter first. For example, three framed records starting 'B', 'D', 'E' add one.
  const auto tail = [](const std::vector<CompanyPart>& parts) {
    size_t d = 0;
    for (const CompanyPart& p : parts) {
      d += std::count_if(p.records.begin(), p.records.end(), [](const std::string& r) { return r[0] == 'D'; });
      for (size_t at = 0; at < p.framed.size(); at += kRecordWidth) d += p.framed[at] == 'D' ? 1 : 0;
    }
    return EdgeRecord::of(mpRecordZ(parts.size(), d), "");
  };
  MpFileResult out;
  static_cast<TaxFileResult&>(out) = TaxFileRun::run(rt, run, collect, head, tail);
  // A refusal, or a run that wrote no file, returns without summaries.
  if (!out.ok() || out.path.empty()) return out;
  // Summaries follow the order of `processed`; folders collected but not listed there add none.
  for (const std::string& folder : out.processed)
    if (auto it = summaries.find(folder); it != summaries.end())
      out.summary.insert(out.summary.end(), std::make_move_iterator(it->second.begin()),
                         std::make_move_iterator(it->second.end()));
  return out;
}

}  // namespace kob::taxfiles
