// The municipality field of the party forms.
#include "books/masterdata/party_municipality.h"

#include "books/masterdata/form_values.h"
#include "books/masterdata/open_table.h"
#include "books/masterdata/party_lookups.h"
#include "books/common/form_field.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::masterdata {
namespace {

Municipality current(dbf::WorkArea& com) {
  // A municipality starts with country "IT" and the postal code found in its record.
  Municipality m{com.text("CODICE"), trimmed(com.text("COMUNE")), com.text("PROVINCIA"), com.text("CAP"), "IT"};
  if (m.province == "EE") {
    // A foreign state takes its country from the first two characters of CODNAZ, padded to two,
    // and has no postal code: five blanks.
    m.country = padRight(trimmed(com.text("CODNAZ")).substr(0, 2), 2);
    m.postcode = std::string(5, ' ');
  }
  return m;
}

// The one municipality whose name begins with `name`; the list when there
// are several. Nothing when none was found or chosen.
std::optional<std::string> codeByName(Runtime& rt, dbf::WorkArea& com, const std::string& name) {
  {
    data::TableVisit kept(com);
    com.setOrder(2);
    // The lookup is done by name in order 2; reaching end of file means nothing matched.
    if (!com.seek(Value::text(name), true, false) || com.eof()) return std::nullopt;
    // The record reached must actually begin with `name`, otherwise no municipality matches.
    if (com.text("COMUNE").rfind(name, 0) != 0) return std::nullopt;
    const std::string first = com.text("CODICE");
    com.skip(1);
    // When the next record no longer begins with `name` the match is unique: "ROMA" then
    // "ROMAGNANO" is two matches, "ROMA" then "RONCO" is one.
    if (com.eof() || com.text("COMUNE").rfind(name, 0) != 0) return first;
  }
  // With several matches the inner block has already ended, and the list opens by name from
  // `name`.
  return pickMunicipality(rt, name);
}

}  // namespace

std::optional<Municipality> findMunicipality(Runtime& rt, const std::string& code) {
  dbf::WorkArea* com = openTable(rt, "com");
  if (!com || trimmed(code).empty()) return std::nullopt;
  data::TableVisit kept(*com);
  com->setOrder(1);
  // The code is trimmed and padded to 6 for the order-1 seek; callers zero-pad first, so "15146"
  // reaches here as "015146".
  if (!(com->seek(Value::text(padRight(trimmed(code), 6)), false, false) && com->found())) return std::nullopt;
  return current(*com);
}

std::optional<Municipality> municipalityOfPlace(Runtime& rt, const std::string& name, const std::string& postcode) {
  dbf::WorkArea* com = openTable(rt, "com");
  if (!com) return std::nullopt;
  data::TableVisit kept(*com);
  const std::string wanted = upperAscii(trimmed(name));
  if (!wanted.empty()) {
    com->setOrder(2);
    // Only an exact match of the whole trimmed name counts here, and foreign states are skipped.
    if (com->seek(Value::text(wanted), true, false) && !com->eof() && trimmed(com->text("COMUNE")) == wanted &&
        com->text("PROVINCIA") != "EE")
      return current(*com);
  }
  const std::string cap = trimmed(postcode);
  // The postal code is used only when it is exactly five digits; anything else gives nothing.
  if (cap.size() != 5 || !digitsOnly(cap)) return std::nullopt;
  com->setOrder(1);
  // Order 1 is walked from the top, so the first Italian municipality by code with this postal
  // code is the one returned.
  for (com->goTop(); !com->eof(); com->skip(1))
    if (com->text("CAP") == cap && com->text("PROVINCIA") != "EE") return current(*com);
  return std::nullopt;
}

std::string postcodeFor(const Municipality& m, const std::string& typed) {
  // A foreign state always gets blanks, whatever was typed.
  if (m.province == "EE") return std::string(5, ' ');
  // For municipality "20100": typed "20121" is kept, typed "10121" gives "20100", and a typed code
  // shorter than 3 characters also gives "20100".
  if (typed.size() >= 3 && typed.substr(0, 3) == m.postcode.substr(0, 3)) return typed;
  return m.postcode;
}

bool ctrlCom(Runtime& rt) {
  const std::string typed = upperAscii(trimmed(varText(rt)));
  // The code is written back at the field's width, and at least 6 wide.
  const size_t width = std::max<size_t>(varText(rt).size(), 6);
  if (typed.empty()) return true;
  std::string code;
  if (digitsOnly(typed)) {
    if (typed.size() > 6) return false;
    // Up to 6 digits are zero-padded: "15146" gives "015146"; 7 digits are refused.
    code = std::string(6 - typed.size(), '0') + typed;
  } else {
    dbf::WorkArea* com = openTable(rt, "com");
    if (!com) return false;
    std::optional<std::string> found = codeByName(rt, *com, typed);
    if (!found) return false;
    code = *found;
  }
  // Codes from either path must still match a municipality record before they are accepted.
  if (!findMunicipality(rt, code)) return false;
  setVar(rt, Value::text(padRight(code, width)));
  return dispCom(rt);
}

bool dispCom(Runtime& rt) {
  // Only the first 6 characters of the field are used as the code; a code that matches nothing
  // leaves the following fields alone and still passes.
  const std::optional<Municipality> m = findMunicipality(rt, varText(rt).substr(0, std::min<size_t>(6, varText(rt).size())));
  if (!m) return true;
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (!form || !form->active()) return true;
  const int pos = form->activePos();
  // The postal code already typed is read from the field after the active one, so postcodeFor can
  // decide whether to keep it.
  const Value cap = pos + 1 <= form->size() ? form->get(pos + 1).value() : Value();
  common::setFormField(rt, 1, postcodeFor(*m, cap.isText() ? cap.textCopy() : std::string()));
  common::setFormField(rt, 2, padRight(m->name, 36));
  common::setFormField(rt, 3, m->province);
  // Only the three fields that follow, those within the form and not hidden, are redrawn.
  for (int k = 1; k <= 3 && pos + k <= form->size(); ++k)
    if (!form->get(pos + k).hidden()) form->get(pos + k).display(rt.service<Console>().screen());
  // The country is set only in forms that have `ana->nazion`: "IT", or the foreign state's code.
  if (form->getPos("ana->nazion") > 0) setFieldText(rt, "ana->nazion", m->country);
  return true;
}

}  // namespace kob::masterdata
