// Validations of the company fields.
#include "books/company/company_checks.h"

#include <algorithm>

#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/common/form_field.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::company {
namespace {

constexpr const char* kNoCompany =
    "Codice ditta inesistente\nPer creare una nuova azienda occorre\nposizionarsi su un'azienda pilota ed "
    "eseguire\nl'opzione di copia azienda";


// The value being validated: the active field's, else `_VAR`.
Value fieldValue(Runtime& rt) {
  if (forms::FormEngine* f = common::currentForm(rt); f && f->active()) return f->active()->value();
  Value* v = rt.service<Variables>().find("_VAR");
  return v ? *v : Value();
}

}  // namespace

// A code that cannot be normalised gives an empty, rejected check. The name is filled only when
// exactly one folder under root+year carries the code, and it is blank-padded to at least 8. With
// mustExist false, any valid code is accepted.
CodeCheck CompanyChecks::code(const files::FileSystem& fs, std::string_view root, std::string_view year,
                              std::string_view typed, bool mustExist) {
  CodeCheck c;
  c.code = common::CompanyFolders::normalizeCode(typed);
  if (c.code.empty()) return c;
  auto found = common::CompanyFolders::withCode(fs, common::DataPaths::normalize(root) + std::string(year), c.code);
  if (found.size() == 1) {
    c.name = found.front().name;
    c.name.resize(std::max<size_t>(c.name.size(), 8), ' ');
  }
  c.accepted = !c.name.empty() || !mustExist;
  return c;
}

// Every blank is removed, not only the outer ones: "Ab C" becomes "AbC" padded with blanks to 8.
std::string CompanyChecks::name(std::string_view typed) {
  std::string out;
  for (char ch : typed)
    if (ch != ' ') out += ch;
  if (out.empty()) return out;
  out.resize(std::max<size_t>(out.size(), 8), ' ');
  return out;
}

// An empty normalised code fails without a message. Otherwise field 0 is rewritten to the
// three-digit code, field 1 gets the name when one was found, and a rejected code shows
// kNoCompany.
bool CompanyChecks::validateCode(Runtime& rt, std::string_view year, bool mustExist, std::string_view root) {
  Value v = fieldValue(rt);
  std::string typed = common::DataPaths::argText(v);
  CodeCheck c = code(rt.service<files::FileSystem>(), root, year, typed, mustExist);
  if (c.code.empty()) return false;
  common::setFormField(rt, 0, c.code);
  if (!c.name.empty()) common::setFormField(rt, 1, c.name);
  if (!c.accepted) forms::msgStop(rt, kNoCompany);
  return c.accepted;
}

// Field 0 is replaced by the padded name without blanks; an empty name fails without a message.
bool CompanyChecks::validateName(Runtime& rt) {
  std::string n = name(fieldValue(rt).asText());
  if (n.empty()) return false;
  common::setFormField(rt, 0, n);
  return true;
}

}  // namespace kob::company
