// The partial views of the trial balance and form "tipsta".
#include "books/balance/partial_views.h"

#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::balance {
namespace {

// Anything that is not text reads as empty, so an unset choice behaves as "no".
std::string choiceText(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

// The name and province of a municipality; nothing when not found.
std::optional<std::pair<std::string, std::string>> municipality(Runtime& rt, const std::string& code) {
  // Without an open `com` area, or with no record for the code padded right to 6, there is
  // nothing.
  dbf::WorkArea* com = rt.service<dbf::WorkAreas>().find("com");
  if (!com) return std::nullopt;
  com->setOrder(1);
  if (!(com->seek(Value::text(padRight(code, 6)), false, false) && com->found())) return std::nullopt;
  // The name is trimmed, the province is returned as stored.
  return std::make_pair(trimmed(com->text("COMUNE")), com->text("PROVINCIA"));
}

// A municipality code as typed: digits padded to 6 with leading zeros.
std::string municipalityCode(const std::string& typed) {
  const std::string t = trimmed(typed);
  // Only an all-digit code shorter than 6 is left-padded with zeros: "42" becomes "000042"; a code
  // with letters, or of 6 characters or more, stays as trimmed.
  return digitsOnly(t) && !t.empty() && t.size() < 6 ? std::string(6 - t.size(), '0') + t : t;
}

bool foreignMunicipality(Runtime& rt, const std::string& code) {
  const auto town = municipality(rt, code);
  // An unknown code is not foreign.
  return town && town->second == "EE";
}

// CTRLNAZESTERA: the field "Nazionalità" of form "tipsta": blank, or the
// code of a foreign municipality (province "EE"), written back padded.
Value fnCtrlNazEstera(Runtime& rt, Args&) {
  // The form's field is read and written through private _VAR: blank is accepted, an unknown or
  // non-foreign code is rejected, and an accepted code is written back padded right to 6, so "42"
  // is stored as "000042".
  Variables& vars = rt.service<Variables>();
  const Value* v = vars.find("_VAR");
  const std::string code = municipalityCode(v && v->isText() ? v->textCopy() : "");
  if (code.empty()) return Value::logical(true);
  if (!foreignMunicipality(rt, code)) return Value::logical(false);
  vars.assign("_VAR", Value::text(padRight(code, 6)));
  return Value::logical(true);
}

}  // namespace

// Walks `ana` in order 1 from the first record of the type while TIPO matches; a repeated CODICE
// keeps the later record's facts.
std::map<std::string, PartyFacts> partyFacts(dbf::WorkArea& ana, const std::string& type) {
  std::map<std::string, PartyFacts> out;
  ana.setOrder(1);
  for ((void)ana.seek(Value::text(type), true, false); !ana.eof() && ana.text("TIPO") == type; ana.skip(1))
    out[ana.text("CODICE")] = {ana.text("RAGSOC") + ana.text("ULTRAG"), trimmed(ana.text("CODCOM")),
                               trimmed(ana.text("AGGANC"))};
  return out;
}

StatementPrint viewPrint(const std::string& type, bool openOnly, const ViewChoice& c,
                         const std::map<std::string, PartyFacts>& parties) {
  StatementPrint p;
  StatementOptions& o = p.options;
  o.type = type;
  o.openOnly = openOnly;
  // Sub-accounts take precedence over opening balances; an open-accounts view asking for
  // sub-accounts falls through to the opening or default layout.
  if (c.subAccounts && !openOnly) {
    p.layout = "sidcon";
    o.kind = StatementKind::perSubAccount;
    o.subAccount = c.onlySub;
  } else if (c.opening) {
    p.layout = "sitcos";
    o.kind = StatementKind::withOpening;
  }
  // General-account views ignore the nation, control and order choices.
  if (type == "G") return p;
  // The filter values are copied into the lambda, but `parties` is captured by reference and must
  // outlive the options; in sitConPar the map lives until printStatement returns.
  const std::string nation = c.nation, control = c.control;
  if (!nation.empty() || !control.empty())
    o.keep = [&parties, nation, control](const std::string& code) {
      auto it = parties.find(code);
      // A code missing from `parties` counts as a party with empty municipality and control, so it
      // fails any non-empty filter.
      const PartyFacts none;
      const PartyFacts& f = it == parties.end() ? none : it->second;
      return (nation.empty() || f.town == nation) && (control.empty() || f.control == control);
    };
  if (c.alphabetical)
    o.sortKey = [&parties](const std::string& code) {
      auto it = parties.find(code);
      return it == parties.end() ? std::string() : it->second.sortName;
    };
  return p;
}

std::string padSubAccount(const std::string& typed) {
  const std::string t = trimmed(typed);
  if (t.empty()) return "";
  // Digits up to 6 are left-padded with zeros, anything else padded right with blanks: "12"
  // becomes "000012", "AB" becomes "AB    ".
  if (digitsOnly(t) && t.size() <= 6) return std::string(6 - t.size(), '0') + t;
  return padRight(t, 6);
}

void sitConPar(Runtime& rt, const std::string& type, bool openOnly) {
  if (!users::okUte(rt, kStatementsRight)) return;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7*prs")) return;
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  const char* what = type == "C" ? "Clienti" : type == "F" ? "Fornitori" : "Contabile";
  const std::string title = std::string("Situazione ") + what + " " + companyName(rt);
  // TITOLO and the form's choices are held by reference so that the user's entries can be read
  // back and the heading rewritten.
  Value& titolo = scope.declare("TITOLO", Value::text(title));
  scope.declare("PERIODO", Value::text(""));
  scope.declare("TARCH", Value::text(type));
  scope.declare("WCOND", Value::text("prs->contip==tarch"));
  // Open-account views keep only records whose debit differs from their credit; the "sidcon"
  // branch below replaces this condition.
  Value& fcond = scope.declare("FCOND", Value::text(openOnly ? "prs->dare!=prs->avere" : ".t."));
  Value& opening = scope.declare("SALAPE", Value::text("N"));
  Value& subs = scope.declare("SOTTOC", Value::text("N"));
  Value& onlySub = scope.declare("SOLOSC", Value::text(std::string(6, ' ')));
  Value& nation = scope.declare("STANAZ", Value::text(std::string(6, ' ')));
  Value& control = scope.declare("RIEPIL", Value::text(std::string(6, ' ')));
  Value& order = scope.declare("ORDINE", Value::text("C"));
  // The loop shows the form again only when the nation code is not a foreign municipality; every
  // other path returns after one pass.
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("tipsta")});
    if (!done || !done->isLogical() || !done->asLogical()) return;
    ViewChoice c;
    // Only "S" counts as yes; any other text, blanks included, means no.
    c.opening = choiceText(opening) == "S";
    c.subAccounts = choiceText(subs) == "S";
    c.onlySub = c.subAccounts ? padSubAccount(choiceText(onlySub)) : "";
    const bool parties = type == "C" || type == "F";
    c.nation = parties ? municipalityCode(choiceText(nation)) : "";
    c.control = parties ? trimmed(choiceText(control)) : "";
    c.alphabetical = parties && choiceText(order) == "A";
    std::string heading = title;
    if (!c.nation.empty()) {
      const auto town = municipality(rt, c.nation);
      // A code that is not found also fails here, so `town` is present whenever the heading below
      // uses it.
      if (!foreignMunicipality(rt, c.nation)) {
        forms::msgInfo(rt, "Il codice " + c.nation + " non \xE8 un comune estero (provincia EE).");
        continue;
      }
      heading += " - Nazionalit\xE0: " + town->first;
    }
    if (!c.control.empty()) heading += " - Conto riep.:" + c.control;
    titolo = Value::text(heading);
    dbf::WorkArea* ana = areas.find("ana");
    // General views, or no open `ana`, get an empty map; with it every party filter fails and only
    // the alphabetical order falls back to code order.
    const std::map<std::string, PartyFacts> facts = parties && ana ? partyFacts(*ana, type) : std::map<std::string, PartyFacts>{};
    StatementPrint p = viewPrint(type, openOnly, c, facts);
    if (p.layout == "sidcon")
      fcond = Value::text("!Empty(prs->sconto)" + (c.onlySub.empty() ? "" : ".and.prs->sconto=='" + c.onlySub + "'"));
    printStatement(rt, scope, std::move(p));
    return;
  }
}

void registerPartialViews(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("SITCONPAR", [](Runtime& rt, Args& a) {
    const std::string type = choiceText(a[0]);
    const std::string cond = trimmed(choiceText(a[1]));
    // An empty type means general accounts; the view is open-only when the condition is non-blank
    // and not ".t." in any letter case.
    sitConPar(rt, type.empty() ? "G" : type, !cond.empty() && upperAscii(cond) != ".T.");
    return Value();
  });
  f.add("CTRLNAZESTERA", fnCtrlNazEstera);
  f.add("PRG2211", [](Runtime& rt, Args&) { sitConPar(rt, "C", false); return Value(); });
  f.add("PRG2212", [](Runtime& rt, Args&) { sitConPar(rt, "C", true); return Value(); });
  f.add("PRG2221", [](Runtime& rt, Args&) { sitConPar(rt, "F", false); return Value(); });
  f.add("PRG2222", [](Runtime& rt, Args&) { sitConPar(rt, "F", true); return Value(); });
  f.add("PRG2231", [](Runtime& rt, Args&) { sitConPar(rt, "G", false); return Value(); });
}

}  // namespace kob::balance
