// The multi-purpose communication's steps called by name on the current
// company: TENUTACOR, GENERAPOLIVD, GENERAPOLIVB, GENERAPOLIVE,
// GENERAPOLIVZ, PREPARAREC and FLUSSOPOLIV. They collect and make records;
// no status changes here: those belong to the run that writes the file
// whole (PRG591).
#include <algorithm>

#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/company_walk.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/named_steps.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/taxfiles_names.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// Each alias is opened, or else got as an area. The first that fails stops the loop and gives
// false; the aliases before it stay open.
bool ensureOpen(Runtime& rt, std::initializer_list<const char*> aliases) {
  for (const char* a : aliases)
    if (!data::openArea(rt, a) && !data::getArea(rt, a, false, false)) return false;
  return true;
}

// TENUTACOR's test and the documents placed in quadri.
bool keeps(Runtime& rt) {
  // Without `tabe` the code record cannot be read, so the company counts as not keeping the
  // communication.
  if (!ensureOpen(rt, {"tabe"})) return false;
  const char kept = common::codeRecordChar(rt, "A102", "FILLER", 3);
  // Only when FILLER byte 3 of A102 is 'S' or 'P' are `ana` and `mov` needed; failing to open
  // either also gives false.
  return (kept == 'S' || kept == 'P') && ensureOpen(rt, {"ana", "mov"});
}

// The journal's documents are placed by placeDocuments; unlike the file run, no left-out documents
// are collected and mpPartiesReady is not called.
std::vector<MpPlaced> currentPlaced(Runtime& rt) {
  if (!keeps(rt)) return {};
  return placeDocuments(mpJournalDocuments(rt));
}

// Gives the variable's text, or `otherwise` when the variable is missing or not a text.
std::string privateText(Runtime& rt, const char* name, const char* otherwise) {
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? v->textCopy() : std::string(otherwise);
}

// Built from TINV, PROT1 and PROT2. A kind or protocol that fails the check falls back to kind
// "0", so the result is always 26 bytes, at worst "100" and zeros.
std::string currentKind(Runtime& rt) {
  MpRequest r;
  r.kind = trimmed(privateText(rt, "TINV", "0"));
  r.protocol = privateText(rt, "PROT1", "");
  r.subNumber = privateText(rt, "PROT2", "");
  if (!checkKindOfSending(r).empty()) r.kind = "0";
  return mpKindOfSending(r);
}

size_t countOf(const Value& v) { return v.isNumber() && v.asNumber() > 0 ? static_cast<size_t>(v.asNumber()) : 0; }

Value textArray(const std::vector<std::string>& texts) {
  std::vector<Value> items;
  for (const std::string& t : texts) items.push_back(Value::text(t));
  return Value::array(std::move(items));
}

Value fnTenutaCor(Runtime& rt, Args&) { return Value::logical(!currentPlaced(rt).empty()); }

// GENERAPOLIVD(@nD): the "D" records; nD grows by their number.
Value fnGeneraPolivD(Runtime& rt, Args& a) {
  // Arg 0 is by reference and its count grows by the records made: an nD of 5 and three records
  // leave 8.
  std::vector<MpPlaced> placed = currentPlaced(rt);
  const std::vector<std::string> d = packDRecords(placed, taxpayerId(rt), producerCode(rt));
  a.assign(0, Value::number(static_cast<double>(countOf(a[0]) + d.size())));
  return textArray(d);
}

// GENERAPOLIVB(quadri): record "B" with the quadri flags given.
Value fnGeneraPolivB(Runtime& rt, Args& a) {
  // The quadri flags are trimmed, then padded and cut to exactly eight characters, QUADRI's width
  // in record "B". A non-text argument gives eight zeros.
  const std::string quadri = a[0].isText() ? padRight(trimmed(a[0].asText()), 8).substr(0, 8) : std::string(8, '0');
  std::string problem;
  const std::string b = mpRecordB(rt, quadri, currentKind(rt), Date::today(), problem);
  // An empty text signals a problem; the problem's own text is not returned.
  return Value::text(problem.empty() ? b : std::string());
}

Value fnGeneraPolivE(Runtime& rt, Args&) {
  return Value::text(mpRecordE(currentPlaced(rt), taxpayerId(rt), producerCode(rt)));
}

// GENERAPOLIVZ(nD, nCompanies).
Value fnGeneraPolivZ(Runtime&, Args& a) { return Value::text(mpRecordZ(countOf(a[1]), countOf(a[0]))); }

// PREPARAREC(quadro, code): the fields of the kept document of that place
// (code: quadro and position, or module, quadro and position), joined.
Value fnPreparaRec(Runtime& rt, Args& a) {
  const std::string quadro = a[0].isText() ? trimmed(a[0].asText()) : std::string();
  const std::string code = a[1].isText() ? trimmed(a[1].asText()) : std::string();
  if (!ensureOpen(rt, {"ana", "nsp"})) return Value::text("");
  for (MpPlaced& p : mpKeptDocuments(rt)) {
    // Position and module become three and four digits with leading zeros: position 7 gives "007"
    // and module 12 gives "0012". The code then matches either the quadro followed by "007", or
    // "0012", the quadro and "007".
    const std::string pos = std::to_string(1000 + p.position).substr(1);
    const std::string module = std::to_string(10000 + p.module).substr(1);
    // The first kept document matching both quadro and code gives its joined fields; when none
    // matches, the result is an empty text.
    if (p.quadro != quadro || (code != quadro + pos && code != module + quadro + pos)) continue;
    std::string fields;
    for (const std::string& f : documentFields(p)) fields += f;
    return Value::text(fields);
  }
  return Value::text("");
}

// Gives the last component of the current data path, with trailing slashes dropped: "/x/y/A1/"
// gives "A1". A path without slashes is returned whole.
std::string currentFolder(Runtime& rt) {
  std::string path = common::DataPaths(rt).current();
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path.substr(path.find_last_of('/') + 1);
}

// FLUSSOPOLIV(@aRecords, @nD): the current company's records "B", "D" and
// "E" appended to aRecords, nD grown; its folder and "§", or "".
Value fnFlussoPoliv(Runtime& rt, Args& a) {
  const std::string folder = currentFolder(rt);
  // Each failing check below returns "". The version and table checks, and a problem making the
  // records, tell the user; the RESP and status checks skip silently.
  if (const common::Outcome v = TaxFileRun::versionTest(rt, folder); !v.ok()) {
    common::tell(rt, v);
    return Value::text("");
  }
  // netAprFile must succeed on these tables, listed with \xA7 between them; otherwise the company
  // is refused with a message.
  if (!data::netAprFile(rt, "semnet\xA7" "com\xA7" "ana\xA7tabe\xA7studio\xA7iva\xA7mov")) {
    common::tell(rt, common::Outcome::refused("\xA7L'elaborazione della comunicazione " + folder +
                                              "\xA7non \xE8 possibile: il file \xE8 in uso da altro utente\xA7\xA7"));
    return Value::text("");
  }
  const std::string wanted = trimmed(privateText(rt, "RESP", ""));
  // With RESP set, only a company whose responsible equals it, trimmed, is taken.
  if (!wanted.empty() && CompanyWalk::responsibleOf(rt) != wanted) return Value::text("");
  {
    data::TableVisit iva(rt, "iva");
    iva->setOrder(0);
    iva->goTop();
    // As in the file run, a company with no `iva` record or with status "T" gives nothing.
    if (iva->eof() || trimmed(iva->text("PRONTA_COR")) == "T") return Value::text("");
  }
  std::vector<MpPlaced> placed = currentPlaced(rt);
  if (placed.empty()) return Value::text("");
  std::string problem;
  const MpCompanyRecords made = mpCompanyRecords(rt, placed, currentKind(rt), Date::today(), problem);
  if (!problem.empty()) {
    common::tell(rt, common::Outcome::refused("Azienda " + folder + ": " + problem));
    return Value::text("");
  }
  // Records already in arg 0 are kept. The new ones are appended, each a kRecordWidth slice of
  // `made.records`.
  std::vector<Value> records = a[0].isArray() ? a[0].asArray()->items : std::vector<Value>{};
  for (size_t at = 0; at < made.records.size(); at += kRecordWidth)
    records.push_back(Value::text(std::string_view(made.records).substr(at, kRecordWidth)));
  a.assign(0, Value::array(std::move(records)));
  // nD grows by this company's "D" records only.
  a.assign(1, Value::number(static_cast<double>(countOf(a[1]) + made.dCount)));
  // A non-empty result, the folder with \xA7, means this company added records.
  return Value::text(folder + "\xA7");
}

}  // namespace

void registerMultiPurposeSteps(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kTenutaCor, fnTenutaCor);
  f.add(names::kGeneraPolivD, fnGeneraPolivD);
  f.add(names::kGeneraPolivB, fnGeneraPolivB);
  f.add(names::kGeneraPolivE, fnGeneraPolivE);
  f.add(names::kGeneraPolivZ, fnGeneraPolivZ);
  f.add(names::kPreparaRec, fnPreparaRec);
  f.add(names::kFlussoPoliv, fnFlussoPoliv);
}

}  // namespace kob::taxfiles
