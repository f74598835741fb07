# Writes OUTPUT, a C++ source defining NAMESPACE::FUNCTION(), which returns the
# bytes of INPUT (a UTF-8 text file of resources/) as a std::string_view;
# HEADER is the header that declares the function.
# Run with: cmake -DINPUT=<file> -DOUTPUT=<cpp> -DFUNCTION=<name>
#                 -DNAMESPACE=<ns> -DHEADER=<header> -P embed_csv.cmake
foreach(arg INPUT OUTPUT FUNCTION NAMESPACE HEADER)
  if(NOT ${arg})
    message(FATAL_ERROR "embed_csv.cmake: ${arg} is not given")
  endif()
endforeach()
file(READ ${INPUT} content)
string(FIND "${content}" ")kobcsv\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the closing mark of the raw string")
endif()
file(RELATIVE_PATH source ${CMAKE_CURRENT_LIST_DIR}/../.. ${INPUT})
file(WRITE ${OUTPUT}.tmp
"// Generated from ${source} by tools/comuni/embed_csv.cmake.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

std::string_view ${FUNCTION}() {
  static constexpr char kText[] = R\"kobcsv(${content})kobcsv\";
  return {kText, sizeof kText - 1};
}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
