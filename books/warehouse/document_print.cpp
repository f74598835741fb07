// The prints of warehouse documents through the layouts of their kinds.
#include "books/warehouse/document_print.h"

#include <vector>

#include "books/common/code_record.h"
#include "books/warehouse/document_transport.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/report/running_report.h"
#include "vorlan/resources/resource_file.h"

namespace kob::warehouse {

namespace {

std::string companyModel(Runtime& rt) {
  // The model is the first four characters at most of A999's FILLER, trimmed. Example: FILLER "ab
  // xyz" gives "ab". A missing or blank field gives "stnd".
  const std::optional<std::string> filler = common::codeRecordField(rt, "A999", "FILLER");
  const std::string model = filler ? trimmed(filler->substr(0, std::min<size_t>(4, filler->size()))) : std::string();
  return model.empty() ? "stnd" : model;
}

bool layoutExists(Runtime& rt, const std::string& name) {
  bool found = false;
  // The resource file is searched for the name with "s" in front, and only the found flag is used.
  rt.service<res::ResourceFile>().seek(rt, "s" + name, &found);
  return found;
}

// Whether the rows of the document at the current head row came from
// delivery notes, and whether one of its articles is of `group`.
struct BodyFacts {
  // Record number of the first row that is neither "A" nor "R"; 0 when the document has none.
  uint32_t firstBody = 0;
  // Set by a "J" row whose CAUSB is not blank.
  bool deferred = false;
  // Set only by a row with CONTIP "M" whose article's GRUPPO equals the trimmed group.
  bool inGroup = false;
};

std::string articleGroup(Runtime& rt, const std::string& code) {
  data::TableVisit art(rt, "art");
  if (!art) return {};
  art->setOrder(1);
  if (!art->seek(Value::text(code), false, false) || !art->found()) return {};
  return trimmed(art->text("GRUPPO"));
}

BodyFacts bodyFacts(Runtime& rt, dbf::WorkArea& mag, const std::string& key, const std::string& group) {
  BodyFacts f;
  data::TableVisit visit(mag);
  mag.setOrder(1);
  // Rows are read in order 1 while their date, CAUS and NDOC rebuild the key. "A" and "R" rows are
  // skipped, so only body rows count.
  for ((void)mag.seek(Value::text(key), true, false); !mag.eof(); mag.skip(1)) {
    if (mag.date("DATA").dtos() + mag.text("CAUS") + mag.text("NDOC") != key) break;
    const std::string letter = mag.text("RIGA");
    if (letter == "A" || letter == "R") continue;
    if (!f.firstBody) f.firstBody = mag.recno();
    if (letter == "J" && !trimmed(mag.text("CAUSB")).empty()) f.deferred = true;
    if (!group.empty() && mag.text("CONTIP") == "M" && articleGroup(rt, mag.text("CODICE")) == trimmed(group))
      f.inGroup = true;
  }
  return f;
}

void positionParty(Runtime& rt, const std::string& kind, const std::string& code) {
  // Each of `ana` and `afa` is moved in order 1 to kind + code so the layouts read the party. An
  // area that does not open is skipped, and a failed seek is ignored.
  for (const char* alias : {"ana", "afa"}) {
    dbf::WorkArea* a = data::openArea(rt, alias);
    if (!a) continue;
    a->setOrder(1);
    (void)a->seek(Value::text(kind + code), false, false);
  }
}

class RangePrint {
 public:
  RangePrint(Runtime& rt, const DocumentPrint& r) : rt_(rt), req_(r) {
    // For a reprint, the three layouts are resolved once, in the order fti, fta, fda. printOne
    // picks them by index 0, 1 and 2.
    if (req_.layout.empty())
      for (const char* kind : {"fti", "fta", "fda"}) reprint_.push_back(documentLayout(rt, kind));
    file_ = r.file.empty() ? data::tempName(rt, "_tmp_rstmpft", true) : r.file;
  }
  PrintOutcome run();

 private:
  int printOne(dbf::WorkArea& mag, uint32_t head);

  Runtime& rt_;
  const DocumentPrint& req_;
  std::vector<std::string> reprint_;
  std::string file_;
  Value device_;
};

int RangePrint::printOne(dbf::WorkArea& mag, uint32_t head) {
  (void)mag.goTo(head);
  const std::string type = mag.text("CAUS"), number = mag.text("NDOC");
  const std::string key = mag.date("DATA").dtos() + type + number;
  const BodyFacts facts = bodyFacts(rt_, mag, key, req_.group);
  if (!req_.group.empty() && !facts.inGroup) return -1;
  PrivateScope scope(rt_);
  const bool hasTransport = transportExists(rt_, type, number);
  std::string layout = req_.layout;
  // An explicit layout wins. Otherwise a document with transport data takes fta, one with deferred
  // rows fda, and any other fti.
  if (layout.empty()) layout = hasTransport ? reprint_[1] : facts.deferred ? reprint_[2] : reprint_[0];
  const common::Outcome t = hasTransport || req_.transport ? transportForPrint(rt_, scope, mag)
                                                          : transportUnused(rt_, scope, mag);
  if (!t.ok()) return 3;
  (void)mag.goTo(head);
  scope.declare("AIVA", Value::array(std::vector<Value>{}));
  scope.declare("ATOTQ", Value::array(std::vector<Value>{}));
  scope.declare("MPAG", Value::text(mag.text("CODPAG")));
  scope.declare("TESTA", Value::number(head));
  scope.declare("CORPO", Value::number(facts.firstBody));
  positionParty(rt_, mag.text("CONTIP"), mag.text("CODICE"));
  // The print starts at the first body row, or at the row after the head when there is none.
  if (facts.firstBody) (void)mag.goTo(facts.firstBody);
  else mag.skip(1);
  rt_.service<dbf::WorkAreas>().select(mag.number());
  report::PrintRequest request;
  request.layout = layout;
  request.device = device_;
  request.message = "Stampa documento " + type + number;
  request.keepOpen = true;
  request.file = file_;
  return report::dataPrint(rt_, request);
}

PrintOutcome RangePrint::run() {
  PrintOutcome out;
  dbf::WorkArea* mag = data::openArea(rt_, "mag");
  if (!mag) return {common::Outcome::refused("Archivio movimenti di magazzino non aperto.")};
  // A non-text device falls back to "*".
  device_ = req_.device.isText() ? req_.device : Value::text("*");
  std::vector<uint32_t> heads;
  {
    data::TableVisit visit(mag);
    mag->setOrder(3);
    const std::string type = padRight(req_.type, 2);
    for ((void)mag->seek(Value::text(type + req_.from), true, false);
         !mag->eof() && mag->text("CAUS") == type && mag->text("NDOC") <= req_.to; mag->skip(1))
      heads.push_back(mag->recno());
  }
  data::TableVisit keep(mag);
  PrivateScope said(rt_);
  // Declared empty for the layouts, which may add the names of missing images. It is read after
  // the last document.
  Value& missing = said.declare("CIMGMANCANTI", Value::text(""));
  for (uint32_t head : heads) {
    const int result = printOne(*mag, head);
    if (result == -1) continue;
    // Result 1 marks an interrupted print and any other non-zero result a failure. Either stops
    // the loop before the closing print.
    if (result != 0) {
      out.interrupted = result == 1;
      out.failed = result != 1;
      return out;
    }
    if (!rt_.service<report::RunningReport>().get()) {
      out.failed = true;
      return out;
    }
    // The device chosen for the first document serves the others.
    device_ = Value::text(rt_.service<report::RunningReport>().get()->deviceCode());
    ++out.printed;
  }
  // No document printed gives a warning refusal. Otherwise a request with no layout closes the
  // shared output on the last device used.
  if (out.printed == 0) return {common::Outcome::refused(kNoDocuments, common::kWarningTitle)};
  report::PrintRequest closing;
  closing.device = device_;
  closing.file = file_;
  if (report::dataPrint(rt_, closing) != 0) out.failed = true;
  if (out.ok() && !missing.textCopy().empty())
    out.message = "Immagini non trovate nella cartella dei dati: " + missing.textCopy() +
                  ".\xA7I documenti sono stati stampati senza.";
  return out;
}

}  // namespace

std::string documentLayout(Runtime& rt, const std::string& kind) {
  const std::string own = kind + companyModel(rt);
  return layoutExists(rt, own) ? own : kind + "spdf";
}

PrintOutcome printDocuments(Runtime& rt, const DocumentPrint& request) { return RangePrint(rt, request).run(); }

}  // namespace kob::warehouse
