// The adapters by name of the company settings functions.
#include "books/company/settings/settings_functions.h"

#include "books/company/company_names.h"
#include "books/company/settings/settings_checks.h"
#include "books/company/settings/settings_form.h"
#include "books/company/settings/settings_lookups.h"
#include "books/company/settings/settings_save.h"
#include "books/company/settings/settings_stats.h"
#include "platform/lang/runtime.h"

namespace kob::company {
namespace {

// Turns a C++ result into a logical value, which is the form every adapter here returns except
// AZDESCOM.
Value yes(bool b) { return Value::logical(b); }

Value fnPrg512(Runtime& rt, Args&) { return yes(CompanySettingsForm::run(rt)); }
Value fnSetFlagMaga(Runtime& rt, Args&) { return yes(CompanySettingsForm::warehouseFlag(rt)); }
Value fnStatMov(Runtime& rt, Args&) { return yes(MovementStats::show(rt)); }
Value fnLkpTabFg(Runtime& rt, Args&) { return yes(SettingsLookups::legalForm(rt)); }
Value fnCtrlTabFg(Runtime& rt, Args&) { return yes(SettingsChecks::legalForm(rt)); }
// DECODTABFG always answers true, because showLegalForm returns nothing to pass on.
Value fnDecodTabFg(Runtime& rt, Args&) {
  SettingsChecks::showLegalForm(rt);
  return yes(true);
}
Value fnLkpLegRapCarica(Runtime& rt, Args&) { return yes(SettingsLookups::representativeOffice(rt)); }
Value fnLkpXbrlInst(Runtime& rt, Args&) { return yes(SettingsLookups::statementType(rt)); }
Value fnLkpTipoCassa(Runtime& rt, Args&) { return yes(SettingsLookups::pensionFund(rt)); }
// The first argument, read as a logical, chooses whether the code or the description of the chosen
// record is put into the field.
Value fnLkpIban(Runtime& rt, Args& a) { return yes(SettingsLookups::bankAccount(rt, a[0].asLogical())); }
Value fnTabIban(Runtime& rt, Args&) { return yes(SettingsLookups::bankAccounts(rt)); }
Value fnIbanDefault(Runtime& rt, Args&) { return yes(SettingsChecks::defaultIban(rt)); }
// The first argument of FORZAPARTITE is passed to forceOpenItems as a logical.
Value fnForzaPartite(Runtime& rt, Args& a) { return yes(SettingsChecks::forceOpenItems(rt, a[0].asLogical())); }
Value fnCtrlFlagMaga(Runtime& rt, Args&) { return yes(SettingsChecks::warehouse(rt)); }
Value fnAzSave(Runtime& rt, Args&) { return yes(SettingsSave::run(rt)); }
// The first argument is the sub-form's name; runSubForm returns false, so AZSUBFORM answers false.
Value fnAzSubForm(Runtime& rt, Args& a) { return yes(CompanySettingsForm::runSubForm(rt, a[0].asText())); }
Value fnAzCtrlCom(Runtime& rt, Args&) { return yes(SettingsChecks::municipality(rt)); }
Value fnAzDesCom(Runtime& rt, Args& a) {
  // A missing or non-logical second argument counts as true, so AZDESCOM(code) behaves like
  // AZDESCOM(code, .T.); this is the only adapter that returns text rather than a logical.
  return Value::text(SettingsChecks::municipalityText(rt, a[0].asText(), !a[1].isLogical() || a[1].asLogical()));
}
Value fnAzLkpCom(Runtime& rt, Args&) { return yes(SettingsLookups::municipality(rt)); }
Value fnAzCtrlConto(Runtime& rt, Args&) { return yes(SettingsChecks::account(rt)); }
Value fnAzLkpConto(Runtime& rt, Args&) { return yes(SettingsLookups::account(rt)); }

}  // namespace

// Adds each adapter to the runtime's function registry under its upper-case name, which is the
// name the forms use to call it.
void registerCompanySettingsFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("PRG512", fnPrg512);
  // This name comes from the shared constant names::kSettaFlagMaga rather than from a literal.
  f.add(names::kSettaFlagMaga, fnSetFlagMaga);
  f.add("STATMOV", fnStatMov);
  f.add("LKPTABFG", fnLkpTabFg);
  f.add("CTRLTABFG", fnCtrlTabFg);
  f.add("DECODTABFG", fnDecodTabFg);
  f.add("LKPLEGRAPCARICA", fnLkpLegRapCarica);
  f.add("LKPXBRLINST", fnLkpXbrlInst);
  f.add("LKPTIPOCASSA", fnLkpTipoCassa);
  f.add("LKPIBAN", fnLkpIban);
  f.add("TABIBAN", fnTabIban);
  f.add("IBANDEFAULT", fnIbanDefault);
  f.add("FORZAPARTITE", fnForzaPartite);
  f.add("CTRLFLAGMAGA", fnCtrlFlagMaga);
  // AZSAVE runs SettingsSave::run, the save that the settings form starts with F10.
  f.add("AZSAVE", fnAzSave);
  f.add("AZSUBFORM", fnAzSubForm);
  f.add("AZCTRLCOM", fnAzCtrlCom);
  f.add("AZDESCOM", fnAzDesCom);
  f.add("AZLKPCOM", fnAzLkpCom);
  f.add("AZCTRLCONTO", fnAzCtrlConto);
  f.add("AZLKPCONTO", fnAzLkpConto);
}

}  // namespace kob::company
