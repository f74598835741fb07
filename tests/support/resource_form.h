// The program's own forms for the tests that run them: a form of
// resources/forms compiled with the resource compiler and read back, as the
// program reads it from its container.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "tools/rescomp/form_source.h"
#include "vorlan/forms/engine/form_engine_record.h"
#include "vorlan/forms/engine/form_record.h"

namespace kob::testing {

// The bytes of a source file ("" when it cannot be read).
inline std::string sourceText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The form `name` of resources/forms, compiled and read back.
inline forms::FormSpec resourceForm(const std::string& name) {
  const std::string path = KOB_SOURCE_DIR "/resources/forms/" + name + ".frm";
  const std::string bytes = rescomp::FormSource::compile(sourceText(path), path).bytes();
  size_t pos = 0;
  return forms::formSpecOf(forms::FormRecord::decode(bytes, pos), name);
}

}  // namespace kob::testing
