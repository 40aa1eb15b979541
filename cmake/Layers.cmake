# The layer check: game and app code reach the engine through its public headers only.
find_program(DPKG_QUERY dpkg-query)
set(SHADOWSTEP_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers.txt")
if(DPKG_QUERY)
  execute_process(COMMAND ${DPKG_QUERY} -L libc6-dev linux-libc-dev
                  OUTPUT_FILE ${SHADOWSTEP_SYSTEM_HEADERS} ERROR_QUIET)
else()
  message(WARNING "dpkg-query not found: the layer check of game and app headers is off")
endif()

# Runs after `target` builds and fails the build when one of its sources reaches a header it must not.
function(shadowstep_check_layers target)
  if(NOT DPKG_QUERY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/check_layers.sh ${CMAKE_SOURCE_DIR} ${SHADOWSTEP_SYSTEM_HEADERS}
            "$<TARGET_OBJECTS:${target}>"
    COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
