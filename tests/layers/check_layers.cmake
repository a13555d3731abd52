# Builds a copy of the fixture tree (`upper` includes and links `lower`) held to the layer
# rules, with one fault put in, and checks that the fault stops the configure step or the
# build, naming it; or, without a fault, that the tree builds.
#   cmake -DCASE=<case> -DFIXTURE=<dir> -DWORK=<dir> -DMODULE=<cmake/layers.cmake>
#         -DGENERATOR=<generator> -P check_layers.cmake
cmake_minimum_required(VERSION 3.22)

set(src ${WORK}/${CASE}/src)
set(bin ${WORK}/${CASE}/build)
file(REMOVE_RECURSE ${WORK}/${CASE})
file(COPY ${FIXTURE}/ DESTINATION ${src})

set(in_order "charge_layer(lower)\ncharge_layer(upper MAY_USE lower)\n")

function(add_line file line)
  file(APPEND ${src}/${file} "${line}\n")
endfunction()

# run(<step> <outcome>): runs `configure` or `build`; outcome is "ok" or "failed".
function(run step outcome)
  if(step STREQUAL "configure")
    set(command ${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR}
                -DCHARGE_LAYERS_MODULE=${MODULE})
  else()
    set(command ${CMAKE_COMMAND} --build ${bin})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    set(${outcome} ok PARENT_SCOPE)
  else()
    set(${outcome} failed PARENT_SCOPE)
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_builds)
  foreach(step configure build)
    run(${step} outcome)
    if(NOT outcome STREQUAL "ok")
      message(FATAL_ERROR "the ${step} step failed on a tree in order:\n${output}")
    endif()
  endforeach()
endfunction()

# The fault must stop the tree before its build ends, and the message must name it.
# expect_stopped(<message> [<step>...]): the steps run, configure and build by default.
function(expect_stopped message)
  set(steps ${ARGN})
  if(NOT steps)
    set(steps configure build)
  endif()
  foreach(step IN LISTS steps)
    run(${step} outcome)
    if(outcome STREQUAL "failed")
      if(NOT output MATCHES "${message}")
        message(FATAL_ERROR "the ${step} step failed, but not on \"${message}\":\n${output}")
      endif()
      message(STATUS "stopped at the ${step} step: ${message}")
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the tree built in spite of its fault (\"${message}\")")
endfunction()

set(stray_quoted "lower/low.cpp \\(layer lower\\) includes upper/, which lower may not use")
if(CASE STREQUAL "in_order")
  file(WRITE ${src}/layer_table.cmake "${in_order}")
  expect_builds()
elseif(CASE STREQUAL "include_not_allowed")
  file(WRITE ${src}/layer_table.cmake "${in_order}")
  add_line(lower/low.cpp "#include \"upper/high.h\"")
  expect_stopped("${stray_quoted}")
elseif(CASE STREQUAL "angle_bracket_include")
  file(WRITE ${src}/layer_table.cmake "${in_order}")
  add_line(lower/low.h "#include <upper/high.h>")
  expect_stopped("lower/low.h \\(layer lower\\) includes upper/, which lower may not use")
elseif(CASE STREQUAL "include_added_after_a_build")
  # A changed file configures nothing again; the build itself must read it.
  file(WRITE ${src}/layer_table.cmake "${in_order}")
  expect_builds()
  add_line(lower/low.cpp "#include \"upper/high.h\"")
  expect_stopped("${stray_quoted}" build)
elseif(CASE STREQUAL "link_not_allowed")
  file(WRITE ${src}/layer_table.cmake "${in_order}")
  add_line(lower/CMakeLists.txt "target_link_libraries(lower PRIVATE upper)")
  expect_stopped("lower \\(layer lower\\) links upper of upper/, which lower may not use")
elseif(CASE STREQUAL "uses_a_layer_above")
  file(WRITE ${src}/layer_table.cmake
       "charge_layer(lower MAY_USE upper)\ncharge_layer(upper MAY_USE lower)\n")
  expect_stopped("layer lower may use only layers declared before it")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
