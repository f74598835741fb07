// The situation of the F24 forms of the companies and the address book of
// the F24 files, with their screens.
#include "books/taxfiles/f24_situation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/common/outcome_box.h"
#include "books/taxfiles/company_walk.h"
#include "books/taxfiles/screen_steps.h"
#include "books/taxfiles/tax_run.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_flags.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {
namespace {

// Column headings laid out to match formLines: folder 15, space, date 10, space, status 1, amount.
constexpr const char* kSituationHeader = "Ditta           Scadenza  Stato     Debito";
// Length of one record in an F24 file; bookLine reads offsets up to 1897 inside it.
constexpr size_t kRecord = 1900;

// Right-aligned in 14 columns; an amount that does not fit falls back to the unpadded Italian
// form.
std::string amount(Cents c) {
  std::string out;
  return c.appendItalian(out, 14) ? out : c.italian();
}

void formLines(Runtime& rt, const std::string& folder, std::vector<std::string>& out) {
  data::TableVisit f(rt, "f24");
  if (!f) return;
  f->setOrder(1);
  for (f->goTop(); !f->eof(); f->skip(1)) {
    // Only header rows are listed (SEZIONE and TRIBUTO blank); their DEBITO holds the form's
    // total.
    if (!trimmed(f->text("SEZIONE")).empty() || !trimmed(f->text("TRIBUTO")).empty()) continue;
    const Date due = f->value("SCADENZA").asDate();
    out.push_back(padRight(folder, 15) + " " + (due.empty() ? std::string(10, ' ') : due.format("dd/mm/yyyy")) + " " +
                  padRight(f->text("STATUS"), 1) + " " + amount(f->cents("DEBITO")));
  }
}

// Positions `from`..`to` (1-based) of a record.
std::string at(const std::string& r, size_t from, size_t to) {
  // A record too short for the range yields blanks of the range's width, so book lines keep their
  // columns.
  return r.size() >= to ? r.substr(from - 1, to - from + 1) : std::string(to - from + 1, ' ');
}

// The name comes from positions 438-481, or from 518-561 when those are blank. The total is
// right-aligned in 18 columns: "1.234,56" gets 10 spaces.
std::string bookLine(const std::string& m) {
  std::string name = at(m, 438, 481);
  if (trimmed(name).empty()) name = at(m, 518, 561);
  const std::string total = trimmed(at(m, 1873, 1887));
  return at(m, 2, 17) + " " + name + at(m, 1786, 1809) + std::string(18 - std::min<size_t>(18, total.size()), ' ') +
         total + " " + at(m, 1888, 1897);
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A and NN are declared in the caller's scope, so the layout sees them while dataPrint runs.
void printLines(Runtime& rt, const std::string& layout, std::vector<std::string> lines, PrivateScope& scope) {
  std::vector<Value> items;
  for (std::string& l : lines) items.push_back(Value::text(std::move(l)));
  scope.declare("A", Value::array(std::move(items)));
  scope.declare("NN", Value::number(1));
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text("*");
  (void)report::dataPrint(rt, request);
}

Value fnPrg582(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  // Padded to 8 so the form field has its width; after the form it is read back trimmed.
  Value& who = scope.declare("RESP", Value::text(padRight(proposedResponsible(rt), 8)));
  if (!askForm(rt, "ivatel")) return Value::logical(false);
  const std::vector<std::string> lines = f24SituationLines(rt, who.isText() ? trimmed(who.asText()) : "");
  if (lines.empty()) {
    common::tell(rt, common::Outcome::done("\xA7Nessuna azienda con Deleghe F24\xA7"));
    return Value::logical(false);
  }
  forms::PickOptions opts;
  opts.header = std::string("Situazione deleghe F24|") + kSituationHeader;
  forms::ArrayPickList(rt, lines, opts).run();
  if (!common::askYesNo(rt)("\xA7\xA7Stampo la situazione?\xA7\xA7")) return Value::logical(false);
  scope.declare("CANNO", Value::text(trimmed(rt.service<Variables>().text("CODAN"))));
  printLines(rt, "sitf24", lines, scope);
  return Value::logical(false);
}

std::vector<std::string> f24Files(Runtime& rt) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(TaxFileRun::folderPath(rt, "f24tel"), ec))
    if (e.is_regular_file(ec) && lowerAscii(e.path().extension().string()) == ".f24") out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

Value fnPrg584(Runtime& rt, Args&) {
  const std::vector<std::string> names = f24Files(rt);
  if (names.empty()) {
    common::tell(rt, common::Outcome::done("Non trovati file telematici F24"));
    return Value::logical(false);
  }
  // Every file starts unselected.
  Value flags = Value::array(std::vector<Value>(names.size(), Value::logical(false)));
  forms::PickOptions opts;
  opts.header = "Selezione deleghe F24";
  if (!forms::FlagPickList(rt, names, flags, opts).run()) return Value::logical(false);
  std::vector<std::string> files;
  for (size_t i = 0; i < names.size(); ++i)
    if (flags.asArray()->items[i].isLogical() && flags.asArray()->items[i].asLogical())
      files.push_back(readWhole(TaxFileRun::folderPath(rt, "f24tel") + names[i]));
  if (files.empty()) return Value::logical(false);
  const std::string book = f24AddressBook(files);
  const std::string path = std::filesystem::path(data::tempName(rt)).replace_filename("_tmp_rubf24.txt").string();
  std::ofstream(path, std::ios::binary) << book;
  std::vector<std::string> lines;
  std::istringstream in(book);
  // getline splits at '\n' only, so each line keeps the '\r' of the book's CRLF endings.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  PrivateScope scope(rt);
  printLines(rt, "prnfile", lines, scope);
  return Value::logical(false);
}

}  // namespace

std::vector<std::string> f24SituationLines(Runtime& rt, const std::string& responsible) {
  std::vector<std::string> out;
  CompanyWalk walk(rt);
  for (const common::CompanyFolder& c : walk.companies()) {
    if (!walk.open(c, "tabe\xA7" "f24")) {
      out.push_back(padRight(c.folder, 15) + "???");
      continue;
    }
    if (walk.inCharge(responsible)) formLines(rt, c.folder, out);
    rt.service<dbf::WorkAreas>().closeAll();
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string f24AddressBook(const std::vector<std::string>& files) {
  const std::string rule(115, '-');
  std::string out = "Rubrica F24\r\n" + rule + "\r\n" +
                    "Codice fiscale   Contribuente                                               ABI CAB C/C    Saldo delega "
                    "Data vers.\r\n" + rule + "\r\n";
  for (const std::string& file : files)
    for (size_t p = 0; p + kRecord <= file.size(); p += kRecord)
      if (file[p] == 'M') out += bookLine(file.substr(p, kRecord)) + "\r\n";
  return out;
}

void registerF24Situation(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg582, fnPrg582);
  f.add(names::kPrg584, fnPrg584);
}

}  // namespace kob::taxfiles
