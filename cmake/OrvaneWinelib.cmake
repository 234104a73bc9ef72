# Helpers for the Winelib tree: native host tools and Win32 modules with resources.
set(ORVANE_NATIVE_BUILD_DIR "" CACHE PATH "Native build tree whose tools (orvane-reswrite, artwork) this tree uses")
if(NOT ORVANE_NATIVE_BUILD_DIR)
  message(FATAL_ERROR "The Winelib tree needs -DORVANE_NATIVE_BUILD_DIR=<native build tree>")
endif()
set(ORVANE_RESWRITE ${ORVANE_NATIVE_BUILD_DIR}/tools/reswrite/orvane-reswrite)

# orvane_add_res(<target> <out.res> TYPE NAME FILE [TYPE NAME FILE ...])
# Writes a .res from (type, quoted name, file) triples and links it into <target>.
function(orvane_add_res target res)
  set(files)
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 2 ${last} 3)
    list(GET args ${i} f)
    list(APPEND files ${f})
  endforeach()
  add_custom_command(OUTPUT ${res}
    COMMAND ${ORVANE_RESWRITE} ${res} ${args}
    DEPENDS ${files} ${ORVANE_RESWRITE}
    COMMENT "Writing resources ${res}" VERBATIM)
  add_custom_target(${target}_res DEPENDS ${res})
  add_dependencies(${target} ${target}_res)
  target_link_options(${target} PRIVATE ${res})
endfunction()

# orvane_add_winelib_dll(<target> SPEC <exports.spec> SOURCES ... LIBS ...)
# A Windows DLL built as <target>.dll.so with the exports of the .spec file.
function(orvane_add_winelib_dll target)
  cmake_parse_arguments(ARG "" "SPEC" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${target}.dll" SUFFIX ".so")
  target_link_options(${target} PRIVATE -shared ${ARG_SPEC})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_SPEC})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} orvane_settings)
endfunction()
