// The generation of an e-invoice on the screen: the questions, the data
// form, the outcome told and the stored invoice shown.
#include "books/fatturapa/fpa_generate.h"

#include "books/common/outcome_box.h"
#include "books/einvoice/file_names.h"
#include "books/fatturapa/fatturapa_names.h"
#include "books/fatturapa/fpa_form.h"
#include "books/fatturapa/fpa_issued.h"
#include "books/fatturapa/sdi_checks.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// The question of the draft, in a Yes/No box with No focused.
common::Confirm askNoYes(Runtime& rt) {
  return [&rt](const std::string& question) { return forms::msgNoYes(rt, question); };
}

// The action chosen for an invoice already issued, when it is not
// "Rigenera"; false when the invoice is to be generated again.
bool issuedChoiceTaken(Runtime& rt, const FpaDraft& d) {
  const IssuedChoice choice = IssuedActions::ask(rt);
  if (choice == IssuedChoice::Regenerate) return false;
  IssuedActions::apply(rt, choice, d.issuedRecord, d.source.company.intermediaryAccount);
  return true;
}

// The form over the invoice's values; false when it is left with Esc or the
// file to attach cannot be read (said to the user).
bool askForm(Runtime& rt, FpaDraft& d) {
  PrivateScope scope(rt);
  FpaForm::declare(rt, scope, d.source, d.issuedRecord);
  if (!FpaForm::run(rt)) return false;
  std::string problem;
  if (FpaForm::read(rt, d.source, d.extra, problem)) return true;
  return common::tell(rt, common::Outcome::refused(problem));
}

// The write; with `ask` signed by the user's mode, the PIN typed in its
// form and "Firma del file in corso..." on the screen while the command
// signs (signing is the write's last step).
common::Outcome write(Runtime& rt, const FpaDraft& d, IssueResult& out, bool ask) {
  if (!ask) return FpaIssue::write(rt, d, out);
  forms::WaitWindow notice(rt);
  const PinAsk pin = [&rt, &notice]() {
    std::optional<std::string> typed = IssuedActions::askPin(rt);
    if (typed) notice.show("Firma del file in corso...");
    return typed;
  };
  return FpaIssue::write(rt, d, out, pin);
}

// The stored invoice opened in the browser; with `ask` an invoice to a
// public administration left unsigned is warned of; the intermediary's
// check of the file that will be sent.
void afterStore(Runtime& rt, const FpaDraft& d, const IssueResult& out, bool ask) {
  if (!callIfRegistered(rt, "VRL_XMLOPENINBROWSER", {Value::text(out.path)}))
    forms::msgInfo(rt,
                   "Visualizzazione della fattura elettronica non ancora disponibile.\nIl file \xE8 in " + out.path);
  if (ask && d.publicAdmin && !out.signedFile)
    forms::msgExclamation(rt, SdiChecks::unsignedMessage(einvoice::FileNames::baseName(out.path)));
  IssuedActions::validate(rt, out.signedFile ? out.path + ".p7m" : out.path, d.source.company.intermediaryAccount);
}

}  // namespace

bool FpaGenerate::run(Runtime& rt, const IssueRequest& request, bool ask, IssueResult* result) {
  IssueResult local;
  IssueResult& out = result ? *result : local;
  out = IssueResult{};
  FpaDraft draft;
  if (!common::tell(rt, FpaDrafts::open(rt, request, askNoYes(rt), draft))) return false;
  if (ask && draft.issuedRecord > 0 && issuedChoiceTaken(rt, draft)) return true;
  if (!common::tell(rt, FpaDrafts::carryOver(rt, draft))) return false;
  if (ask && !askForm(rt, draft)) return false;
  const common::Outcome written = write(rt, draft, out, ask);
  for (const std::string& n : out.notices) forms::msgExclamation(rt, n);
  (void)common::tell(rt, written);
  if (out.stored) afterStore(rt, draft, out, ask);
  return out.stored;
}

void registerFpaGenerate(Runtime& rt) {
  rt.functions().add(names::kFtelGenera, [](Runtime& rt, Args& a) {
    IssueRequest request;
    request.type = a.size() > 0 && a[0].isText() ? a[0].textCopy() : std::string();
    request.number = a.size() > 1 && a[1].isText() ? a[1].textCopy() : std::string();
    request.date = a.size() > 2 && a[2].isDate() ? a[2].asDate() : Date();
    request.selfInvoice = a.size() > 3 && a[3].isLogical() && a[3].asLogical();
    return Value::logical(FpaGenerate::run(rt, request, true));
  });
}

}  // namespace kob::fatturapa
