// VAT codes: normalising, reading the rate, the field check, the list, the
// deletion condition and the save step.
#include "books/masterdata/codes_vat.h"

#include "books/common/journal_row.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/form_values.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::masterdata {

using common::MovField;

namespace {

// The letters are tried in this order, not in the order they appear in the code, so "22XI" yields
// "I".
constexpr std::string_view kFlagOrder = "IEXYSRMA";
// In `salvaLiq`, a code whose number reaches this value is saved with rate 0, whatever the form
// holds.
constexpr int kNonTaxableFrom = 50;

// The journal `mov` of the year, opened when it is not; `opened` says
// whether this call opened it. The selected work area is kept.
dbf::WorkArea* journal(Runtime& rt, bool& opened) {
  // An already open journal is returned with `opened` false, so the caller closes it only when
  // this call opened it. The work area that was selected before is selected again after the open.
  auto& areas = rt.service<dbf::WorkAreas>();
  opened = false;
  if (dbf::WorkArea* a = areas.find("mov")) return a;
  const int old = areas.currentNumber();
  opened = data::getArea(rt, "mov", false, false);
  if (areas.area(old)) areas.select(old);
  return opened ? areas.find("mov") : nullptr;
}

// The whole journal is scanned in natural order, stopping at the first match. The order and record
// position are restored afterwards, so the caller's view of `mov` is unchanged. A row matches only
// when its letter is "I" or "J" and its VAT code equals `aliquo` exactly.
bool vatRowCarries(dbf::WorkArea& mov, const std::string& aliquo) {
  const uint32_t back = mov.recno();
  const int order = mov.order();
  mov.setOrder(0);
  bool found = false;
  for (mov.goTop(); !mov.eof() && !found; mov.skip(1)) {
    const std::string riga = mov.text(MovField::kLetter);
    found = (riga == "I" || riga == "J") && mov.text(MovField::kVatCode) == aliquo;
  }
  mov.setOrder(order);
  mov.goTo(back);
  return found;
}

}  // namespace

// The code is upper-cased before the search, so "4r" gives "R". It returns an empty string when no
// flag letter is present.
std::string vatFlag(std::string_view code) {
  const std::string upper = upperAscii(code);
  for (char c : kFlagOrder)
    if (upper.find(c) != std::string::npos) return std::string(1, c);
  return {};
}

// Only leading blanks are skipped, so "I22" gives 0. The loop stops as soon as the number passes
// 9999, which keeps long digit strings from overflowing.
int vatCodeNumber(std::string_view code) {
  size_t i = 0;
  while (i < code.size() && code[i] == ' ') ++i;
  int n = 0;
  for (; i < code.size() && code[i] >= '0' && code[i] <= '9'; ++i) {
    n = n * 10 + (code[i] - '0');
    if (n > 9999) return n;
  }
  return n;
}

// The width is 3 without a flag and 2 with one. For example, " 4r" gives " 4R", "22" gives " 22",
// and "150I" is refused because 150 needs 3 digits.
std::optional<std::string> normalisedVatCode(std::string_view typed) {
  const int n = vatCodeNumber(typed);
  if (n <= 0) return std::nullopt;
  const std::string flag = vatFlag(typed);
  const std::string digits = std::to_string(n);
  const size_t width = flag.empty() ? 3 : 2;
  if (digits.size() > width) return std::nullopt;
  return std::string(width - digits.size(), ' ') + digits + flag;
}

// Only the first three characters form the key. A missing record gives 0.0, and so does a FILLER
// that does not start with a number.
double vatRate(Runtime& rt, std::string_view code) {
  const std::optional<CodeRecord> r = findCode(rt, "I", slice(code, 1, 3));
  return r ? parseNumber(slice(r->filler, 1, 5)) : 0.0;
}

bool ctrlAliva(Runtime& rt) {
  const std::string typed = varText(rt);
  const std::optional<std::string> code = normalisedVatCode(typed);
  if (!code) return false;
  // The normalised code is padded back to the typed length, with at least 3 characters, so "4r   "
  // becomes " 4R  ".
  setVar(rt, Value::text(padRight(*code, std::max<size_t>(typed.size(), 3))));
  return true;
}

bool pstPiva(Runtime& rt) {
  if (leavingWithF3(rt)) return true;
  const std::optional<std::string> code = normalisedVatCode(varText(rt));
  // The code must both normalise and exist as a kind "I" record; otherwise the field is refused.
  if (!code || !findCode(rt, "I", *code)) return false;
  setVar(rt, Value::text(padRight(*code, 5)));
  return true;
}

bool lkpIva(Runtime& rt) {
  dbf::WorkArea* tabe = codeTable(rt);
  if (!tabe) return false;
  forms::TablePickSpec pick;
  pick.table = Value::text("tabe");
  pick.order = Value::integer(1);
  pick.line = Value::text("tabe->codice+\" - \"+tabe->descr");
  pick.start = Value::text("I");
  pick.scopeTop = pick.scopeBottom = Value::text("I");
  forms::PickOptions opts;
  opts.header = "Cod - Descrizione";
  opts.footer = "Selezione codici IVA";
  opts.anchor = forms::activeAnchor(rt);
  const uint32_t back = tabe->recno();
  if (!forms::TablePickList(rt, pick, opts).run()) return false;
  const std::string code = tabe->text("CODICE");
  tabe->goTo(back);
  return chooseIntoField(rt, padRight(code, 5));
}

// COD holds the kind in its first character, so the code starts at the second. The three-character
// code gets two trailing blanks before being compared with the journal's VAT code. When the
// journal cannot be opened, the deletion is refused.
bool noMovAliva(Runtime& rt) {
  const std::string code = slice(rt.service<Variables>().text("COD"), 2, 3);
  bool opened = false;
  dbf::WorkArea* mov = journal(rt, opened);
  if (!mov) return false;
  const bool used = vatRowCarries(*mov, code + "  ");
  if (opened) rt.service<dbf::WorkAreas>().close(mov->number());
  if (used) forms::msgStop(rt, kVatInUse);
  return !used;
}

// The rate is written as "99.99", so 22 becomes "22.00" and 4 becomes " 4.00". Suspension, nature
// and regime are cut to 1, 5 and 4 characters at positions 6, 7 and 12. Other FILLER positions are
// kept from the current record.
bool salvaLiq(Runtime& rt) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  const std::string code = slice(rt.service<Variables>().text("COD"), 2, 3);
  const bool nonTaxable = vatCodeNumber(code) >= kNonTaxableFrom;
  const double rate = nonTaxable ? 0.0 : formNumber(rt, "vidiva", kVatRate);
  std::string filler = currentCode(*tabe).filler;
  place(filler, 1, formatFixed(rate, 5, 2));
  place(filler, 6, slice(formText(rt, "vidiva", kVatSuspension), 1, 1));
  place(filler, 7, slice(formText(rt, "vidiva", kVatNature), 1, 5));
  place(filler, 12, slice(formText(rt, "vidiva", kVatRegime), 1, 4));
  writeCode(*tabe, "I", code, formText(rt, "vidiva", kVatName), filler);
  return true;
}

}  // namespace kob::masterdata
