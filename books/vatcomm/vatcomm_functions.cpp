// The adapters from Value arguments to the tax communications' functions.
#include "books/vatcomm/vatcomm_module.h"

#include "books/vatcomm/df_screens.h"
#include "books/vatcomm/ivp_change.h"
#include "books/vatcomm/ivp_screens.h"
#include "books/vatcomm/vatcomm_names.h"
#include "books/vatcomm/xml_nodes.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {
namespace {

// Argument `i` as a text, or an empty text when it is absent or not a text; a number given there
// is not converted.
std::string textOf(const Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : std::string(); }

Value fnXmlNodeData(Runtime& rt, Args& a) {
  // A missing document or default becomes an empty Value, so with only two arguments a missing
  // element gives back an empty Value.
  return xmlNodeData(rt, a.size() > 0 ? a[0] : Value(), textOf(a, 1), a.size() > 2 ? a[2] : Value());
}

Value fnXmlNodeString(Runtime& rt, Args& a) {
  // Only a logical true third argument asks for the numeric form; any other value, or none, gives
  // the plain text.
  const bool numeric = a.size() > 2 && a[2].isLogical() && a[2].asLogical();
  return Value::text(xmlNodeString(rt, a.size() > 0 ? a[0] : Value(), textOf(a, 1), numeric, textOf(a, 3)));
}

}  // namespace

// Adds the two XML readers under their names, then hands the runtime to the settlement screens,
// the change-form functions and the invoice-data screens in turn.
void registerVatComm(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kXmlNodeData, fnXmlNodeData);
  f.add(names::kXmlNodeString, fnXmlNodeString);
  registerIvpScreens(rt);
  registerChangeFunctions(rt);
  registerDfScreens(rt);
}

}  // namespace kob::vatcomm
