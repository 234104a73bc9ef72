# orvane_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest program and registers its tests with CTest. Under Winelib the
# program is a .exe.so that runs with wine64 (scripts/test.sh prepares the prefix and the
# display); GoogleTest needs _WIN32 undefined there, <windows.h> still works.
find_package(GTest REQUIRED)
include(GoogleTest)

function(orvane_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvane_test_support GTest::gtest_main GTest::gmock orvane_settings Threads::Threads)
  if(WINELIB)
    target_compile_options(${name} PRIVATE -U_WIN32 -U_WIN64 -UWIN32 -UWIN64)
    add_test(NAME ${name} COMMAND wine64 $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS winelib)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native)
  endif()
endfunction()

# orvane_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark program (native tree only); run it by hand or with scripts/bench.sh.
function(orvane_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main orvane_settings)
endfunction()

# orvane_add_folder_gtest(<name> LIBS <targets...>)
# One test program from every *Test.cpp in the calling folder; nothing while there is none.
function(orvane_add_folder_gtest name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(sources)
    orvane_add_gtest(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  endif()
endfunction()
