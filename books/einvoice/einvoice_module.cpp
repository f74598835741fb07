// Registration of the e-invoice register module.
#include "books/einvoice/einvoice_module.h"

#include "books/einvoice/attachment.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_paths.h"

namespace kob::einvoice {

// Each call adds the named functions of one part of the module (XML paths, signed envelopes, the
// register, attachments) to `rt`; nothing else is set up here.
void registerEinvoice(Runtime& rt) {
  registerXmlPathFunctions(rt);
  registerSignedEnvelopeFunctions(rt);
  registerFelRegisterFunctions(rt);
  registerAttachmentFunctions(rt);
}

}  // namespace kob::einvoice
