# Helpers that keep each folder's CMakeLists.txt to a few lines.

# Unity build: the sources of a library or test program are compiled in
# batches of KOB_UNITY_BATCH files, one translation unit each, so that the
# headers and the inline and template code they share are compiled once per
# batch instead of once per file. Every file of a folder then shares one
# anonymous namespace with the others: local helpers need names unique in the
# folder. The folders listed in KOB_SEPARATE_FOLDERS (and those below them)
# still compile one file at a time, until their local names are unique.
# KOB_UNITY_BATCH=0 puts every file of a folder in one batch: the check that
# a folder's files can share one.
option(KOB_UNITY "Compile the sources of each folder in batches" ON)
set(KOB_UNITY_BATCH 16 CACHE STRING "Source files per batch of a unity build")
set(KOB_SEPARATE_FOLDERS
  tests/books tests/vorlan/users tests/app tests/tools)
# scripts/compile-check leaves these folders to the normal build.
string(REPLACE ";" "\n" kob_separate_lines "${KOB_SEPARATE_FOLDERS}")
file(WRITE ${CMAKE_BINARY_DIR}/separate_folders.txt "${kob_separate_lines}\n")

# kob_unity(<target>): a unity build for <target> unless its folder is listed
# in KOB_SEPARATE_FOLDERS.
function(kob_unity target)
  if(NOT KOB_UNITY)
    return()
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(separate IN LISTS KOB_SEPARATE_FOLDERS)
    if(folder STREQUAL separate OR folder MATCHES "^${separate}/")
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KOB_UNITY_BATCH})
endfunction()

# kob_folder_sources(<var>): every .cpp of the current folder and of its
# sub-folders, the parts of one library; a sub-folder with a CMakeLists.txt of
# its own is another target and is left out, with everything below it.
function(kob_folder_sources var)
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${here}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${here}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(other ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${other}/")
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# kob_library(<name> DEPS <libs...>): a static library from every .cpp of the
# current folder and its parts (kob_folder_sources).
function(kob_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  kob_folder_sources(sources)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kob_unity(${name})
endfunction()

# The test programs' shared definitions and their one precompiled header:
# GoogleTest's headers are the heaviest part of every test file, parsed once
# for the whole build by kob_test_pch and reused by every test program. The
# header is only valid with the same compile options: definitions a test
# program adds of its own must not be used by these headers.
function(kob_test_common target)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    KOB_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KOB_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
    KOB_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

function(kob_test_pch)
  if(TARGET kob_test_pch)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/kob_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The test programs' precompiled header.\n")
  add_library(kob_test_pch OBJECT ${source})
  kob_test_common(kob_test_pch)
  target_precompile_headers(kob_test_pch PRIVATE <gtest/gtest.h> <string> <vector> <filesystem> <functional>)
endfunction()

# kob_test(<name> DEPS <libs...> [TIMEOUT s] [BATCH n]): one GoogleTest
# program from every .cpp of the current folder, its cases listed into CTest
# after each build, the cases of a suite run by at most n to a process
# (default 10; 1 for programs whose cases each start whole programs of their
# own); TIMEOUT is per case. The program is linked position-dependent, which
# spares every start the relocation of its data.
function(kob_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;BATCH" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_BATCH)
    set(ARG_BATCH 10)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  kob_test_common(${name})
  kob_test_pch()
  target_precompile_headers(${name} REUSE_FROM kob_test_pch)
  target_link_options(${name} PRIVATE -no-pie)
  kob_unity(${name})
  kob_test_batches(${name} ${ARG_TIMEOUT} ${ARG_BATCH})
endfunction()

# The CTest file of a test program's batches, written after each link of the
# program (cmake/KobTestBatches.cmake); CTest reads it when it exists.
function(kob_test_batches name timeout batch)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}_batches.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_BINARY=$<TARGET_FILE:${name}> -DOUT_FILE=${out}
      -DTIMEOUT=${timeout} -DBATCH=${batch} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}
      -P ${CMAKE_SOURCE_DIR}/cmake/KobTestBatches.cmake
    BYPRODUCTS ${out} VERBATIM)
  file(WRITE ${include}
    "if(EXISTS \"${out}\")\n  include(\"${out}\")\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# kob_fuzz(<name> SOURCE <file> DEPS <libs...>): a libFuzzer program fuzz_<name>,
# also built by the target `fuzzers` (every fuzz program and nothing else).
function(kob_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCE})
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers fuzz_${name})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# kob_bench(<name> SOURCES <files...> DEPS <libs...>): a Google Benchmark program bench_<name>.
function(kob_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# kob_module(<name> DEPS <libs...> [PUBLIC_HEADERS <headers...>]): the
# library of a bookkeeping module of books/ (every .cpp of its folder and of
# its sub-folders), linked into the program by app/. PUBLIC_HEADERS names the
# headers of the folder (paths below it) other modules may include besides
# <module>_module.h; the layer check (tools/layers) reads the list, the build
# only checks they exist.
function(kob_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_HEADERS" ${ARGN})
  foreach(header IN LISTS ARG_PUBLIC_HEADERS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${name}: public header ${header} not found")
    endif()
  endforeach()
  kob_library(${name} DEPS ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KOB_MODULE_LIBRARIES ${name})
endfunction()

# kob_embed_text(<target> INPUT <file> FUNCTION <name> NAMESPACE <ns> HEADER <header>):
# a text file of resources/ shipped inside <target> as one text constant,
# returned by <ns>::<name>() declared in <header> (tools/comuni/embed_csv.cmake).
function(kob_embed_text target)
  cmake_parse_arguments(ARG "" "INPUT;FUNCTION;NAMESPACE;HEADER" "" ${ARGN})
  get_filename_component(stem ${ARG_INPUT} NAME_WE)
  get_filename_component(folder ${ARG_INPUT} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${folder}_${stem}_data.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_INPUT} -DOUTPUT=${cpp} -DFUNCTION=${ARG_FUNCTION}
            -DNAMESPACE=${ARG_NAMESPACE} -DHEADER=${ARG_HEADER}
            -P ${CMAKE_SOURCE_DIR}/tools/comuni/embed_csv.cmake
    DEPENDS ${ARG_INPUT} ${CMAKE_SOURCE_DIR}/tools/comuni/embed_csv.cmake
    COMMENT "Embedding ${folder}/${stem}")
  target_sources(${target} PRIVATE ${cpp})
endfunction()
