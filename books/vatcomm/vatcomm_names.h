// The names of the tax communications module that other modules call by
// name, one constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::vatcomm::names {

// The text (or number) of the first element of a name in an XML document.
inline constexpr std::string_view kXmlNodeData = "XMLNODEDATA";
// The text of an element found from a document or iterator, amounts spaced out.
inline constexpr std::string_view kXmlNodeString = "XMLNODESTRING";
// The register of the settlement communications.
inline constexpr std::string_view kRegIvp7 = "REGIVP7";
// The register of the invoice-data communications.
inline constexpr std::string_view kRegDatiFt = "REGDATIFT";

}  // namespace kob::vatcomm::names
