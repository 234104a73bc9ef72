# Plug-in formats. The plug-in class derives from iplug::PluginAdapter, which each format folder
# (IPlug/AAX, IPlug/LV2) names in its own PluginAdapter.h: the sources that include the plug-in
# class are compiled once per format, with that folder on the include path.

if(NOT WINELIB)
  option(ORVANE_LV2 "Build the LV2 bundle (needs Debian's lv2-dev and liblilv-dev)" ON)
  if(ORVANE_LV2)
    pkg_check_modules(LV2 REQUIRED IMPORTED_TARGET lv2)
    pkg_check_modules(LILV REQUIRED IMPORTED_TARGET lilv-0)
  endif()
endif()

# orvane_add_format_library(<target> FORMAT <AAX|LV2> SOURCES <files...> DEPS <targets...>)
function(orvane_add_format_library target)
  cmake_parse_arguments(ARG "" "FORMAT" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  # PUBLIC: whoever includes the plug-in class finds the same adapter.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/IPlug/${ARG_FORMAT})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE orvane_settings)
endfunction()
