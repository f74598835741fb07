// The look-ups of the company and year forms.
#include "books/company/company_lookups.h"

#include <algorithm>
#include <map>

#include "books/common/code_table_file.h"
#include "books/common/data_paths.h"
#include "books/common/form_field.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/report_names.h"

namespace kob::company {
namespace {

// The column line after the bar matches the row layout of rows(): by code, the code padded to 5
// and the folder name to 9; by name, the folder name padded to 10 and then the code to 5.
constexpr const char* kHeaderByCode = "Selezione azienda|Cod  Cartella Ragione sociale";
constexpr const char* kHeaderByName = "Selezione azienda|Cartella  Cod  Ragione sociale";

// Writes the active field (offset 0) or a neighbour of it.
int pick(Runtime& rt, std::vector<std::string> items, std::string header) {
  // The list is anchored at the form's active field; callers read the result as the 1-based
  // position of the chosen item, and anything below 1 as no choice.
  forms::PickOptions opts;
  opts.header = std::move(header);
  opts.anchor = forms::activeAnchor(rt);
  return forms::ArrayPickList(rt, std::move(items), std::move(opts)).run();
}

}  // namespace

std::vector<std::string> CompanyLookups::rows(std::vector<common::CompanyFolder>& folders, bool byCode,
                                              const std::map<std::string, std::string>& names) {
  // By code, "001" and folder name "ROSSI" give "001  rossi    " followed by the company name
  // found for the folder in `names`, or nothing when it is not there; padAtLeast never cuts, so a
  // longer name pushes the columns right.
  auto row = [&](const common::CompanyFolder& f) {
    auto name = names.find(f.folder);
    return (byCode ? padAtLeast(f.code, 5) + padAtLeast(lowerAscii(f.name), 9)
                   : padAtLeast(lowerAscii(f.name), 10) + padAtLeast(f.code, 5)) +
           (name == names.end() ? std::string() : name->second);
  };
  // Sorting on the displayed text keeps `folders` in the same order as the rows, so pickCompany
  // can map the chosen position back to its folder; each comparison rebuilds both rows.
  std::sort(folders.begin(), folders.end(),
            [&](const common::CompanyFolder& a, const common::CompanyFolder& b) { return row(a) < row(b); });
  std::vector<std::string> out;
  for (const common::CompanyFolder& f : folders) out.push_back(row(f));
  return out;
}

bool CompanyLookups::pickCompany(Runtime& rt, std::string_view yearFolder, bool byCode, std::string_view noneMessage) {
  std::vector<common::CompanyFolder> folders = common::CompanyFolders::all(rt.service<files::FileSystem>(), yearFolder);
  // With no company folder in the year, the user is stopped and no list is shown.
  if (folders.empty()) {
    forms::msgStop(rt, noneMessage, "ERRORE");
    return false;
  }
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::map<std::string, std::string> names;
  // The year folder is normalized once so that appending each folder name gives the company folder
  // read by companyName.
  const std::string year = common::DataPaths::normalize(yearFolder);
  for (const common::CompanyFolder& f : folders)
    names[f.folder] = common::CodeTableFile::companyName(fs, year + f.folder, f.code);
  std::vector<std::string> items = rows(folders, byCode, names);
  int chosen = pick(rt, items, byCode ? kHeaderByCode : kHeaderByName);
  // A list left without a choice writes nothing and queues no key.
  if (chosen < 1) return false;
  const common::CompanyFolder& f = folders[static_cast<size_t>(chosen - 1)];
  // The folder name is padded to 8, as CompanyName::fromCode pads.
  std::string name = padAtLeast(f.name, 8);
  // By code, the code goes into the active field and the name into the next field (offset 1); by
  // name, the name goes into the active field and the code into the previous one (offset -1).
  common::setFormField(rt, 0, byCode ? f.code : name);
  common::setFormField(rt, byCode ? 1 : -1, byCode ? name : f.code);
  // The queued Enter makes the form accept the written field, as if the user had confirmed it.
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

bool CompanyLookups::companyOfForm(Runtime& rt, bool byCode, bool currentYear) {
  common::DataPaths paths(rt);
  // With the flag, the year folder comes from the data root and CODAN; otherwise it is DATI
  // normalized, followed by ANNO.
  std::string folder = currentYear ? paths.yearFolder(common::DataPaths::variableText(rt, "CODAN"))
                                   : common::DataPaths::normalize(common::DataPaths::variableText(rt, "DATI")) + common::DataPaths::variableText(rt, "ANNO");
  return pickCompany(rt, folder, byCode, "Esercizio non attivo");
}

bool CompanyLookups::companyOfRoot(Runtime& rt, bool byCode, std::string_view root, std::string_view year) {
  // The year folder is root, then year, then a slash.
  std::string folder = common::DataPaths::normalize(root) + std::string(year) + "/";
  return pickCompany(rt, folder, byCode, "\xA7" "Esercizio non attivo\xA7");
}

bool CompanyLookups::rootFromHistory(Runtime& rt) {
  Value* history = rt.service<Variables>().find("APATHS");
  // Without APATHS the picker is still shown, with an empty list.
  std::vector<std::string> items = history ? forms::ArrayPickList::itemsOf(*history) : std::vector<std::string>{};
  int chosen = pick(rt, items, "Cronologia percorso dei dati");
  if (chosen < 1) return false;
  // The chosen root is padded to kRootWidth so that it fills the whole field.
  common::setFormField(rt, 0, padAtLeast(items[static_cast<size_t>(chosen - 1)], common::kRootWidth));
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

bool CompanyLookups::rootFromDialog(Runtime& rt) {
  // When no folder dialog is registered, nothing is returned and the field is left as it is.
  std::optional<Value> chosen = callIfRegistered(rt, report::names::kShBrowseForFolder);
  if (!chosen) return false;
  std::string folder = common::DataPaths::argText(*chosen);
  // An empty result from the dialog leaves the field unchanged.
  if (!folder.empty()) common::setFormField(rt, 0, padAtLeast(folder, common::kRootWidth));
  return false;
}

}  // namespace kob::company
