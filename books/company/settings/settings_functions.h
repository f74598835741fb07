// Registers by name the functions of the company settings:
//   PRG512()                the settings form ("Anagrafica azienda")
//   SETTAFLAGMAGA()         the warehouse flag of the current company
//   STATMOV()               the movement statistics (F6 of the form)
//   LKPTABFG(), CTRLTABFG(), DECODTABFG(), LKPLEGRAPCARICA(), LKPXBRLINST(),
//   LKPTIPOCASSA(), LKPIBAN([code]), TABIBAN(), IBANDEFAULT(),
//   FORZAPARTITE(open items), CTRLFLAGMAGA()   the field functions
// and the helpers the settings forms name:
//   AZSUBFORM(name)         runs a sub-form and brings its values back
//   AZCTRLCOM(), AZDESCOM(code [, full]), AZLKPCOM()   municipality fields
//   AZCTRLCONTO(), AZLKPCONTO()                        account field
#pragma once

namespace kob {
class Runtime;
}

namespace kob::company {

void registerCompanySettingsFunctions(Runtime& rt);

}  // namespace kob::company
