// The shared account fields.
#include "books/masterdata/account_fields.h"

#include "books/common/names_to_come.h"
#include "books/masterdata/chart_accounts.h"
#include "books/masterdata/chart_screens.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_edit.h"
#include "books/masterdata/codes_lookups.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/open_table.h"
#include "books/masterdata/party_lookups.h"
#include "books/masterdata/party_screens.h"
#include "books/masterdata/table_right.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {
namespace {

// The size check is needed because find("") would match any string, so an empty kind is not a
// party.
bool isParty(const std::string& kind) { return kind.size() == 1 && std::string("CFDAV").find(kind) != std::string::npos; }

// Left-pads with zeros: "42" becomes "000042"; six or more characters are returned as they are.
std::string sixDigits(const std::string& typed) {
  return typed.size() >= 6 ? typed : std::string(6 - typed.size(), '0') + typed;
}

// The record of `key` in order `order` of `alias`: whether found, the table
// then standing on it (the caller keeps its place).
bool seekKey(dbf::WorkArea& a, int order, const std::string& key) {
  a.setOrder(order);
  // An exact seek, with found() also required before the record counts.
  return a.seek(Value::text(key), false, false) && a.found();
}

// The party of a kind whose name begins with `name`: the one, or the one
// chosen from the list; nothing when none.
std::optional<std::string> partyByName(Runtime& rt, const std::string& kind, const std::string& name) {
  dbf::WorkArea* ana = openTable(rt, "ana");
  if (!ana) return std::nullopt;
  {
    data::TableVisit kept(*ana);
    ana->setOrder(2);
    const std::string key = kind + upperAscii(name);
    // The lookup uses order 2 with the key kind plus the upper-cased name, and lands on the first
    // record at or after it.
    if (!ana->seek(Value::text(key), true, false) || ana->eof()) return std::nullopt;
    // rfind from 0 tests for a prefix: when the landed record does not begin with the key, no
    // party matches.
    if ((ana->text("TIPO") + ana->text("RAGSOC")).rfind(key, 0) != 0) return std::nullopt;
    const std::string first = ana->text("CODICE");
    ana->skip(1);
    // When the next record does not match too, the first one is the only party and is returned
    // without showing a list.
    if (ana->eof() || (ana->text("TIPO") + ana->text("RAGSOC")).rfind(key, 0) != 0) return first;
  }
  // With several matches the lookup list opens; the chosen code is then read back from the
  // variable and must be all digits.
  lkpAna(rt, kind, Value());
  rt.service<Console>().queue().clear();
  const std::string chosen = trimmed(varText(rt));
  if (chosen.empty() || !digitsOnly(chosen)) return std::nullopt;
  return chosen;
}

void putCode(Runtime& rt, const std::string& code) {
  // Padded to the variable's current length, so a ten-wide field given "000042" keeps ten
  // characters.
  setVar(rt, Value::text(padRight(code, std::max(varText(rt).size(), code.size()))));
}

bool existsIn(Runtime& rt, const char* alias, int order, const std::string& key) {
  dbf::WorkArea* a = openTable(rt, alias);
  if (!a) return false;
  data::TableVisit kept(*a);
  return seekKey(*a, order, key);
}

std::string fieldOf(Runtime& rt, const char* alias, int order, const std::string& key, const char* field) {
  dbf::WorkArea* a = openTable(rt, alias);
  if (!a) return {};
  data::TableVisit kept(*a);
  return seekKey(*a, order, key) ? a->text(field) : std::string();
}

forms::FormEngine* runningForm(Runtime& rt) { return rt.service<forms::CurrentForm>().form.get(); }

// The value of the field `offset` places from the active one, as text.
std::string neighbour(Runtime& rt, int offset) {
  forms::FormEngine* f = runningForm(rt);
  if (!f || !f->active()) return {};
  const int pos = f->activePos() + offset;
  if (pos < 1 || pos > f->size()) return {};
  const Value v = f->get(pos).value();
  return v.isText() ? v.textCopy() : std::string();
}

// Writes only when a form with an active field is running, in the form's standard colour.
void writeAt(Runtime& rt, const std::string& text, int column, int row) {
  forms::FormEngine* form = runningForm(rt);
  const forms::VrlGet* f = form ? form->active() : nullptr;
  if (!f) return;
  rt.service<Console>().screen().write(row, column, text, form->standardColour());
}

}  // namespace

// Kinds not listed give an empty alias.
std::string whoArcPn(const std::string& kind) {
  if (kind == "G") return "pdc";
  if (kind == "M") return "art";
  if (isParty(kind)) return "ana";
  if (kind == "T") return "tabe";
  return {};
}

bool tctConto(Runtime& rt, const std::string& kind, bool required) {
  // Leaving with F3 accepts any input. An empty entry passes when it is not required, when the
  // kind is "D", or when leaving with F4.
  if (leavingWithF3(rt)) return true;
  const std::string typed = trimmed(varText(rt));
  if (typed.empty()) return !required || kind == "D" || leavingWithF4(rt);
  // Suppliers and customers: up to six digits are zero-padded, so "42" for kind C is looked up as
  // "C000042" in ana; text is searched as a name instead.
  if (kind == "C" || kind == "F") {
    std::string code;
    if (digitsOnly(typed)) {
      if (typed.size() > 6) return false;
      code = sixDigits(typed);
    } else {
      const std::optional<std::string> found = partyByName(rt, kind, typed);
      if (!found) return leavingWithF4(rt);
      code = *found;
    }
    putCode(rt, code);
    return existsIn(rt, "ana", 1, kind + code) || leavingWithF4(rt);
  }
  if (kind == "G") {
    // The first six characters of the raw variable are used, so a code entered with a leading
    // blank fails the check.
    const std::string code = varText(rt).substr(0, std::min<size_t>(6, varText(rt).size()));
    if (code.size() != 6 || code.find(' ') != std::string::npos) return false;
    // With F4 an unknown account of six digits is accepted.
    return isChartAccount(rt, code) || (leavingWithF4(rt) && digitsOnly(code));
  }
  if (kind == "M") {
    // Articles: short digit codes are zero-padded; any other text is checked as typed, up to six
    // characters.
    const std::string code = digitsOnly(typed) && typed.size() <= 6 ? sixDigits(typed) : typed;
    if (code.size() > 6) return false;
    putCode(rt, code);
    return existsIn(rt, "art", 1, padRight(code, 6)) || leavingWithF4(rt);
  }
  // Kinds other than C, F, G and M are always refused.
  return false;
}

std::string accountName(Runtime& rt, const std::string& kind, const std::string& code) {
  const std::string c = trimmed(code);
  if (c.empty()) return {};
  if (isParty(kind)) {
    dbf::WorkArea* ana = openTable(rt, "ana");
    if (!ana) return {};
    data::TableVisit kept(*ana);
    if (!seekKey(*ana, 1, kind + padRight(c, 6))) return {};
    // The outer trim removes the joining blank when ULTRAG is empty.
    return trimmed(trimmed(ana->text("RAGSOC")) + " " + trimmed(ana->text("ULTRAG")));
  }
  if (kind == "G") return trimmed(chartName(rt, c));
  if (kind == "M") return trimmed(fieldOf(rt, "art", 1, padRight(c, 6), "DENOMI"));
  if (kind == "T") {
    // Kind "T" names come from code table "L".
    const std::optional<CodeRecord> r = findCode(rt, "L", c);
    return r ? trimmed(r->descr) : std::string();
  }
  return {};
}

bool tvConto(Runtime& rt, const std::string& kind, const Value& column, int length, const Value& row) {
  forms::FormEngine* form = runningForm(rt);
  const forms::VrlGet* f = form ? form->active() : nullptr;
  const std::string code = trimmed(varText(rt));
  if (!f || f->hidden()) return true;
  // Padded and then cut to `length`, so a shorter name overwrites the previous text.
  const std::string name = padRight(code.empty() ? "" : accountName(rt, kind, code), static_cast<size_t>(length));
  const int width = f->inputLen() > 0 ? f->inputLen() : f->displayWidth();
  // By default the name goes one column to the right of the field: a field at column 10 with input
  // length 6 puts it at column 17.
  const int col = column.isNumber() ? static_cast<int>(column.asNumber()) : f->col() + width + 1;
  const int r = row.isNumber() ? static_cast<int>(row.asNumber()) : f->row();
  writeAt(rt, name.substr(0, static_cast<size_t>(length)), col, r);
  // Always returns true; it only displays and never rejects the value.
  return true;
}

bool tlkpConto(Runtime& rt, const std::string& kind) {
  if (isParty(kind)) return lkpAna(rt, kind, Value());
  // Ctrl-F2 opens the chart search by contained text instead of the plain lookup.
  if (kind == "G") return byCtrlF2(rt) ? lkpContiContaining(rt) : lkpConti(rt, Value());
  if (kind == "M") return lkpArt(rt, Value());
  return false;
}

bool tgstArcConto(Runtime& rt, const std::string& kind, const std::string& owner) {
  std::string typed = trimmed(varText(rt));
  if (kind == "G") {
    // A new chart account needs the tables right, six digits, and an existing group entry for its
    // first four digits.
    if (!users::okUte(rt, kTablesRight)) return false;
    if (typed.size() != 6 || !digitsOnly(typed) || !findChartEntry(rt, "pdc", typed.substr(0, 4))) {
      forms::msgStop(rt, "Gruppo e/o mastro inesistente\nInserimento conto non ammesso");
      return false;
    }
    return openChartAccount(rt, typed);
  }
  // A blank entry, or one made only of zeros such as "000", asks for the next free code.
  const bool zero = typed.empty() || (digitsOnly(typed) && std::stoull(typed) == 0);
  if (zero && (isParty(kind) || kind == "M")) {
    const char* alias = kind == "M" ? "art" : "ana";
    dbf::WorkArea* a = openTable(rt, alias);
    if (!a) return false;
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a->number());
    data::TableVisit kept(*a);
    // Destinations take their prefix from the owner code padded to 6, articles have none, and the
    // other parties use their kind.
    const std::string prefix = kind == "M" ? "" : kind == "D" ? padRight(trimmed(owner), 6) : kind;
    typed = findNextCod(rt, prefix, kind == "D" ? 5 : 1, false);
    if (typed.empty()) return false;
  } else if (digitsOnly(typed) && typed.size() <= 6) {
    typed = sixDigits(typed);
  }
  bool exists = false;
  if (kind == "D")
    exists = openDestination(rt, trimmed(owner), typed);
  else if (isParty(kind))
    exists = openParty(rt, kind, typed);
  else if (kind == "M")
    exists = openArticle(rt, typed);
  else if (kind == "P") {
    // Kind "P" goes to a routine called by name; when none is registered, a message is shown and
    // the entry fails.
    const std::optional<Value> r = callIfRegistered(rt, common::to_come::kKobGestCespite, {Value::text(typed)});
    if (!r) forms::msgInfo(rt, kNotAvailableYet);
    exists = r && r->isLogical() && r->asLogical();
  }
  // The code is written back only when the record exists or was created.
  if (exists) putCode(rt, typed);
  return exists;
}

// The SCONTO field of a party or chart account tells which kind of sub-account it takes; any other
// kind gives "".
std::string getSconto(Runtime& rt, const std::string& kind, const std::string& code) {
  const std::string c = trimmed(code);
  if (c.empty()) return {};
  if (kind == "C" || kind == "F" || kind == "D") return fieldOf(rt, "ana", 1, kind + padRight(c, 6), "SCONTO");
  if (kind == "G") return fieldOf(rt, "pdc", 1, padRight(c, 6), "SCONTO");
  return {};
}

bool tvSconto(Runtime& rt, const std::string& kind, const std::string& code, int column, int length) {
  // LUNGO is set before anything else, even when nothing is then written.
  rt.service<Variables>().assign("LUNGO", Value::integer(length));
  const std::string flag = getSconto(rt, kind, code);
  const std::string sub = trimmed(varText(rt));
  std::string name;
  if (!sub.empty()) {
    if (flag == "G" || flag == "C" || flag == "F") name = accountName(rt, flag, flag == "G" ? sub : sixDigits(sub));
    if (flag == "D") {
      dbf::WorkArea* ana = openTable(rt, "ana");
      if (ana) {
        data::TableVisit kept(*ana);
        // A destination is found in order 5 of ana, keyed by the owner code padded to 6 and the
        // sub-account zero-padded to 6.
        if (seekKey(*ana, 5, padRight(trimmed(code), 6) + sixDigits(sub))) name = trimmed(ana->text("RAGSOC"));
      }
    }
    // Table codes are zero-padded to three digits, so "7" is read as "007".
    if (flag == "T") name = accountName(rt, "T", sub.size() < 3 ? std::string(3 - sub.size(), '0') + sub : sub);
  }
  forms::FormEngine* form = runningForm(rt);
  const forms::VrlGet* f = form ? form->active() : nullptr;
  if (!f || f->hidden()) return true;
  const int width = f->inputLen() > 0 ? f->inputLen() : f->displayWidth();
  // A negative column puts the name one place to the right of the field.
  writeAt(rt, padRight(name, static_cast<size_t>(length)).substr(0, static_cast<size_t>(length)),
          column < 0 ? f->col() + width + 1 : column, f->row());
  return true;
}

bool tlkpSc(Runtime& rt, const std::string& given) {
  forms::FormEngine* form = runningForm(rt);
  std::string kind = given;
  // With no kind given, it is read from the form's first field.
  if (kind.empty() && form && form->size() >= 1) {
    const Value v = form->get(1).value();
    kind = v.isText() ? trimmed(v.asText()) : std::string();
  }
  if (kind == "M") return false;
  // The account whose SCONTO decides the lookup is the field just before the active one.
  const std::string flag = getSconto(rt, kind, neighbour(rt, -1));
  if (flag == "G" || flag == "C" || flag == "F") return tlkpConto(rt, flag);
  if (flag == "T") {
    dbf::WorkArea* tabe = codeTable(rt);
    if (!tabe) return false;
    data::TableVisit kept(*tabe);
    return lkpTab(rt, "L", Value());
  }
  return false;
}

bool okSconto(Runtime& rt) {
  if (leavingWithF3(rt)) return true;
  // The kind is read two fields back and the account one field back.
  return subAccountValid(rt, trimmed(neighbour(rt, -2)), neighbour(rt, -1));
}

bool subAccountValid(Runtime& rt, const std::string& kind, const std::string& account) {
  const std::string flag = getSconto(rt, kind, account);
  // Articles are checked only when MAGA is true; any other flag falls through to accepting the
  // entry.
  if (flag == "G" || flag == "C" || flag == "F" || (flag == "M" && rt.service<Variables>().logical("MAGA")))
    return tctConto(rt, flag, true);
  if (flag == "T") {
    const std::string typed = trimmed(varText(rt));
    // Table codes must be one to three digits and exist in table "L"; an entry of "7" is stored as
    // "007".
    if (!digitsOnly(typed) || typed.empty() || typed.size() > 3) return false;
    const std::string code = std::string(3 - typed.size(), '0') + typed;
    if (!findCode(rt, "L", code)) return false;
    putCode(rt, code);
    return true;
  }
  return true;
}

// True when any frame's function name, upper-cased, appears inside `text`; for example, "TCTCONTO
// TVCONTO" matches a frame in TVCONTO.
bool calledFrom(Runtime& rt, const std::string& text) {
  const std::string wanted = upperAscii(text);
  for (const CallFrame* f : rt.service<CallTrace>().frames()) {
    const std::string name = upperAscii(f->function());
    // Frames with no name and this function's own frame are skipped.
    if (name.empty() || name == "CALLEDFROM") continue;
    if (wanted.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace kob::masterdata
