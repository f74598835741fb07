// TGSTTAB, TABEDIT, FINDNEXTCOD and KOB_CALLAVAIL.
#include "books/masterdata/codes_edit.h"

#include <algorithm>
#include <cmath>

#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_vat.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/table_right.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {
namespace {


// Sets the read-only flag of the table editor for its lifetime and puts back the value it found
// when it ends.
class ReadOnlyScope {
 public:
  ReadOnlyScope(Runtime& rt, bool on) : mode_(rt.service<TableEditMode>()), old_(mode_.readOnly) {
    mode_.readOnly = on;
  }
  ~ReadOnlyScope() { mode_.readOnly = old_; }
  ReadOnlyScope(const ReadOnlyScope&) = delete;
  ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

 private:
  TableEditMode& mode_;
  bool old_;
};

std::string zeroPadded(uint64_t n, size_t width) {
  std::string s = std::to_string(n);
  // A number wider than `width` is returned unpadded.
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

uint64_t codeNumber(const std::string& code) {
  const double v = parseNumber(code);
  return v > 0 ? static_cast<uint64_t>(v) : 0;
}

// The code a TGSTTAB call opens; nothing when there is none.
std::optional<std::string> codeToOpen(Runtime& rt, const std::string& kind, int length) {
  const std::string typed = trimmed(varText(rt));
  // VAT codes go through normalisedVatCode and document types are upper-cased and padded to 3,
  // with no numbering.
  if (kind == "I") return normalisedVatCode(typed);
  if (kind == "C") {
    if (typed.empty()) return std::nullopt;
    return padRight(upperAscii(typed), 3);
  }
  const size_t width = static_cast<size_t>(std::clamp(length, 1, 3));
  // A blank or all-zero code asks for the next free code of the kind: findNextCod asks for
  // confirmation, and a refusal or full numbering opens nothing.
  if (typed.empty() || (digitsOnly(typed) && codeNumber(typed) == 0)) {
    dbf::WorkArea* tabe = codeTable(rt);
    if (!tabe) return std::nullopt;
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), tabe->number());
    const std::string code = findNextCod(rt, kind, 1, false);
    if (code.empty()) return std::nullopt;
    // nextFreeCode pads to the width of CODICE, so only the rightmost `width` characters are kept:
    // "007" becomes "07" for length 2.
    return code.substr(code.size() > width ? code.size() - width : 0);
  }
  if (!digitsOnly(typed)) return padRight(typed, 3);
  if (typed.size() > width) return std::nullopt;
  // A digit code longer than `width` is refused; a shorter one is zero-padded to `width` and
  // blank-padded to 3, so "7" with length 2 gives "07 ".
  return padRight(zeroPadded(codeNumber(typed), width), 3);
}

bool semnetOpen(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (areas.find("semnet")) return true;
  const int old = areas.currentNumber();
  const bool ok = data::getArea(rt, "semnet", false, false);
  // Opening semnet can change the selection, so the earlier area is selected again when it still
  // exists.
  if (areas.area(old)) areas.select(old);
  return ok;
}

Value fnTgstTab(Runtime& rt, Args& a) {
  // A missing or non-numeric third argument gives a code length of 3.
  const int length = a[2].isNumber() ? static_cast<int>(a[2].asNumber()) : 3;
  return Value::logical(tgstTab(rt, a[0].isText() ? a[0].textCopy() : std::string(),
                                a[1].isText() ? a[1].textCopy() : std::string(), length));
}

Value fnTabEdit(Runtime& rt, Args&) { return Value::logical(!rt.service<TableEditMode>().readOnly); }

Value fnFindNextCod(Runtime& rt, Args& a) {
  const std::string prefix = a[0].isText() ? a[0].textCopy() : std::string();
  const int order = a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  // An order of 0 lets nextFreeCode use the area's own order; only a logical true makes the call
  // quiet.
  return Value::text(findNextCod(rt, prefix, order, a[2].isLogical() && a[2].asLogical()));
}

Value fnCallAvail(Runtime& rt, Args& a) {
  const std::string name = a[0].isText() ? trimmed(a[0].asText()) : std::string();
  std::vector<Value> args;
  // Every argument after the name is passed on to the named function.
  for (int i = 1; i < a.size(); ++i) args.push_back(a[i]);
  if (!name.empty()) {
    if (std::optional<Value> r = callIfRegistered(rt, name, std::move(args))) return *r;
  }
  // An empty name or an unregistered function shows the message and gives false.
  forms::msgInfo(rt, kNotAvailableYet);
  return Value::logical(false);
}

}  // namespace

std::optional<std::string> nextFreeCode(Runtime& rt, const std::string& prefix, int order) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a || a->fieldPos("CODICE") == 0) return std::nullopt;
  // The width of the CODICE field fixes the largest code: width 3 gives 999.
  const size_t width = a->get(a->fieldPos("CODICE") - 1).asText().size();
  const uint64_t largest = static_cast<uint64_t>(std::pow(10.0, static_cast<double>(width))) - 1;
  const uint32_t back = a->recno();
  const int oldOrder = a->order();
  const Value oldTop = a->scopeTop(), oldBottom = a->scopeBottom();
  a->setOrder(order > 0 ? order : (oldOrder > 0 ? oldOrder : 1));
  // With a prefix the scope keeps only records whose key begins with it; an empty prefix clears
  // the scope.
  a->setScope(prefix.empty() ? Value() : Value::text(prefix), prefix.empty() ? Value() : Value::text(prefix));
  a->goBottom();
  // An empty scope starts at 1; otherwise the last code plus one, so a last code "041" gives 42.
  uint64_t next = a->eof() ? 1 : codeNumber(a->text("CODICE")) + 1;
  if (next > largest) {
    next = 1;
    // When the last code is already the largest, the first gap from the top is taken: codes 001,
    // 002, 004 give 3.
    for (a->goTop(); !a->eof() && codeNumber(a->text("CODICE")) == next; a->skip(1)) ++next;
  }
  // Scope, order and record are put back before the result, so the caller's browsing is unchanged.
  a->setScope(oldTop, oldBottom);
  a->setOrder(oldOrder);
  a->goTo(back);
  if (next > largest) return std::nullopt;
  return zeroPadded(next, width);
}

std::string findNextCod(Runtime& rt, const std::string& prefix, int order, bool quiet) {
  if (!quiet && !forms::msgYesNo(rt, "Confermi nuovo inserimento?")) return {};
  const std::optional<std::string> code = nextFreeCode(rt, prefix, order);
  if (!code) {
    forms::msgStop(rt, kCodesExhausted);
    return {};
  }
  // The field gets the new code padded to at least its former width; a quiet call leaves the field
  // alone.
  if (!quiet) setVar(rt, Value::text(padRight(*code, std::max(varText(rt).size(), code->size()))));
  return *code;
}

bool tgstTab(Runtime& rt, const std::string& kind, const std::string& form, int length) {
  if (kind.size() != 1 || form.empty()) return false;
  const std::optional<std::string> code = codeToOpen(rt, kind, length);
  if (!code) return false;
  dbf::WorkArea* tabe = codeTable(rt);
  if (!tabe || !semnetOpen(rt)) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkAreas::Selection sel(areas, tabe->number());
  const uint32_t back = tabe->recno();
  const int order = tabe->order();
  // Order 1 is kind + code, so the key is the kind letter followed by the 3-character code.
  tabe->setOrder(1);
  const Value key = Value::text(kind + *code);
  // Without the tables right the form opens read-only and no new record is inserted.
  const bool editable = users::okUte(rt, kTablesRight, false);
  bool exists = tabe->seek(key, false, false) && tabe->found();
  {
    ReadOnlyScope readOnly(rt, !editable);
    if (exists)
      master::editMasterRecord(rt, key, form);
    else if (editable)
      master::insertMasterRecord(rt, key, form);
    else
      forms::msgInfo(rt, "Codice " + trimmed(*code) + " non presente in tabella.");
  }
  // The record is sought again after the form because the form may have added or deleted it; only
  // a code that exists afterwards is put into the field.
  exists = tabe->seek(key, false, false) && tabe->found();
  tabe->setOrder(order);
  tabe->goTo(back);
  if (exists) setVar(rt, Value::text(padRight(*code, std::max(varText(rt).size(), code->size()))));
  return exists;
}

void registerCodeEditFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("TGSTTAB", fnTgstTab);
  f.add("TABEDIT", fnTabEdit);
  f.add("FINDNEXTCOD", fnFindNextCod);
  f.add("KOB_CALLAVAIL", fnCallAvail);
}

}  // namespace kob::masterdata
