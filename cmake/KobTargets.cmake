# Helpers that keep each folder's CMakeLists.txt to a few lines.

# kob_library(<name> DEPS <libs...>): a static library from every .cpp of the
# current folder.
function(kob_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kob_test(<name> DEPS <libs...> [TIMEOUT s]): one GoogleTest program from every
# .cpp of the current folder, its cases discovered into CTest.
function(kob_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # GoogleTest's headers are the heaviest part of every test file: parse them once.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <filesystem> <functional>)
  target_compile_definitions(${name} PRIVATE
    KOB_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KOB_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
    KOB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# kob_fuzz(<name> SOURCE <file> DEPS <libs...>): a libFuzzer program fuzz_<name>.
function(kob_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCE})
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
