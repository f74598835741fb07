// The resources embedded in the executable: the resource file and the lookup
// tables, as rescomp compiled them from resources/. The definitions are
// generated at build time (kob_embed_resources in tools/rescomp/CMakeLists.txt)
// and linked into the program only.
#pragma once

#include <string_view>

namespace kob::res {

// The whole resource file; empty when none was embedded.
std::string_view embeddedContainer();
// The serialised lookup table of that name ("TAB_MP"); empty when absent.
std::string_view embeddedLookup(std::string_view name);

}  // namespace kob::res
