// The generation of an e-invoice, from the journal to the register.
#include "books/fatturapa/fpa_generate.h"

#include "books/fatturapa/fatturapa_names.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_form.h"
#include "books/fatturapa/fpa_issued.h"
#include "books/fatturapa/fpa_reader.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/fpa_writer.h"
#include "books/fatturapa/sdi_checks.h"
#include "books/einvoice/work_folders.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::fatturapa {

namespace {

constexpr int kB2bRight = 15;

const char* const kNoOffice = "Impossibile emettere la fattura elettronica\nnon \xE8 stato indicato il codice ufficio";
const char* const kNoAddress =
    "Indirizzo PEC e/o codice SDI del cliente mancante\n\n\nVuoi emettere comunque la fattura?\n(Occorrer\xE0 "
    "inviare copia informatica o analogica al cliente)";

// The values kept by an issued invoice of this document; false when none.
bool previousIssue(Runtime& rt, const std::string& type, const std::string& number, FpaSource& s, std::string& note) {
  const uint32_t rec = einvoice::FelRegister::recordOf(rt, "V", type, number);
  if (rec == 0) return false;
  dbf::WorkArea& fel = *rt.service<dbf::WorkAreas>().find("fel");
  const uint32_t back = fel.eof() ? 0 : fel.recno();
  fel.goTo(rec);
  s.form.progressive = fel.text("PROTINV");
  note = fel.text("DESCR");
  s.form.detail = fel.text("DETTAGLIO");
  const Value stamp = fel.get(fel.fieldPos("BOLLI") - 1);
  const double bolli = stamp.isNumber() ? stamp.asNumber() : 0;
  s.form.stampKind = bolli > 0 ? "S" : bolli < 0 ? "F" : "N";
  s.form.stampAmount = bolli < 0 ? -bolli : bolli;
  if (back > 0) fel.goTo(back);
  return true;
}

// The form over the invoice's values; false when it is left with Esc or the
// file to attach cannot be read (said to the user).
bool askForm(Runtime& rt, FpaSource& s, uint32_t issued, FormExtras& extra) {
  PrivateScope scope(rt);
  FpaForm::declare(rt, scope, s, issued);
  if (!FpaForm::run(rt)) return false;
  std::string problem;
  if (FpaForm::read(rt, s, extra, problem)) return true;
  forms::msgStop(rt, problem, "ERRORE");
  return false;
}

}  // namespace

GenerateOutcome FpaGenerate::run(Runtime& rt, const std::string& type, const std::string& number, const Date& date,
                                 bool selfInvoice, bool show, bool ask) {
  GenerateOutcome out;
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  const int selected = areas.currentNumber();
  // The register, the municipalities and the bank codes (the form's BIC) are
  // opened when the caller has not.
  for (const char* alias : {"fel", "com", "abi"})
    if (!areas.find(alias)) (void)data::getArea(rt, alias, false, false);
  // The lines of a goods invoice come from the warehouse rows.
  if (rt.service<Variables>().logical("MAGA"))
    for (const char* alias : {"trs", "art", "lot", "mag"})
      if (!areas.find(alias)) (void)data::getArea(rt, alias, false, false);
  areas.select(selected);
  if (!areas.find("fel")) {
    forms::msgStop(rt, "Impossibile accedere al registro di fatturazione elettronica", "ERRORE");
    return out;
  }
  FpaSource s;
  std::string problem;
  if (!FpaSourceReader::read(rt, type, number, date, selfInvoice, s, problem)) {
    forms::msgStop(rt, problem, "ERRORE");
    return out;
  }
  const bool publicAdmin = !selfInvoice && s.party.kind == "A";
  if (!publicAdmin && !users::okUte(rt, kB2bRight)) return out;
  if (!selfInvoice) {
    if (publicAdmin && trimmed(s.party.recipientCode).empty()) {
      forms::msgStop(rt, kNoOffice, "ERRORE");
      return out;
    }
    if (!publicAdmin && s.form.idKind != "C" && trimmed(s.party.recipientCode).empty() &&
        trimmed(s.party.pec).empty()) {
      if (!forms::msgNoYes(rt, kNoAddress)) return out;
      s.party.recipientCode = "0000000";
    }
  }
  const uint32_t issuedRecord = einvoice::FelRegister::recordOf(rt, "V", padRight(type, 2), number);
  if (ask && issuedRecord > 0) {
    const IssuedChoice choice = IssuedActions::ask(rt);
    if (choice != IssuedChoice::Regenerate) {
      IssuedActions::apply(rt, choice, issuedRecord, s.company.intermediaryAccount);
      out.ran = true;
      return out;
    }
  }
  std::string note;
  if (previousIssue(rt, padRight(type, 2), number, s, note) && FpaStore::sent(rt, s.form.progressive)) {
    // Only an invoice the exchange system refused goes again, under the
    // first free number; the refused record stays with its receipt.
    if (!FpaStore::rejected(rt, s.form.progressive)) {
      forms::msgStop(rt, kAlreadySent, "ERRORE");
      return out;
    }
    s.form.progressive = FpaStore::nextProgressive(rt);
    if (s.form.progressive <= "00000") return out;
  }
  FormExtras extra{note, Date::today()};
  if (ask && !askForm(rt, s, issuedRecord, extra)) return out;

  out.ran = true;
  FpaDocument doc = FpaBuilder::build(s, out.problems);
  const std::string xml = FpaWriter::write(doc, out.problems);
  for (std::string& p : SdiChecks::content(xml)) out.problems.push_back(std::move(p));
  out.valid = out.problems.empty();

  einvoice::WorkFolders folders(rt);
  const std::string folder = folders.ensure("", problem);
  if (folder.empty()) {
    out.problems.push_back(problem);
    out.valid = false;
  } else {
    out.path = folder + FpaStore::fileName(s.company.vat, s.form.progressive);
    std::error_code ec;
    if (!rt.service<files::FileSystem>().writeAll(out.path, xml, ec)) {
      out.problems.push_back("Impossibile scrivere il file " + out.path + ": " + ec.message());
      out.valid = false;
      out.path.clear();
    }
  }
  for (const std::string& n : doc.notices) forms::msgExclamation(rt, n);
  for (const std::string& p : out.problems) forms::msgStop(rt, p, "ERRORE");
  if (!out.valid) return out;

  IssuedInvoice issued;
  issued.progressive = s.form.progressive;
  issued.docType = padRight(type, 2);
  issued.docNumber = number;
  issued.note = extra.note;
  issued.detail = s.form.detail;
  issued.stamp = s.form.stampKind == "F" ? -s.form.stampAmount : s.form.stampKind == "S" ? s.form.stampAmount : 0;
  issued.sentDate = extra.sentDate.empty() ? Date::today() : extra.sentDate;
  issued.vatNumber = s.company.vat;
  issued.xml = xml;
  if (!common::tell(rt, FpaStore::store(rt, issued))) {
    out.valid = false;
    return out;
  }
  if (show)
    if (std::optional<Value> shown = callIfRegistered(rt, "VRL_XMLOPENINBROWSER", {Value::text(out.path)}); !shown)
      forms::msgInfo(rt, "Visualizzazione della fattura elettronica non ancora disponibile.\nIl file \xE8 in " +
                             out.path);
  const bool signedNow = show && ask && IssuedActions::signByUserMode(rt, out.path, publicAdmin);
  if (publicAdmin && !signedNow && ask)
    forms::msgExclamation(rt, SdiChecks::unsignedMessage(einvoice::FileNames::baseName(out.path)));
  // The intermediary's check, once, on the file that will be sent.
  IssuedActions::validate(rt, signedNow ? out.path + ".p7m" : out.path, s.company.intermediaryAccount);
  return out;
}

void registerFpaGenerate(Runtime& rt) {
  rt.functions().add(names::kFtelGenera, [](Runtime& rt, Args& a) {
    const std::string type = a.size() > 0 && a[0].isText() ? a[0].textCopy() : std::string();
    const std::string number = a.size() > 1 && a[1].isText() ? a[1].textCopy() : std::string();
    const Date date = a.size() > 2 && a[2].isDate() ? a[2].asDate() : Date();
    const bool self = a.size() > 3 && a[3].isLogical() && a[3].asLogical();
    return Value::logical(FpaGenerate::run(rt, type, number, date, self, true, true).ran);
  });
}

}  // namespace kob::fatturapa
