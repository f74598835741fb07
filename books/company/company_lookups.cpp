// The look-ups of the company and year forms.
#include "books/company/company_lookups.h"

#include <algorithm>

#include "books/common/data_paths.h"
#include "books/common/form_field.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/form_engine.h"
#include "vorlan/forms/msgbox.h"
#include "vorlan/forms/picklist_array.h"

namespace kob::company {
namespace {


// Writes the active field (offset 0) or a neighbour of it.
int pick(Runtime& rt, std::vector<std::string> items, std::string header) {
  forms::PickOptions opts;
  opts.header = std::move(header);
  opts.anchor = forms::activeAnchor(rt);
  return forms::ArrayPickList(rt, std::move(items), std::move(opts)).run();
}

}  // namespace

std::vector<std::string> CompanyLookups::rows(std::vector<common::CompanyFolder>& folders, bool byCode) {
  auto row = [byCode](const common::CompanyFolder& f) {
    return byCode ? padAtLeast(f.code, 5) + padAtLeast(lowerAscii(f.name), 8)
                  : padAtLeast(lowerAscii(f.name), 10) + padAtLeast(f.code, 3);
  };
  std::sort(folders.begin(), folders.end(),
            [&](const common::CompanyFolder& a, const common::CompanyFolder& b) { return row(a) < row(b); });
  std::vector<std::string> out;
  for (const common::CompanyFolder& f : folders) out.push_back(row(f));
  return out;
}

bool CompanyLookups::pickCompany(Runtime& rt, std::string_view yearFolder, bool byCode, std::string_view noneMessage) {
  std::vector<common::CompanyFolder> folders = common::CompanyFolders::all(rt.service<files::FileSystem>(), yearFolder);
  if (folders.empty()) {
    forms::msgStop(rt, noneMessage, "ERRORE");
    return false;
  }
  std::vector<std::string> items = rows(folders, byCode);
  int chosen = pick(rt, items, byCode ? "Selezione azienda|Cod   Azienda" : "Selezione azienda|Azienda  Cod");
  if (chosen < 1) return false;
  const common::CompanyFolder& f = folders[static_cast<size_t>(chosen - 1)];
  std::string name = padAtLeast(f.name, 8);
  common::setFormField(rt, 0, byCode ? f.code : name);
  common::setFormField(rt, byCode ? 1 : -1, byCode ? name : f.code);
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

bool CompanyLookups::companyOfForm(Runtime& rt, bool byCode, bool currentYear) {
  common::DataPaths paths(rt);
  std::string folder = currentYear ? paths.yearFolder(common::DataPaths::variableText(rt, "CODAN"))
                                   : common::DataPaths::normalize(common::DataPaths::variableText(rt, "DATI")) + common::DataPaths::variableText(rt, "ANNO");
  return pickCompany(rt, folder, byCode, "Esercizio non attivo");
}

bool CompanyLookups::companyOfRoot(Runtime& rt, bool byCode, std::string_view root, std::string_view year) {
  std::string folder = common::DataPaths::normalize(root) + std::string(year) + "/";
  return pickCompany(rt, folder, byCode, "\xA7" "Esercizio non attivo\xA7");
}

bool CompanyLookups::rootFromHistory(Runtime& rt) {
  Value* history = rt.service<Variables>().find("APATHS");
  std::vector<std::string> items = history ? forms::ArrayPickList::itemsOf(*history) : std::vector<std::string>{};
  int chosen = pick(rt, items, "Cronologia percorso dei dati");
  if (chosen < 1) return false;
  common::setFormField(rt, 0, padAtLeast(items[static_cast<size_t>(chosen - 1)], common::kRootWidth));
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

bool CompanyLookups::rootFromDialog(Runtime& rt) {
  std::optional<Value> chosen = callIfRegistered(rt, "SHBROWSEFORFOLDER");
  if (!chosen) return false;
  std::string folder = common::DataPaths::argText(*chosen);
  if (!folder.empty()) common::setFormField(rt, 0, padAtLeast(folder, common::kRootWidth));
  return false;
}

}  // namespace kob::company
