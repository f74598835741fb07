// The company's name shown by the company selection.
#include "books/company/selection/selection_name.h"

#include "books/common/code_table_file.h"
#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/common/form_field.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::company {

// The year folder is the normalised root followed by the trimmed year and "/". When zero or
// several company folders carry the code, the name is empty, so an ambiguous code shows blanks.
std::string SelectionName::of(files::FileSystem& fs, std::string_view root, std::string_view year,
                              std::string_view code) {
  const std::string yearFolder = common::DataPaths::normalize(root) + std::string(trimmed(year)) + "/";
  const std::vector<common::CompanyFolder> found =
      common::CompanyFolders::withCode(fs, yearFolder, common::CompanyFolders::normalizeCode(code));
  if (found.size() != 1) return {};
  return common::CodeTableFile::companyName(fs, yearFolder + found.front().folder, found.front().code);
}

namespace {

// What the form's field of `source` holds now (the privates take it only when
// the form is confirmed), else the private `name`.
std::string shownText(Runtime& rt, forms::FormEngine& form, std::string_view source, std::string_view name) {
  // getPos gives 0 when the form has no such field, and the private variable is read instead.
  const int pos = form.getPos(source);
  if (pos == 0) return common::DataPaths::variableText(rt, name);
  return common::DataPaths::argText(form.get(pos).value());
}

}  // namespace

// Nothing is written when there is no running form or it has no DESAZ field. The result is true in
// every case, so this decode never stops the form.
bool SelectionName::show(Runtime& rt) {
  forms::FormEngine* form = common::currentForm(rt);
  const int pos = form ? form->getPos("M->DesAz") : 0;
  if (pos == 0) return true;
  const forms::VrlGet& field = form->get(pos);
  const std::string name = of(rt.service<files::FileSystem>(), shownText(rt, *form, "M->Dati", "DATI"),
                              shownText(rt, *form, "M->Anno", "ANNO"), shownText(rt, *form, "M->Azie", "AZIE"));
  // The name starts one column past the field's end, measured by its input length when that is
  // set, else by its display width. It is cut and padded to kWidth (30), so a short name
  // overwrites a longer one shown before.
  const int width = field.inputLen() > 0 ? field.inputLen() : field.displayWidth();
  rt.service<Console>().screen().write(field.row(), field.col() + width + 1,
                                       padRight(name.substr(0, kWidth), kWidth), form->standardColour());
  return true;
}

}  // namespace kob::company
