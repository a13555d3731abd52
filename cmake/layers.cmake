# The product's folders are layers. Each may include the headers of its own folder and of
# the folders named when it is declared, which must have been declared before it, and its
# targets may link the targets of the same folders and no other of the tree's. Declared
# bottom to top, the folders can form no cycle.
#
#   charge_layer(<folder> [MAY_USE <folder>...])   declares one layer, in the top-level list
#   charge_enforce_layers()                        once every folder is added: checks the
#                                                  link graph now and the includes at every
#                                                  build (the target charge_layer_check)
#
# Run as a script, it checks the includes once:
#   cmake -DCHARGE_LAYER_TABLE=<file> -DCHARGE_LAYER_ROOT=<dir> [-DCHARGE_LAYER_STAMP=<file>]
#         -P layers.cmake
# where the table file holds the charge_layer() calls (charge_enforce_layers() writes it).
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.22)
endif()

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
  set_property(GLOBAL PROPERTY CHARGE_LAYER_USES_${folder} ${ARG_MAY_USE})
endfunction()

# What a layer may use, for the messages.
function(_charge_layer_allowed folder out)
  get_property(uses GLOBAL PROPERTY CHARGE_LAYER_USES_${folder})
  string(JOIN ", " allowed ${uses})
  if(NOT allowed)
    set(allowed "none of the others")
  endif()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

# _charge_layer_may_use(<folder> <used> <root> <out>): whether <folder> may use the tree's folder
# <used>; a name that is no folder of the tree (Qt's, the C++ library's) is not ours to judge.
function(_charge_layer_may_use folder used root out)
  get_property(uses GLOBAL PROPERTY CHARGE_LAYER_USES_${folder})
  if(used STREQUAL folder OR used IN_LIST uses OR NOT IS_DIRECTORY ${root}/${used})
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every declared layer's sources, both include forms. A quoted include is looked up beside
# the including file first, as the compiler does ("../shell/x.h" from controls/ is shell's),
# then from the top of the tree, where the targets' include path starts; an angle-bracket
# include from the top of the tree. Every stray include is named before the check fails.
function(charge_check_layer_includes root)
  get_property(layers GLOBAL PROPERTY CHARGE_LAYERS)
  set(stray "")
  foreach(folder IN LISTS layers)
    _charge_layer_allowed(${folder} allowed)
    file(GLOB_RECURSE sources ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
      get_filename_component(here ${source} DIRECTORY)
      foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1;\\2" parts
                             "${include}")
        list(GET parts 0 form)
        list(GET parts 1 path)
        if(form STREQUAL "\"" AND EXISTS ${here}/${path})
          get_filename_component(resolved ${here}/${path} ABSOLUTE)
        else()
          get_filename_component(resolved ${root}/${path} ABSOLUTE)
        endif()
        file(RELATIVE_PATH inside ${root} ${resolved})
        # Outside the tree, or a file at its top: no layer's.
        if(inside MATCHES "^\\.\\./" OR NOT inside MATCHES "^([^/]+)/")
          continue()
        endif()
        set(used ${CMAKE_MATCH_1})
        _charge_layer_may_use(${folder} ${used} ${root} ok)
        if(NOT ok)
          file(RELATIVE_PATH where ${root} ${source})
          string(STRIP "${include}" include)
          string(APPEND stray "\n  ${where} (layer ${folder}) includes ${used}/, which ${folder} "
                              "may not use: ${include}. ${folder} may use: ${allowed}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(stray)
    message(FATAL_ERROR "includes across the layers:${stray}")
  endif()
endfunction()

# The folder of the tree a target was defined in, or "" for an imported one or one of the
# top level.
function(_charge_target_folder target root out)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(dir ${target} SOURCE_DIR)
  set(folder "")
  if(NOT imported AND dir)
    file(RELATIVE_PATH inside ${root} ${dir})
    if(inside MATCHES "^([^/.][^/]*)")
      set(folder ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# charge_targets_below(<dir> <out>): every target defined in <dir> or a folder added below it.
function(charge_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    charge_targets_below(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every target of a declared layer links only targets of its own folder, of the folders it
# may use, or of no folder of the tree (the top level's, imported ones).
function(charge_check_layer_links root)
  get_property(layers GLOBAL PROPERTY CHARGE_LAYERS)
  charge_targets_below(${root} targets)
  set(stray "")
  foreach(target IN LISTS targets)
    _charge_target_folder(${target} ${root} folder)
    if(NOT folder IN_LIST layers)
      continue()
    endif()
    _charge_layer_allowed(${folder} allowed)
    get_target_property(type ${target} TYPE)
    set(linked "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND linked ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND linked ${interface})
    endif()
    # A static library's private links reach its users as $<LINK_ONLY:...>; a link named
    # in another folder's CMakeLists carries that folder's ::@(id).
    list(TRANSFORM linked REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    list(TRANSFORM linked REPLACE "::@.*$" "")
    list(REMOVE_DUPLICATES linked)
    foreach(item IN LISTS linked)
      if(NOT TARGET "${item}")
        continue()
      endif()
      _charge_target_folder(${item} ${root} used)
      if(NOT used)
        continue()
      endif()
      _charge_layer_may_use(${folder} ${used} ${root} ok)
      if(NOT ok)
        string(APPEND stray "\n  ${target} (layer ${folder}) links ${item} of ${used}/, which "
                            "${folder} may not use. ${folder} may use: ${allowed}")
      endif()
    endforeach()
  endforeach()
  if(stray)
    message(FATAL_ERROR "links across the layers:${stray}")
  endif()
endfunction()

# Checks the links now (a change of them is a change of a CMakeLists.txt, which configures
# again), and adds charge_layer_check, which reads every layer's sources again whenever one
# of them changes, before any of the layers' targets compiles.
function(charge_enforce_layers)
  set(root ${PROJECT_SOURCE_DIR})
  charge_check_layer_links(${root})

  get_property(layers GLOBAL PROPERTY CHARGE_LAYERS)
  set(table ${PROJECT_BINARY_DIR}/charge_layer_table.cmake)
  set(calls "")
  set(sources "")
  foreach(folder IN LISTS layers)
    get_property(uses GLOBAL PROPERTY CHARGE_LAYER_USES_${folder})
    if(uses)
      string(JOIN " " uses MAY_USE ${uses})
    endif()
    string(APPEND calls "charge_layer(${folder} ${uses})\n")
    # A file added or removed configures again, so the new one is read too.
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  file(CONFIGURE OUTPUT ${table} CONTENT "${calls}")

  set(stamp ${PROJECT_BINARY_DIR}/charge_layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCHARGE_LAYER_TABLE=${table} -DCHARGE_LAYER_ROOT=${root}
            -DCHARGE_LAYER_STAMP=${stamp} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${sources} ${table} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking the layers' includes"
    VERBATIM)
  add_custom_target(charge_layer_check ALL DEPENDS ${stamp})

  charge_targets_below(${root} targets)
  foreach(target IN LISTS targets)
    _charge_target_folder(${target} ${root} folder)
    get_target_property(type ${target} TYPE)
    if(folder IN_LIST layers AND NOT type STREQUAL "INTERFACE_LIBRARY"
       AND NOT type STREQUAL "UTILITY")
      add_dependencies(${target} charge_layer_check)
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED CHARGE_LAYER_TABLE)
  include(${CHARGE_LAYER_TABLE})
  charge_check_layer_includes(${CHARGE_LAYER_ROOT})
  if(CHARGE_LAYER_STAMP)
    file(TOUCH ${CHARGE_LAYER_STAMP})
  endif()
endif()
