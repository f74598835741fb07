// The client and the right an import needs.
#include "books/importers/import_access.h"

#include "platform/core/text.h"
#include "vorlan/users/user_login.h"

namespace kob::importers {

common::Outcome checkImportAccess(const ImportContext& ctx, std::string_view clientCode) {
  // An empty clientCode skips this check; otherwise the upper-cased code must equal companyName.
  // The company is checked before the right, so in the wrong company that message is the one
  // shown.
  if (!clientCode.empty() && ctx.companyName() != upperAscii(clientCode))
    return common::Outcome::refused("\xA7Posizionarsi sull'azienda " + std::string(clientCode) +
                                    "\xA7\xA7" "Esecuzione interrotta\xA7");
  if (!users::okUte(ctx.rt, 1, false)) return common::Outcome::refused(users::kNoRightMessage, common::kWarningTitle);
  return common::Outcome::done();
}

}  // namespace kob::importers
