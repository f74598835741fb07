// The XBRL instance's run and its functions by name.
#include "books/statements/xbrl_run.h"

#include <system_error>

#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/statements/common_model.h"
#include "books/statements/scheme_eval.h"
#include "books/statements/sheet_print.h"
#include "books/statements/shared_scheme.h"
#include "books/statements/sheet_source.h"
#include "books/statements/xbrl_post.h"
#include "books/statements/xbrl_source.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::statements {
namespace {

// This is the mapping model table in the common folder, read both by missingPieces and by fillRcx.
constexpr const char* kModel = "m_xbrl";

// The company and year folder, with its final "/".
std::string companyFolder(Runtime& rt) {
  // An empty folder stays empty, so no lone "/" is produced.
  std::string f = common::DataPaths(rt).current();
  if (!f.empty() && !f.ends_with("/")) f += "/";
  return f;
}

std::string companyCodeOf(Runtime& rt) { return trimmed(rt.service<Variables>().text("CODAZ")); }

// For example, 12345 gives "45" and 5 gives "5".
std::string yearDigits(int year) {
  const std::string y = std::to_string(year);
  return y.size() >= 2 ? y.substr(y.size() - 2) : y;
}

// The file is written over and cut to its new length, never emptied first:
// emptying a file whose earlier contents are still on their way to the disk
// waits for them, and the system then sends the new contents at once.
common::Outcome writeWholeFile(Runtime& rt, const std::string& path, const std::string& data) {
  std::error_code ec;
  // The file is opened without being emptied, and the data are written from offset 0.
  files::File f = rt.service<dbf::WorkAreas>().fileSystem().open(path, files::kWrite | files::kCreate, ec);
  // A short write that reports no system error becomes io_error, so it is not taken for success.
  if (f.isOpen() && f.writeAt(0, data.data(), data.size(), ec) != data.size() && !ec)
    ec = std::make_error_code(std::errc::io_error);
  // Truncation happens only after a full write; it cuts the leftover bytes of an older, longer
  // file.
  if (f.isOpen() && !ec && !f.truncate(data.size(), ec) && !ec) ec = std::make_error_code(std::errc::io_error);
  std::error_code closing;
  // An open file is always closed. Its error counts only when nothing failed before, so the first
  // error is the one reported.
  if (f.isOpen() && !f.close(closing) && !ec) ec = closing;
  if (!ec) return common::Outcome::done();
  return common::Outcome::refused("Impossibile scrivere il file " + path + "\n" + ec.message());
}

// Notes are not included here; only generateInstance adds them, and only when asked.
XbrlDocument documentOf(Runtime& rt, const Date& first, const Date& last) {
  XbrlDocument d;
  d.variant = companyVariant(rt);
  d.first = first;
  d.last = last;
  d.company = companyFacts(rt);
  d.facts = rcxItems(rt);
  return d;
}

// Finding a position is not enough: the record reached must have TIPO equal to the type.
bool schemeHolds(Runtime& rt, const std::string& type) {
  data::TableVisit rcl(rt, "rcl");
  rcl->setOrder(1);
  return rcl->seek(Value::text(type), true, false) && !rcl->eof() && rcl->text("TIPO") == type;
}

// The scheme to use: the company's "XBR" scheme aligned with the pilot
// company's, or acquired from it, or else the local "CEE" scheme; empty
// when the run ends.
std::string chooseScheme(Runtime& rt) {
  // When the XBR scheme exists but alignment fails, the run ends; it does not fall back to CEE.
  if (schemeHolds(rt, kSharedType)) return alignShared(rt) ? kSharedType : "";
  // After an acquisition the scheme is looked for again, so the run goes on only if the XBR rows
  // are really present.
  if (askAcquisition(rt)) return acquireShared(rt) && schemeHolds(rt, kSharedType) ? kSharedType : "";
  if (!schemeHolds(rt, "CEE")) {
    forms::msgStop(rt, "Non trovata riclassificazione utile\nalla generazione dell'istanza XBRL.\n\nL'elaborazione viene interrotta.");
    return "";
  }
  // The local CEE scheme is used only after the user confirms it.
  const bool local = forms::msgYesNo(rt, "Confermi l'elaborazione dell'istanza\n\nutilizzando la versione locale della riclassificazione CEE?");
  return local ? "CEE" : "";
}

// Rows are keyed by RIGA, holding VALAC for the current year and VALAP1 for the previous one. If a
// RIGA repeats, its last record wins.
SchemeYears schemeYears(Runtime& rt, const std::string& type) {
  SchemeYears rows;
  data::TableVisit rcl(rt, "rcl");
  rcl->setOrder(1);
  rcl->seek(Value::text(type), true, false);
  for (; !rcl->eof() && rcl->text("TIPO") == type; rcl->skip(1))
    rows[rcl->text("RIGA")] = {rcl->cents("VALAC"), rcl->cents("VALAP1")};
  return rows;
}

// The extraordinary section still moved: the user is told and asked
// whether to go on.
bool extraordinaryCleared(Runtime& rt, const SchemeYears& rows, const std::string& type) {
  // The extraordinary section's row number depends on the scheme type: "00810" for CEE and "08100"
  // for XBR.
  const auto it = rows.find(type == "CEE" ? "00810" : "08100");
  // A missing row, or one whose two years sum to zero, passes without asking.
  if (it == rows.end() || (it->second.first + it->second.second).count() == 0) return true;
  if (forms::msgYesNo(rt, "\xC8 stata movimentata la sezione proventi ed oneri.\nDal 2016 il principio OIC 12 elimina la "
                          "sezione straordinaria.\nQuindi occorre ricollocare i componenti straordinari\nnella voce "
                          "'adeguata' in base alla tipologia di evento\nche ha generato l'onere o il provento.\n\n\n"
                          "Vuoi consultare le istruzioni al riguardo?"))
    forms::msgInfo(rt, "Istruzioni sulla sezione straordinaria: funzione non ancora disponibile.");
  // The run continues only if the user answers yes here, whatever was chosen about the
  // instructions.
  return forms::msgNoYes(rt, "Vuoi proseguire con la generazione dell'istanza?");
}

// The box after the instance is written, until "Ok".
void offerPosting(Runtime& rt, const std::string& path, int year) {
  // The box comes back after each posting, so the user can validate and view again. Any choice
  // other than the first two buttons ends the loop.
  for (;;) {
    const int n = forms::Alert(rt, {"\xA7\xC8 stato correttamente generato il file\xA7\xA7" + path + ".xbrl\xA7",
                                    {" Valida ", " Visualizza ", " Ok "}})
                      .run();
    if (n != 1 && n != 2) return;
    showPost(rt, postInstance(rt, path, companyCodeOf(rt), yearDigits(year), n == 1));
  }
}

constexpr const char* kRunWait = "Attendere prego \xA7\xA7 elaborazione in corso ..... ";

// Evaluates the scheme and fills `rcx`; false when the run ends.
bool prepareItems(Runtime& rt, const std::string& type, forms::WaitWindow& wait) {
  // An empty second argument is passed to the evaluation.
  const SchemeRun run = evaluateScheme(rt, type, "");
  if (!run.found) {
    wait.close();
    forms::msgStop(rt, "Non trovata riclassificazione CEE");
    return false;
  }
  // Each alert is shown before the overall outcome. A failed outcome ends the run before rcx is
  // filled.
  for (const std::string& alert : run.alerts) forms::msgStop(rt, alert);
  if (!common::tell(rt, run)) return false;
  if (!extraordinaryCleared(rt, schemeYears(rt, type), type)) return false;
  if (!run.anomalies.empty())
    forms::msgStop(rt, "Inversione di segno nei seguenti conti:\n" + run.anomalies, "ANOMALIE RISCONTRATE");
  // rcx is filled only after every check and confirmation has passed.
  return common::tell(rt, fillRcx(rt, type));
}

// What a run needs and the company lacks, each named: the trial balance,
// the model of the common folder and its rows, the share capital as a
// number. Empty when nothing is missing.
std::vector<std::string> missingPieces(Runtime& rt, bool trialBalance) {
  // All problems are collected so the user sees them in one message rather than one per run.
  std::vector<std::string> missing;
  if (!trialBalance)
    missing.push_back("la situazione contabile dell'anno: eseguire prima \"Contabile generale\"");
  size_t rows = 0;
  const common::Outcome model =
      readCommonModel(rt, "rcx", kModel, "Modello dell'istanza XBRL", [&](dbf::WorkArea& m) { rows = modelRows(m).size(); });
  if (!model.ok())
    missing.push_back("il modello dell'istanza XBRL, da porre nella cartella comune: " + model.message.substr(model.message.find('\n') + 1));
  else if (rows == 0)
    missing.push_back("le righe del modello dell'istanza XBRL: " + common::DataPaths(rt).common() + kModel + ".dbf \xE8 vuoto");
  const std::string capital = companyFacts(rt).capital;
  // An empty capital and a non-numeric one get different advice. generateInstance would refuse
  // either.
  if (capital.empty())
    missing.push_back("il capitale sociale: indicarlo nei dati societari delle impostazioni dell'azienda");
  else if (!capitalNumber(capital))
    missing.push_back("il capitale sociale come numero: nei dati societari delle impostazioni \xE8 \"" + capital + "\"");
  return missing;
}

void runInstance(Runtime& rt, bool withNotes) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::optional<SheetPeriod> period = stampPeriod(*areas.find("prs"));
  if (const std::vector<std::string> missing = missingPieces(rt, period.has_value()); !missing.empty()) {
    // "manca:" becomes "mancano:" when more than one piece is missing.
    std::string text = "Istanza XBRL non generata, manca" + std::string(missing.size() > 1 ? "no:" : ":");
    for (const std::string& m : missing) text += "\n- " + m;
    forms::msgStop(rt, text);
    return;
  }
  // These private variables are declared in the run's scope before the scheme is chosen and
  // evaluated.
  PrivateScope scope(rt);
  scope.declare("TIPSTA", Value::text("N"));
  scope.declare("CODSCO", Value::text(""));
  scope.declare("PERIODO", Value::text(period->text()));
  scope.declare("TITOLO", Value::text("Bilancio Riclassificato " + companyName(rt)));
  const std::string type = chooseScheme(rt);
  if (type.empty()) return;
  scope.declare("TIPRCL", Value::text(type));
  // prepareItems closes the window before its stop message, and the run closes it before the
  // posting box. Every return in between leaves the closing to the window's scope.
  forms::WaitWindow wait(rt, kRunWait);
  if (!prepareItems(rt, type, wait)) return;
  // The path has no ".xbrl"; generateInstance and the posting both add it.
  const std::string path = instancePath(rt, period->last.year());
  if (!common::tell(rt, generateInstance(rt, path, period->first, period->last, withNotes))) return;
  if (!common::tell(rt, writeMerge(rt, period->first, period->last))) return;
  wait.close();
  offerPosting(rt, path, period->last.year());
}

std::string xbrlArgText(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }
Date xbrlArgDate(const Value& v) { return v.isDate() ? v.asDate() : Date(); }
bool xbrlArgLogical(const Value& v) { return v.isLogical() && v.asLogical(); }

Value fnIstanzaXbrl(Runtime& rt, Args& a) {
  // If the right or the opening of the tables fails, an empty value is returned and nothing runs.
  if (!users::okUte(rt, kStatementsRight) ||
      !data::netAprFile(rt, "semnet\xA7" "tabe\xA7" "com\xA7" "pdc\xA7" "prs\xA7*prr\xA7*nix\xA7*rcx\xA7*rcl"))
    return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  // Notes are included only when the first argument exists and is logical true.
  runInstance(rt, a.size() > 0 && xbrlArgLogical(a[0]));
  return Value();
}

Value fnXbrlGenera(Runtime& rt, Args& a) {
  // The arguments are the path, the first date, the last date and an optional notes flag. A wrong
  // type becomes empty text or a default Date.
  const common::Outcome out =
      generateInstance(rt, xbrlArgText(a[0]), xbrlArgDate(a[1]), xbrlArgDate(a[2]), a.size() > 3 && xbrlArgLogical(a[3]));
  return Value::logical(common::tell(rt, out));
}

Value fnXbrlDepositoBil(Runtime& rt, Args& a) {
  // The arguments are the duration flag, the from date, the to date and the variant, which is
  // trimmed.
  return Value::text(contextElement(trimmed(xbrlArgText(a[3])), companyFacts(rt).fiscalCode, xbrlArgLogical(a[0]), xbrlArgDate(a[1]),
                                    xbrlArgDate(a[2])));
}

Value fnTxtMerge(Runtime& rt, Args&) {
  const std::optional<SheetPeriod> period = stampPeriod(*rt.service<dbf::WorkAreas>().find("prs"));
  // With no trial balance period, false is returned and no message is shown.
  if (!period) return Value::logical(false);
  return Value::logical(common::tell(rt, writeMerge(rt, period->first, period->last)));
}

Value fnXbrlToTebe(Runtime& rt, Args& a) {
  const std::string path = xbrlArgText(a[0]);
  // yy is the path's last two characters, which for instancePath are the year digits.
  const std::string yy = path.size() >= 2 ? path.substr(path.size() - 2) : "";
  return Value::number(showPost(rt, postInstance(rt, path, companyCodeOf(rt), yy, xbrlArgLogical(a[1]))));
}

}  // namespace

std::string instancePath(Runtime& rt, int year) {
  // For example, folder "d/", code "A1" and year digits "24" give "d/istanzaA124".
  return companyFolder(rt) + "istanza" + companyCodeOf(rt) + yearDigits(year);
}

common::Outcome generateInstance(Runtime& rt, const std::string& path, const Date& first, const Date& last,
                                 bool withNotes) {
  XbrlDocument d = documentOf(rt, first, last);
  // Nothing is written and no notes are read when the capital is not a number.
  if (!capitalNumber(d.company.capital))
    return common::Outcome::refused("Capitale sociale (impostazione A003) non numerico: \"" +
                                    d.company.capital + "\"");
  if (withNotes) d.notes = nixNotes(rt);
  return writeWholeFile(rt, path + ".xbrl", writeXbrl(d));
}

common::Outcome writeMerge(Runtime& rt, const Date& first, const Date& last) {
  const XbrlDocument d = documentOf(rt, first, last);
  std::vector<MergeAccount> accounts;
  dbf::WorkArea* pdc = data::openArea(rt, "pdc");
  data::TableVisit prr(rt, "prr");
  // If prr or pdc is missing, the text is written with no accounts. Each prr record gives the
  // trimmed DENOMI of its CODICE in pdc, with DARE plus AVERE.
  if (prr && pdc)
    for (prr->goTop(); !prr->eof(); prr->skip(1))
      accounts.push_back({trimmed(chartField(*pdc, prr->text("CODICE"), "DENOMI")),
                          prr->cents("DARE") + prr->cents("AVERE")});
  return writeWholeFile(rt, companyFolder(rt) + "istanza.txt", mergeText(d, accounts));
}

common::Outcome fillRcx(Runtime& rt, const std::string& type) {
  std::vector<XbrlModelRow> model;
  const common::Outcome read = readCommonModel(rt, "rcx", kModel, "Modello dell'istanza XBRL",
                                               [&](dbf::WorkArea& m) { model = modelRows(m); });
  // A failed read returns its outcome unchanged, and rcx is left as it was.
  if (!read.ok()) return read;
  return writeRcx(rt, xbrlItems(model, type, schemeYears(rt, type)));
}

void registerXbrl(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  // Each script-callable name is bound to its function here.
  f.add("ISTANZAXBRL", fnIstanzaXbrl);
  f.add("XBRLGENERA", fnXbrlGenera);
  f.add("XBRLDEPOSITOBIL", fnXbrlDepositoBil);
  f.add("TXTMERGE", fnTxtMerge);
  f.add("XBRLTOTEBE", fnXbrlToTebe);
}

}  // namespace kob::statements
