// The VAT module: registers PROGIVA, PAGATANELPERIODO, the registers and the
// settlement (PRG32, LIQUIVA, PRG32_SOSP) and their form keys.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::vat {

void registerVat(Runtime& rt);

}  // namespace kob::vat
