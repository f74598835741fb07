// The multi-company balance sheet.
#include "books/statements/multi_company.h"

#include "books/balance/balance_names.h"
#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/common/readable_companies.h"
#include "books/statements/comparatives.h"
#include "books/statements/sheet_source.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"

namespace kob::statements {
namespace {

// Puts the current company back (folder, code) and closes what the run
// opened, however it ends.
class CompanyGuard {
 public:
  // The folder and the company code are captured at construction, so the destructor restores the
  // values from before the run.
  explicit CompanyGuard(Runtime& rt)
      : rt_(rt), path_(rt.settings().defaultPath), code_(rt.service<Variables>().text("CODAZ")) {}
  ~CompanyGuard() {
    // Every open work area is closed before the company is restored, including any the caller had
    // open.
    rt_.service<dbf::WorkAreas>().closeAll();
    rt_.settings().defaultPath = path_;
    rt_.service<Variables>().setPublic("CODAZ", Value::text(code_));
  }
  CompanyGuard(const CompanyGuard&) = delete;
  CompanyGuard& operator=(const CompanyGuard&) = delete;

 private:
  Runtime& rt_;
  std::string path_, code_;
};

// The trial balance of the open company's journal over the period, in a
// fresh work table `prs`: its "G" records with a balance, netted.
std::optional<std::vector<ExcessRecord>> companyBalance(Runtime& rt, Date from, Date to, std::string& problem) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // The journal tables are opened and a fresh work table `prs` is made under a temporary name; if
  // either fails, the column ends with a problem text.
  if (!data::netAprFile(rt, "tabe\xA7pdc\xA7mov\xA7" "ana") ||
      !data::getAreaAlias(rt, "prs", "prs", "", data::tempName(rt, "_tmp_prsaz"), true, false)) {
    problem = "archivi non aperti";
    return std::nullopt;
  }
  // PROGSEQ builds the balance over the period; an empty optional means the function is not
  // registered.
  std::optional<Value> done = callIfRegistered(
      rt, balance::names::kProgSeq,
      {Value::date(from), Value::date(to), Value::text("N"), Value::number(0, 16, 2), Value::number(0, 16, 2)});
  if (!done) {
    problem = "situazione contabile: funzione non ancora disponibile.";
    return std::nullopt;
  }
  dbf::WorkArea& prs = *areas.find("prs");
  // Customer and supplier records are first gathered by record number, so the summary called on
  // each cannot disturb the walk over `prs`.
  std::vector<uint32_t> parties;
  prs.setOrder(1);
  for (prs.goTop(); !prs.eof(); prs.skip(1))
    if (prs.text("CONTIP") == "C" || prs.text("CONTIP") == "F") parties.push_back(prs.recno());
  for (uint32_t recno : parties) {
    prs.goTo(recno);
    // The summary runs with `prs` standing on each customer or supplier record.
    if (!callIfRegistered(rt, balance::names::kAggRiepCF)) {
      problem = "riepilogo clienti e fornitori: funzione non ancora disponibile.";
      return std::nullopt;
    }
  }
  dbf::WorkArea& pdc = *areas.find("pdc");
  std::vector<ExcessRecord> out;
  prs.setOrder(1);
  // A soft seek reaches the "G" records, which lie together in order 1; the loop stops at the
  // first record of another kind.
  prs.seek(Value::text("G"), true, false);
  for (; !prs.eof() && prs.text("CONTIP") == "G"; prs.skip(1)) {
    const Cents debit = prs.cents("DARE"), credit = prs.cents("AVERE");
    // An account is skipped when its debit and credit add up to zero.
    if ((debit + credit).count() == 0) continue;
    const Net n = Net::of(debit.count(), credit.count());
    const std::string code = prs.text("CODICE");
    ExcessRecord r(code, prs.text("SCONTO"), n.debit, n.credit);
    // The name and type come from this company's own chart.
    r.name = trimmed(chartField(pdc, code, "DENOMI"));
    r.type = trimmed(chartField(pdc, code, "TIPO"));
    out.push_back(std::move(r));
  }
  // The company's tables are closed before the next company's folder is set.
  areas.closeAll();
  return out;
}

}  // namespace

std::string centred(const std::string& text, size_t width) {
  // The text is cut at the width, and the odd blank goes to the right; for example, "ABC" in 8
  // gives 2 blanks, ABC, then 3 blanks.
  const std::string t = text.substr(0, width);
  const size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}

MultiCompany multiCompanyRecords(Runtime& rt, const std::array<std::string, 5>& codes, Date from, Date to) {
  MultiCompany m;
  const common::DataPaths paths(rt);
  const std::string year = std::to_string(from.year()), yearFolder = paths.yearFolder(year);
  const common::CompanyReach reach = common::readableCompanies(rt, yearFolder);
  // A typed code is listed as skipped when a company the user cannot read has that code.
  for (const common::CompanyFolder& c : reach.skipped) {
    for (const std::string& code : codes)
      if (!trimmed(code).empty() && c.code == common::CompanyFolders::normalizeCode(code)) m.skipped.push_back(c.folder);
  }
  // From here to the return, the current company is put back and every area closed, failures
  // included.
  CompanyGuard guard(rt);
  std::vector<std::vector<ExcessRecord>> columns;
  for (const std::string& raw : codes) {
    // Every code gets a column, empty codes included, so the five columns keep their positions for
    // sideBySide.
    columns.emplace_back();
    const std::string code = common::CompanyFolders::normalizeCode(raw);
    std::vector<common::CompanyFolder> found;
    for (const common::CompanyFolder& c : reach.readable)
      if (c.code == code) found.push_back(c);
    // A column stays blank in the heading when no code was typed, or when the code matches no
    // readable company or matches several.
    if (code.empty() || found.size() != 1) {
      m.heading += std::string(32, ' ');
      // A code with no readable folder but with a folder on disk belongs to a skipped company,
      // already listed, so it is not added to unknown.
      if (!code.empty() && found.empty() && !common::CompanyFolders::withCode(rt.service<files::FileSystem>(), yearFolder, code).empty())
        continue;  // left out: named in skipped
      if (!code.empty()) m.unknown.push_back(code);
      continue;
    }
    m.heading += centred(found[0].name + "." + code, 32);
    // Each company is made current, by its folder and CODAZ, before its balance is built.
    paths.set(year, found[0].folder);
    rt.service<Variables>().setPublic("CODAZ", Value::text(code));
    std::string problem;
    std::optional<std::vector<ExcessRecord>> column = companyBalance(rt, from, to, problem);
    if (!column) {
      // The first company that fails ends the run, with a message naming its folder; the columns
      // already built are not returned as records.
      m.failed = true;
      m.message = "Azienda " + found[0].folder + ": " + problem;
      return m;
    }
    columns.back() = std::move(*column);
  }
  // The heading ends with the consolidated column's title, 32 characters wide.
  m.heading += centred(" CONSOLIDATO", 32);
  m.records = sideBySide(columns);
  return m;
}

}  // namespace kob::statements
