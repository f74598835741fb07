// Each screen asks its form, runs its writer and shows what came of it.
#include "books/taxfiles/tax_screens.h"

#include "books/common/code_record.h"
#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/annual_vat.h"
#include "books/taxfiles/f24_file.h"
#include "books/taxfiles/file_control.h"
#include "books/taxfiles/mp_summary.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/screen_steps.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::taxfiles {
namespace {

// Gives the trimmed text of a value, or "" for a value that is not text, so a form field that is
// blank or of another type reads as empty.
std::string text(const Value& v) { return v.isText() ? trimmed(v.asText()) : std::string(); }

// Reads CODAN, adds one and keeps the last two digits: "2023" gives 2024 and then "24". A blank
// CODAN counts as 0, giving the single digit "1".
std::string nextYearDigits(Runtime& rt) {
  const std::string year = trimmed(rt.service<Variables>().text("CODAN"));
  const int next = year.empty() ? 0 : std::stoi(year) + 1;
  const std::string n = std::to_string(next);
  return n.size() >= 2 ? n.substr(n.size() - 2) : n;
}

// The outcome told; after a file, the companies processed, or `none`.
void show(Runtime& rt, const TaxFileResult& out, const char* none) {
  // All notes are joined with no separator and told as one done outcome, before the result itself.
  std::string notes;
  for (const std::string& n : out.notes) notes += n;
  if (!notes.empty()) common::tell(rt, common::Outcome::done(notes));
  // A failed result is told as it stands, and nothing about processed companies follows it.
  if (!out.ok()) {
    common::tell(rt, out);
    return;
  }
  // On success the user sees either the `none` text, when no company was processed, or the list
  // that doneMessage builds.
  common::tell(rt, common::Outcome::done(out.processed.empty() ? std::string(none) : TaxFileRun::doneMessage(out.processed)));
}

// Declares the private variables that form "telf24" edits and reads them back through the same
// references once the form closes. With RESP "ABC" and today 05/03/2024, FNAME starts as
// "F24_ABC_05032024", padded to 20.
Value fnPrg581(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  const std::string resp = proposedResponsible(rt);
  const Date today = Date::today();
  Value& from = scope.declare("DADATA", Value::date(today));
  Value& to = scope.declare("ADATA", Value::date(today));
  Value& who = scope.declare("RESP", Value::text(padRight(resp, 8)));
  Value& name = scope.declare("FNAME", Value::text(padRight("F24_" + resp + "_" + today.format("dd/mm/yyyy").substr(0, 2) +
                                                                 today.format("dd/mm/yyyy").substr(3, 2) +
                                                                 today.format("dd/mm/yyyy").substr(6, 4), 20)));
  // A form left without confirming ends the screen with no file written.
  if (!askForm(rt, "telf24")) return Value::logical(false);
  F24Request r;
  r.fileName = text(name);
  r.responsible = text(who);
  r.from = from.asDate();
  r.to = to.asDate();
  const TaxFileResult out = writeF24File(rt, r);
  show(rt, out, "Non esistono deleghe F24 pronte");
  // The control step needs a written file, so it is skipped after a failure or when no path came
  // back.
  if (!out.ok() || out.path.empty()) return Value::logical(false);
  // The question is asked only when controlCommand yields some text. Otherwise controlFile runs
  // straight away, and its outcome is told either way.
  if (controlCommand(rt, out.path).empty() || common::askYesNo(rt)("Avviare controlli ministeriali?"))
    common::tell(rt, controlFile(rt, out.path));
  // This screen returns false on every path, success included, as the other two screens do.
  return Value::logical(false);
}

// FNAME is seeded as "IVC", then the next year's two digits, then the responsible: CODAN "2023"
// and RESP "ABC" give "IVC24ABC", padded to 20.
Value fnPrg571(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  const std::string resp = proposedResponsible(rt);
  Value& who = scope.declare("RESP", Value::text(padRight(resp, 8)));
  Value& name = scope.declare("FNAME", Value::text(padRight("IVC" + nextYearDigits(rt) + resp, 20)));
  Value& final = scope.declare("DEFI", Value::text("N"));
  if (!askForm(rt, "teliva")) return Value::logical(false);
  AnnualVatRequest r;
  r.fileName = text(name);
  r.responsible = text(who);
  // The file is final only when DEFI reads exactly "S" after trimming; any other entry means not
  // final.
  r.final = text(final) == "S";
  show(rt, writeAnnualVatFile(rt, r), "Non esistono Comunicazioni Iva Annuale pronte");
  return Value::logical(false);
}

// FNAME is seeded as "NSP" plus the next year's digits plus the responsible. PROT1 and PROT2 start
// as 17 and 6 blanks, which trim to "" when the user leaves them empty.
Value fnPrg591(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  const std::string resp = proposedResponsible(rt);
  Value& who = scope.declare("RESP", Value::text(padRight(resp, 8)));
  Value& name = scope.declare("FNAME", Value::text(padRight("NSP" + nextYearDigits(rt) + resp, 20)));
  Value& kind = scope.declare("TINV", Value::text("0"));
  Value& prot1 = scope.declare("PROT1", Value::text(std::string(17, ' ')));
  Value& prot2 = scope.declare("PROT2", Value::text(std::string(6, ' ')));
  Value& current = scope.declare("CURD", Value::text("N"));
  Value& final = scope.declare("DEFI", Value::text("N"));
  if (!askForm(rt, "teliva2")) return Value::logical(false);
  MpRequest r;
  r.fileName = text(name);
  r.responsible = text(who);
  r.kind = text(kind);
  r.protocol = text(prot1);
  r.subNumber = text(prot2);
  // CURD and DEFI count as yes only for "S"; TINV is passed on as typed, because CTRLTIPOINVIO has
  // already restricted it to "0", "1" or "2".
  r.currentOnly = text(current) == "S";
  r.final = text(final) == "S";
  const MpFileResult out = writeMultiPurposeFile(rt, r);
  show(rt, out, "Non esistono Comunicazioni operazioni rilevanti ai fini IVA");
  // The summary is printed only after a successful run that produced one.
  if (out.ok() && !out.summary.empty()) printMpSummary(rt, out.summary);
  return Value::logical(false);
}

// CTRLTIPOINVIO: the kind of sending is 0, 1 or 2; above 0 the current
// company alone.
Value fnCtrlTipoInvio(Runtime& rt, Args&) {
  Variables& v = rt.service<Variables>();
  const std::string kind = trimmed(v.text("TINV"));
  // Any other text, blank included, gives false and leaves CURD untouched.
  if (kind != "0" && kind != "1" && kind != "2") return Value::logical(false);
  // Writing CURD here replaces whatever the form held for it, so kinds 1 and 2 cannot run over
  // every company.
  if (kind != "0") v.assign("CURD", Value::text("S"));
  return Value::logical(true);
}

// LKPTIPOINVIO: the pick list of TAB_TI; the code goes into the field.
Value fnLkpTipoInvio(Runtime& rt, Args&) {
  // A missing TAB_TI table gives an empty list rather than an error.
  const std::vector<std::string> items = rt.service<forms::LookupTables>().items("TAB_TI").value_or(std::vector<std::string>{});
  forms::PickOptions opts;
  opts.header = "Selezione tipo invio";
  const int chosen = forms::ArrayPickList(rt, items, opts).run();
  // The pick list counts from 1, so a result below 1 means nothing was chosen.
  if (chosen < 1) return Value::logical(false);
  // The code is the first character of the chosen line; an empty line gives "".
  const std::string first = items[static_cast<size_t>(chosen - 1)].substr(0, 1);
  // Inside a form, the code is pushed onto the keyboard queue so that it is typed into the field.
  // Outside a form, it is returned as text.
  if (common::currentForm(rt)) {
    rt.service<Console>().queue().pushText(first);
    return Value::logical(true);
  }
  return Value::text(first);
}

}  // namespace

// Binds each screen and its two form checks to its constant from taxfiles_names.h.
void registerTaxScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg581, fnPrg581);
  f.add(names::kPrg571, fnPrg571);
  f.add(names::kPrg591, fnPrg591);
  f.add(names::kCtrlTipoInvio, fnCtrlTipoInvio);
  f.add(names::kLkpTipoInvio, fnLkpTipoInvio);
}

}  // namespace kob::taxfiles
