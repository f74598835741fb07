// ResourceTree: compiles the folder of resource sources.
//
//   forms/<name>.frm     form, key "v" + name        (form syntax, form_source.h)
//   forms/<name>.rec     form, key "v" + name        (generic syntax)
//   tables/<alias>.tab   table definition, "f" + alias (table syntax)
//   layouts/<name>.lay   report layout, "s" + name   (layout syntax, layout_source.h)
//   layouts/<name>.rec   report layout, "s" + name   (generic syntax)
//   lookups/<NAME>.lkp   lookup table NAME, kept apart from the container
//
// Records are written forms first, then tables, then layouts, each kind in
// byte order of the file names. Files of the root folder and names that begin
// with "." are ignored; any other extension in the four folders is an error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kob::rescomp {

struct CompiledResources {
  std::string container;                                   // the resource file
  std::vector<std::pair<std::string, std::string>> lookups;  // name -> serialised bytes
  std::vector<std::filesystem::path> sources;              // every file read
};

class ResourceTree {
 public:
  // Name and version are UTF-8 (converted like the sources). Throws SourceError.
  static CompiledResources compile(const std::filesystem::path& root, std::string_view programName,
                                   std::string_view version);

  // C++ source defining kob::res::embeddedContainer() and embeddedLookup()
  // (declared in vorlan/resources/embedded_resources.h) over these bytes.
  static std::string toCpp(const CompiledResources& compiled);
};

}  // namespace kob::rescomp
