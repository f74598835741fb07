// The upgrade list and the table of its steps: the tables each step brings
// to the dictionary's structure, the data it converts, the lines it prints.
#include "books/archives/upgrade_steps.h"

#include <filesystem>
#include <vector>

#include "books/archives/einvoice_upgrade.h"
#include "books/archives/table_restructure.h"
#include "books/archives/upgrade_data.h"
#include "books/archives/upgrade_log.h"
#include "platform/core/text.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::archives {

namespace {

// Holds one version per step, at the same index as the step in steps(). In plain character order
// the list ascends, because '9' sorts before 'A' and "1.0.000" follows "0.Z.000".
constexpr std::array<const char*, kUpgradeSteps> kList = {
    "0.1.000", "0.2.000", "0.3.000", "0.4.000", "0.5.000", "0.6.000", "0.7.000", "0.8.000", "0.9.000",
    "0.A.000", "0.B.000", "0.C.000", "0.D.000", "0.E.000", "0.F.000", "0.G.000", "0.H.000", "0.I.000",
    "0.J.000", "0.K.000", "0.L.000", "0.M.000", "0.N.000", "0.O.000", "0.P.000", "0.Q.000", "0.R.000",
    "0.S.000", "0.T.000", "0.U.000", "0.V.000", "0.W.000", "0.X.000", "0.Y.000", "0.Z.000", "1.0.000",
    "1.1.000", "1.2.000", "1.3.000", "1.4.000", "1.5.000", "1.6.000"};

using Convert = bool (*)(Runtime&, UpgradeLog&);

// One step: data converted before the tables change, the tables brought to
// the dictionary (in order), data converted after, then the lines printed.
struct Step {
  // Runs first. When it returns false, the step stops before any table is touched.
  Convert before = nullptr;
  // These tables are brought to the dictionary's structure in this order. A failure leaves the
  // earlier ones already changed.
  std::vector<const char*> tables;
  // Runs only after every table of the step has been restructured.
  Convert after = nullptr;
  // Printed only when the whole step has succeeded.
  std::vector<const char*> printed;
};

// These lines are shared by several steps, which print the same text.
const char* const kFelUpdated = "   Ampliato campo causale";
const char* const kIvaUpdated = "   Aggiunti campi in iva";
const char* const kVat2010 = "      Aggiornati campi Comunicazione iva 2010";

// Element n-1 holds step n, and the count must match kList. An empty entry such as step 2 or 5
// converts, changes and prints nothing, and still succeeds. Step 28 only prints its line.
const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      /* 1 */ {dropMovOldIndex, {}, nullptr, {"      Eliminato l'indice di mov"}},
      /* 2 */ {},
      /* 3 */ {dropOldAnnualVat, {}, nullptr, {"      Aggiornato archivio Iva Annuale"}},
      /* 4 */ {nullptr, {"pdc"}, nullptr, {"   Aggiunto campo riclas in pdc"}},
      /* 5 */ {},
      /* 6 */ {nullptr, {"iva"}, nullptr, {kIvaUpdated}},
      /* 7 */
      {nullptr, {"prg", "prs"}, nullptr,
       {"   Aggiunti campi previsione in progressivi", "   Aggiunti campi previsione in bilancio"}},
      /* 8 */
      {nullptr, {"ana"}, municipalityCodes,
       {"   Aggiunto campo codice istat comune in anagrafiche", "   Valorizzato codice istat comune in anagrafiche"}},
      /* 9 */ {nullptr, {"pdc"}, nullptr, {"   Aggiunto campo codifica SIOPE in pdc"}},
      /* 10 */ {nullptr, {"iva"}, nullptr, {kIvaUpdated}},
      /* 11 */ {nullptr, {"iva"}, nullptr, {kVat2010}},
      /* 12 */
      {nullptr, {"ana", "iva"}, nullptr,
       {"      Aggiunti campi IBAN e PEC", "      Eliminato campi euro, ABI, CAB, concor", kVat2010}},
      // The reclassification work table (rcx) is made anew on every use.
      /* 13 */ {nullptr, {"rcl", "pro"}, nullptr, {"      Aggiornati campi riclassificazioni di bilancio"}},
      /* 14 */
      {nullptr, {"all", "mov"}, nullptr,
       {"      Allineato archivio allegati", "      Aggiunto campo numero fattura fornitore"}},
      /* 15 */
      {numberAssets, {"csp", "sfa"}, nullptr,
       {"      Allineato archivio cespiti", "      Allineato storico quote ammortamento"}},
      /* 16 */ {nullptr, {"pdc"}, nullptr, {"   Aggiunto campo cflow in pdc"}},
      /* 17 */ {nullptr, {"ana"}, nullptr, {"   Aggiunto campo comiva in ana"}},
      /* 18 */ {nullptr, {"fel"}, nullptr, {"   Aggiunti campi tipord,iddoc,ccc,cup,cig,dettaglio in fel"}},
      /* 19 */ {nullptr, {"fel"}, nullptr, {"   Aggiunti campi tipinv,tipesi in fel"}},
      /* 20 */ {nullptr, {"fel"}, nullptr, {"   Aggiunti campi cpag, pag"}},
      /* 21 */ {nullptr, {"fel"}, defaultDocumentType, {"   Aggiunti campi tdoc, bolli"}},
      /* 22 */ {nullptr, {"fel"}, defaultDocumentType, {"   Aggiunto campo causale"}},
      /* 23 */ {nullptr, {"fel"}, nullptr, {kFelUpdated}},
      /* 24 */ {nullptr, {"fel"}, nullptr, {"   Aggiunto campo filep7m"}},
      /* 25 */ {nullptr, {"fel"}, nullptr, {kFelUpdated}},
      /* 26 */ {widenRea, {}, nullptr, {"   Ampliata lunghezza codice REA"}},
      /* 27 */ {dropOldIndexes, {}, nullptr, {"   Modificato RDD in DBFCDX"}},
      /* 28 */ {nullptr, {}, nullptr, {"   Forzato aggiornamento per allineamento workstation"}},
      /* 29 */
      {nullptr, {"ana"}, legalPersonsAndPasswords,
       {"   Aggiunto campo codftel in ana", "   Ampliati campi pec ed email in ana",
        "   Aggiunto codice persona giuridica 'A' in ana", "   Aggiornata password utenti"}},
      /* 30 */
      {nullptr, {"ana"}, publicAdministrationCodes,
       {"   Aggiunto campo regfisc in ana", "   Aggiornati i valori dei nuovi campi codftel e regfisc per le PA"}},
      /* 31 */
      {nullptr, {"ana"}, moveMailContinuation,
       {"   Ampliati campi email e pec in ana", "   Ampliati campi email e pec in tabe"}},
      /* 32 */ {nullptr, {"fel"}, defaultEinvoiceKind, {"   Aggiunto campo tipo"}},
      /* 33 */
      {nationalities, {}, nullptr, {"   Convertito campo nazionalit\xE0 in ana", "   Eliminata la tabella nazionalit\xE0"}},
      /* 34 */
      {noteNarrowInvoiceNumbers, {"mov", "mag"}, widenInvoiceNumbers,
       {"   Ampliato campo numfat in mov", "   Ampliato campo numfat in mag"}},
      /* 35 */ {nullptr, {"fel"}, nullptr, {"   Aggiunto campo protsdi in fel", "   Ampliato campo nomefile in fel"}},
      /* 36 */ {nullptr, {}, alignSdiNumbers, {"   Ampliato campo protsdi in fel"}},
      /* 37 */ {nullptr, {"ecr"}, nullptr, {"   Aggiunti campi ddocum, cdocum ed ndocum in ecr"}},
      /* 38 */ {nullptr, {}, compressEinvoiceMemos, {"   Compressi i campi filexml, filep7m, ricinv e ricesito in fel"}},
      /* 39 */ {nullptr, {}, einvoiceReceiptFields, {"   Eliminati campi non necessari in fel"}},
      /* 40 */ {swapVatNatureFlags, {}, nullptr, {"   Ampliato il campo natura in codici IVA"}},
      /* 41 */ {nullptr, {"fel"}, nullptr, {"   Aggiunto campo idft in fel"}},
      /* 42 */ {nullptr, {"csp"}, nullptr, {"   Aggiunto campo coeffcor in csp"}},
  };
  return all;
}

// The parties' bank fields, dropped by the first restructuring of `ana`
// that meets them, become their IBAN.
common::Outcome restructure(Runtime& rt, UpgradeLog& log, const char* table) {
  // For "ana", the bank fields are saved before the restructuring drops them, and the IBAN is
  // written from them afterwards. If saving fails, the table is left untouched. If the
  // restructuring fails, its own outcome is returned and no IBAN is written. "fel" goes through
  // restructureEinvoices instead of the generic restructuring.
  const bool parties = std::string_view(table) == "ana";
  if (parties && !keepBankFields(rt, log)) return common::Outcome::refused("   ERRORE IN ALLINEAMENTO ARCHIVIO ana");
  common::Outcome o = std::string_view(table) == "fel" ? restructureEinvoices(rt, log) : restructureTable(rt, table);
  if (o.ok() && parties && !writeIbanFromBankFields(rt, log))
    return common::Outcome::refused("   ERRORE IN ALLINEAMENTO ARCHIVIO ana");
  return o;
}

// Stops at the first table that fails and prints its message. Tables earlier in the list stay
// restructured.
bool restructureAll(Runtime& rt, UpgradeLog& log, const std::vector<const char*>& tables) {
  for (const char* t : tables) {
    common::Outcome o = restructure(rt, log, t);
    if (!o.ok()) {
      log.line(o.message);
      return false;
    }
  }
  return true;
}

}  // namespace

const std::array<const char*, kUpgradeSteps>& upgradeList() { return kList; }

// Keeps the first seven characters: "0.A.000*" gives "0.A.000". A shorter entry is returned whole,
// because substr clamps the count.
std::string entryVersion(std::string_view entry) { return std::string(entry.substr(0, 7)); }

// An empty entry never drops all indexes.
bool entryDropsAllIndexes(std::string_view entry) { return !entry.empty() && entry.back() == '*'; }

// A step number outside 1 to kUpgradeSteps gives false without printing anything. This function
// does not check or write the step's mark itself. A failing conversion or table ends the step
// there, so the later parts and the printed lines do not run.
bool runUpgradeStep(Runtime& rt, int n, UpgradeLog& log) {
  if (n < 1 || n > kUpgradeSteps) return false;
  const Step& s = steps()[static_cast<size_t>(n - 1)];
  if (s.before && !s.before(rt, log)) return false;
  if (!restructureAll(rt, log, s.tables)) return false;
  if (s.after && !s.after(rt, log)) return false;
  for (const char* line : s.printed) log.line(line);
  return true;
}

// Gives "" when the code table has no "#100" record.
std::string folderVersion(Runtime& rt) { return archiveRecordVersion(rt); }

// Checks every table that any step names. A table named by several steps is checked each time, and
// steps with no tables, such as 26 or 33, add nothing to the check.
bool folderStructuresCurrent(Runtime& rt) {
  for (const Step& s : steps())
    for (const char* t : s.tables)
      if (!hasDictionaryStructure(rt, t)) return false;
  return true;
}

}  // namespace kob::archives
