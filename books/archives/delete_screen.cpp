// Form "cambio" for the company to delete, the questions and the deletion.
#include "books/archives/delete_screen.h"

#include <filesystem>

#include "books/archives/target_company.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::archives {

namespace {

// The current company folder's name part ("pilota" of ".../2024/pilota.999").
std::string currentName(Runtime& rt) {
  // Trailing slashes are stripped first, because the filename of a path that ends in '/' is empty;
  // "/d/2024/pilota.999/" gives the leaf "pilota.999" and the name "pilota".
  std::string folder = common::DataPaths(rt).current();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string leaf = std::filesystem::path(folder).filename().string();
  // A leaf with no dot is returned whole, since find gives npos and substr then takes everything.
  return leaf.substr(0, leaf.find('.'));
}

// The form's variables live in a private scope only while the form runs. Nothing is returned when
// the form is missing, when the entry is cancelled or when the name is left blank.
std::optional<CompanyPlace> askCompany(Runtime& rt) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "cambio");
  if (!form) return std::nullopt;
  PrivateScope scope(rt);
  std::string root = common::DataPaths(rt).root();
  // The root is padded to kRootWidth and the name to 8 so the form's fields start at full width;
  // longer values are kept whole, never cut.
  root.resize(std::max(root.size(), common::kRootWidth), ' ');
  std::string name = upperAscii(currentName(rt));
  name.resize(std::max<size_t>(name.size(), 8), ' ');
  scope.declare("DATI", Value::text(root));
  scope.declare("ANNO", Value::text(formText(rt, "CODAN")));
  scope.declare("AZIE", Value::text(formText(rt, "CODAZ")));
  scope.declare("DESAZ", Value::text(name));
  scope.declare("EDITFOLDER", Value::logical(false));
  scope.declare("APATHS", Value::array(std::vector<Value>{}));
  if (!forms::dataEntry(rt, *form)) return std::nullopt;
  CompanyPlace p{common::DataPaths::normalize(formText(rt, "DATI")), formText(rt, "ANNO"), formText(rt, "DESAZ"), formText(rt, "AZIE")};
  if (p.name.empty()) return std::nullopt;
  return p;
}

// Code, year and normalized root must all match. The same code in another year or under another
// root is not the current company and may be deleted.
bool isCurrent(Runtime& rt, const CompanyPlace& p) {
  return p.code == formText(rt, "CODAZ") && p.year == formText(rt, "CODAN") &&
         p.root == common::DataPaths::normalize(common::DataPaths(rt).root());
}

// The second question is shown only after a yes to the first; both answers must be yes.
bool confirmed(Runtime& rt, const CompanyPlace& p) {
  const std::string who = p.code + "(" + p.name + ")";
  return forms::msgNoYes(rt, "\xA7" "Confermi la cancellazione definitiva\xA7\xA7" "dell'azienda " + who + "\xA7") &&
         forms::msgNoYes(rt, "\xA7L'operazione \xE8 irreversibile. Procedi con la cancellazione\xA7\xA7" "dell'azienda " +
                                 who + "\xA7");
}

Value fnPrg514(Runtime& rt, Args&) {
  if (!users::okUte(rt, 1)) return Value::nil();
  std::optional<CompanyPlace> p = askCompany(rt);
  // The work areas opened by the form are closed whether the entry was confirmed or cancelled,
  // before anything is deleted.
  rt.service<dbf::WorkAreas>().closeAll();
  if (!p) return Value::nil();
  if (isCurrent(rt, *p)) {
    forms::msgStop(rt, "\xA7Impossibile cancellare l'azienda corrente:\xA7\xA7"
                       "posizionarsi su un'altra azienda e/o in un altro esercizio\xA7");
    return Value::nil();
  }
  // companyFree is checked before the two questions, so the user is asked only when the folder can
  // actually go.
  if (!companyFree(rt, *p) || !confirmed(rt, *p)) return Value::nil();
  common::tell(rt, deleteCompanyFolder(companyFolder(*p)));
  return Value::nil();
}

}  // namespace

void registerDeleteScreen(Runtime& rt) { rt.functions().add("PRG514", fnPrg514); }

}  // namespace kob::archives
