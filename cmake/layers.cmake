# The product's folders are layers. Each may include the headers of its own folder and of
# the folders named when it is declared, which must have been declared before it; an
# include of any other folder of the tree fails the configure step. Declared bottom to
# top, the folders can form no cycle.

# charge_layer(<folder> [MAY_USE <folder>...])
function(charge_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "MAY_USE")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "charge_layer(<folder> [MAY_USE <folder>...]): ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_property(declared GLOBAL PROPERTY CHARGE_LAYERS)
  foreach(lower IN LISTS ARG_MAY_USE)
    if(NOT lower IN_LIST declared)
      message(FATAL_ERROR "layer ${folder} may use only layers declared before it, and ${lower} is not")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CHARGE_LAYERS ${folder})

  # A new file re-runs the check at the next build (not in script mode, where the tests run it).
  set(rescan CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(rescan "")
  endif()
  file(GLOB_RECURSE sources ${rescan}
       ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  string(JOIN ", " allowed ${ARG_MAY_USE})
  if(NOT allowed)
    set(allowed "none of the others")
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" used "${include}")
      if(used STREQUAL folder OR used IN_LIST ARG_MAY_USE
         OR NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${used})
        continue()
      endif()
      file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${source})
      message(FATAL_ERROR "${where} (layer ${folder}) includes ${used}/, which ${folder} may not use: "
                          "${include}. ${folder} may use: ${allowed}")
    endforeach()
  endforeach()
endfunction()
