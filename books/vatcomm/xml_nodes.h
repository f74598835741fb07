// XMLNODEDATA and XMLNODESTRING: the text of an element of an XML document
// (an XMLDOCUMENT object or an XML text) or below an iterator, for the
// settlement's forms and the printed model. The name matches an element's
// full name ("iv:Mese") or, written without a prefix, its local name.
//   nodeData:   the first element's text; with a numeric default turned
//               into a number (a decimal comma read as a point); the default
//               when there is no such element;
//   nodeString: the element's text; numeric: the number x 100 through the
//               picture (default "@Z 9999999 9 9", the cents spaced out);
//               "" when missing.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

Value xmlNodeData(Runtime& rt, const Value& doc, const std::string& name, const Value& otherwise);
std::string xmlNodeString(Runtime& rt, const Value& from, const std::string& name, bool numeric,
                          const std::string& picture);

}  // namespace kob::vatcomm
