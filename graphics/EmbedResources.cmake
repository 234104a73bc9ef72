# orvane_embed_resources(<target> SYMBOL <function> FILES <files...>)
# Builds a static library <target> holding the files as an embedded resource table, stored the
# way the Windows resource section stores them: name = the upper-cased file name in double quotes,
# type = the upper-cased extension. The library defines
#   const igraphics::IResourceStore& <function>();
# declared in the generated header "<function>.h" (on the target's include path).
set(ORVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesGenerate.cmake CACHE INTERNAL "")

function(orvane_embed_resources target)
  cmake_parse_arguments(ARG "" "SYMBOL" "FILES" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_embed)
  set(cpp ${dir}/${ARG_SYMBOL}.cpp)
  set(hdr ${dir}/${ARG_SYMBOL}.h)
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(OUTPUT ${cpp} ${hdr}
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${ARG_SYMBOL} -DOUT_CPP=${cpp} -DOUT_H=${hdr} "-DFILES=${files}"
            -P ${ORVANE_EMBED_SCRIPT}
    DEPENDS ${ARG_FILES} ${ORVANE_EMBED_SCRIPT}
    COMMENT "Embedding resources into ${target}" VERBATIM)
  add_library(${target} STATIC ${cpp})
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC orvane_graphics)
endfunction()
