# Writes OUTPUT, a C++ source defining kob::company::shippedMunicipalities(),
# which returns the bytes of INPUT (the municipalities CSV, UTF-8).
# Run with: cmake -DINPUT=<csv> -DOUTPUT=<cpp> -P embed_csv.cmake
file(READ ${INPUT} content)
string(FIND "${content}" ")kobcsv\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the closing mark of the raw string")
endif()
file(WRITE ${OUTPUT}.tmp
"// Generated from resources/municipalities/comuni.csv by tools/comuni/embed_csv.cmake.
#include \"company/municipality_source.h\"

namespace kob::company {

std::string_view shippedMunicipalities() {
  static constexpr char kText[] = R\"kobcsv(${content})kobcsv\";
  return {kText, sizeof kText - 1};
}

}  // namespace kob::company
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
