// KOB_NOCSPTAB: a code of the fixed assets used by an asset is kept.
#include "books/assets/code_in_use.h"

#include "books/assets/asset_data.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::assets {

namespace {

// Maps a code kind to the csp field that holds it. Any other kind gives null, which both callers
// read as "nothing to check".
const char* fieldOf(char kind) {
  if (kind == kCategoryKind) return "CATEGO";
  if (kind == kCustodianKind) return "CONSEGNA";
  return nullptr;
}

// COD is the kind character followed by the code. An empty COD, or a kind with no field, allows
// the deletion. A closed csp refuses it with a message.
Value fnNoCspTab(Runtime& rt, Args&) {
  const std::string key = rt.service<Variables>().text("COD");
  if (key.empty()) return Value::logical(true);
  const char kind = key[0];
  const std::string code = key.substr(1);
  if (!fieldOf(kind)) return Value::logical(true);
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) {
    forms::msgStop(rt, "Cancellazione impossibile:\nl'archivio dei cespiti non \xE8 aperto.");
    return Value::logical(false);
  }
  const std::string why = inUseRefusal(kind, code, assetsUsing(*csp, kind, code));
  if (why.empty()) return Value::logical(true);
  forms::msgStop(rt, why);
  return Value::logical(false);
}

}  // namespace

// Reads every record in natural order (order 0) and compares the field with the code padded to 3,
// so "5" matches "5  ".
int assetsUsing(dbf::WorkArea& csp, char kind, const std::string& code) {
  const char* field = fieldOf(kind);
  if (!field) return 0;
  const std::string wanted = padRight(code, 3);
  data::TableVisit visit(csp);
  csp.setOrder(0);
  int count = 0;
  for (csp.goTop(); !csp.eof(); csp.skip(1))
    if (csp.text(field) == wanted) ++count;
  return count;
}

// Returns empty when the count is 0 or less, which means allowed. A count of 1 reads "1 cespite",
// and 3 reads "3 cespiti".
std::string inUseRefusal(char kind, const std::string& code, int count) {
  if (count <= 0) return {};
  const std::string what = kind == kCategoryKind ? "la categoria " : "il consegnatario/ubicazione ";
  const std::string used = kind == kCategoryKind ? " \xE8 utilizzata da " : " \xE8 utilizzato da ";
  const std::string assets = count == 1 ? "1 cespite" : std::to_string(count) + " cespiti";
  return "Cancellazione impossibile:\n" + what + trimmed(code) + used + assets +
         ".\n\nAssegnare prima un altro codice ai cespiti che lo utilizzano.";
}

void registerCodeInUse(Runtime& rt) { rt.functions().add("KOB_NOCSPTAB", fnNoCspTab); }

}  // namespace kob::assets
