# Compiler settings shared by every target of the project (applied through orvane_settings).
option(ORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (native only)" OFF)
option(ORVANE_TSAN "Build with ThreadSanitizer (native only)" OFF)
option(ORVANE_BENCHMARKS "Build the benchmark programs (native only)" ON)
option(ORVANE_WERROR "Treat warnings in our code as errors" OFF)

add_library(orvane_settings INTERFACE)
target_compile_options(orvane_settings INTERFACE
  -Wall -Wextra
  # Reproducible arithmetic: no fused multiply-add contraction, and no CPU-specific code:
  # the DLL must run on any x86-64 CPU.
  -ffp-contract=off)
if(ORVANE_WERROR)
  target_compile_options(orvane_settings INTERFACE -Werror)
endif()

if(NOT WINELIB)
  if(ORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(ORVANE_SANITIZED=1)
  endif()
  if(ORVANE_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(ORVANE_SANITIZED=1 ORVANE_TSAN=1)
  endif()
endif()

# orvane_add_subsystem(<target> [DEPS <targets...>] [EXCLUDE <regex>])
# One static library per subsystem folder from the .cpp files directly in that folder
# (platform folders below it add their own files). The repository root is the include
# root, so code includes "IPlug/IParam.h". While a folder has no sources yet the target
# is an interface library, so dependants can already link it.
function(orvane_add_subsystem target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE orvane_settings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Trees built with clang (scripts/test.sh passes CMAKE_CXX_COMPILER=clang++-22):
#  - ORVANE_RTSAN: RealtimeSanitizer; functions marked [[clang::nonblocking]] (the validator's
#    render entry) stop the run at any allocation, lock or blocking call made beneath them;
#  - ORVANE_FUZZ: the libFuzzer targets of fuzz/, with AddressSanitizer and UBSan.
option(ORVANE_RTSAN "Build with clang's RealtimeSanitizer (native, clang 20 or later)" OFF)
option(ORVANE_FUZZ "Build the libFuzzer targets (native, clang)" OFF)
set(ORVANE_VALIDATE_LEVEL 5 CACHE STRING "Level at which the test command runs orvane-validate")
if(NOT WINELIB)
  if(ORVANE_RTSAN)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "ORVANE_RTSAN needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-22)")
    endif()
    # Only the real-time entries are instrumented (tools/validate marks its render call); the
    # runtime's interceptors then see every allocation, lock or blocking call made beneath one,
    # from uninstrumented code too, and from the plug-in library loaded at run time (a module
    # cannot link the static runtime itself). Executables link the runtime.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-fsanitize=realtime>)
    add_compile_options(-fno-omit-frame-pointer)
    # RealtimeSanitizer owns malloc: the allocation counter hooks operator new only.
    add_compile_definitions(ORVANE_SANITIZED=1 ORVANE_RTSAN=1)
  endif()
  if(ORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "ORVANE_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-22)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(ORVANE_SANITIZED=1 ORVANE_FUZZING=1)
  endif()
endif()

# orvane_clang_avx2_file(): clang ignores the GCC target pragma of effect/VoiceBatchAvx2.cpp,
# so the clang trees compile that file for AVX2 as a whole (it is called only after the CPU
# check). Called from a folder read after effect/.
function(orvane_clang_avx2_file)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND EXISTS ${PROJECT_SOURCE_DIR}/effect/VoiceBatchAvx2.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/effect/VoiceBatchAvx2.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/effect
                                PROPERTIES COMPILE_OPTIONS "-mavx2")
  endif()
endfunction()
