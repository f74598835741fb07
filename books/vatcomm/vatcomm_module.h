// The XML tax communications: registers by name the register of the
// settlement communications (REGIVP7, GESREGIVP7, RICIVP7, IVP7FIRMATA),
// the XML readers of the forms and layouts (XMLNODEDATA, XMLNODESTRING),
// the checks of the change form (IVPSIVA, IVPSVER, LKPMETIVP) and the
// invoice-data communication (FILEDATIFT, FILTRADATIFT, GENERAXMLDATIFT,
// CANCELLANUMEROACQUISTI, INTEGRADATIFT, REGDATIFT, GESREGDATIFT, RICDATIFT).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::vatcomm {

void registerVatComm(Runtime& rt);

}  // namespace kob::vatcomm
