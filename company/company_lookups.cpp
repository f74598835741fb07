// The look-ups of the company and year forms.
#include "company/company_lookups.h"

#include <algorithm>

#include "company/data_paths.h"
#include "company/form_field.h"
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

// The width the data-root field is padded to when it is filled from the history or from the folder
// dialog.
constexpr size_t kRootWidth = 40;

// Writes the active field (offset 0) or a neighbour of it.
int pick(Runtime& rt, std::vector<std::string> items, std::string header) {
  // The list is anchored at the active field. The result is the 1-based index of the chosen item,
  // and a value below 1 means nothing was chosen.
  forms::PickOptions opts;
  opts.header = std::move(header);
  opts.anchor = forms::activeAnchor(rt);
  return forms::ArrayPickList(rt, std::move(items), std::move(opts)).run();
}

}  // namespace

// Sorts `folders` in place by the same text it displays, so item i of the result matches
// folders[i]. byCode: the code padded to 5, then the lowercased name padded to 8. Otherwise the
// lowercased name padded to 10, then the code padded to 3.
std::vector<std::string> CompanyLookups::rows(std::vector<CompanyFolder>& folders, bool byCode) {
  auto row = [byCode](const CompanyFolder& f) {
    return byCode ? padAtLeast(f.code, 5) + padAtLeast(lowerAscii(f.name), 8)
                  : padAtLeast(lowerAscii(f.name), 10) + padAtLeast(f.code, 3);
  };
  std::sort(folders.begin(), folders.end(),
            [&](const CompanyFolder& a, const CompanyFolder& b) { return row(a) < row(b); });
  std::vector<std::string> out;
  for (const CompanyFolder& f : folders) out.push_back(row(f));
  return out;
}

bool CompanyLookups::pickCompany(Runtime& rt, std::string_view yearFolder, bool byCode, std::string_view noneMessage) {
  std::vector<CompanyFolder> folders = CompanyFolders::all(rt.service<files::FileSystem>(), yearFolder);
  // A year folder with no companies shows `noneMessage` and offers no list.
  if (folders.empty()) {
    forms::msgStop(rt, noneMessage, "ERRORE");
    return false;
  }
  std::vector<std::string> items = rows(folders, byCode);
  int chosen = pick(rt, items, byCode ? "Selezione azienda|Cod   Azienda" : "Selezione azienda|Azienda  Cod");
  if (chosen < 1) return false;
  // The 1-based choice indexes `folders`; this holds because rows() sorted the folders in the
  // order of `items`.
  const CompanyFolder& f = folders[static_cast<size_t>(chosen - 1)];
  std::string name = padAtLeast(f.name, 8);
  // byCode: the active field gets the code and the next field the name. Otherwise the active field
  // gets the name and the previous field (offset -1) gets the code.
  setFormField(rt, 0, byCode ? f.code : name);
  setFormField(rt, byCode ? 1 : -1, byCode ? name : f.code);
  // Enter is queued so the form accepts the filled field. The look-up itself always returns false.
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

bool CompanyLookups::companyOfForm(Runtime& rt, bool byCode, bool currentYear) {
  DataPaths paths(rt);
  // For the current year the folder comes from CODAN through yearFolder. Otherwise it is the
  // normalized DATI followed by ANNO.
  std::string folder = currentYear ? paths.yearFolder(DataPaths::variableText(rt, "CODAN"))
                                   : DataPaths::normalize(DataPaths::variableText(rt, "DATI")) + DataPaths::variableText(rt, "ANNO");
  return pickCompany(rt, folder, byCode, "Esercizio non attivo");
}

bool CompanyLookups::companyOfRoot(Runtime& rt, bool byCode, std::string_view root, std::string_view year) {
  std::string folder = DataPaths::normalize(root) + std::string(year) + "/";
  return pickCompany(rt, folder, byCode, "\xA7" "Esercizio non attivo\xA7");
}

bool CompanyLookups::rootFromHistory(Runtime& rt) {
  Value* history = rt.service<Variables>().find("APATHS");
  // Without an APATHS variable the list is empty.
  std::vector<std::string> items = history ? forms::ArrayPickList::itemsOf(*history) : std::vector<std::string>{};
  int chosen = pick(rt, items, "Cronologia percorso dei dati");
  if (chosen < 1) return false;
  setFormField(rt, 0, padAtLeast(items[static_cast<size_t>(chosen - 1)], kRootWidth));
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

bool CompanyLookups::rootFromDialog(Runtime& rt) {
  // When SHBROWSEFORFOLDER is not registered, or the dialog gives an empty folder, the field is
  // left untouched. Unlike rootFromHistory, no Enter is queued here.
  std::optional<Value> chosen = callIfRegistered(rt, "SHBROWSEFORFOLDER");
  if (!chosen) return false;
  std::string folder = DataPaths::argText(*chosen);
  if (!folder.empty()) setFormField(rt, 0, padAtLeast(folder, kRootWidth));
  return false;
}

}  // namespace kob::company
