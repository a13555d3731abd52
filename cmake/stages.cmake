# The stages of scripts/test as the tests of a tree of their own (the ci preset, build-ci):
# each stage is one test, labelled with its name, that builds and tests another tree
# through the presets of CMakePresets.json, and `ctest -j` runs them side by side as far as
# their fixtures and locks allow. A stage that fails stops only those that need what it
# was to make; ctest starts a fixture's setup by itself whenever a stage chosen needs it.
#
#   ctest --preset ci                  format unit x11 package cross sanitizers fuzz
#   ctest --preset ci -L '^x11$'       one stage, with the build and the packages it needs
#   ctest --preset ci -N               what would run
#
# The stages that read the optimised tree (build/) wait for the stage that builds it
# (fixture optimised_tree); those that run what the tests install, for their packages
# (fixture test_packages). The optimised tree runs one ninja at a time (lock
# optimised_tree_ninja): packaging builds its install step there, and the cross stage the
# x87 path's differential program.

enable_testing()
set(source ${PROJECT_SOURCE_DIR})

set(CHARGE_CROSS_STAGE_ARCH s390x CACHE STRING
    "The architecture the cross stage builds the arithmetic for and tests under qemu")

# charge_stage(NAME COMMAND <command>... [LABEL <label>] [NEEDS <fixture>...]
#              [SETS <fixture>] [LOCKS <lock>...] [ENVIRONMENT <var=value>...] [TIMEOUT <s>])
# A stage run from the top of the source tree. LABEL defaults to the name; a stage that
# SETS a fixture has no label of its own and runs when a stage chosen NEEDS it.
function(charge_stage name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LABEL;SETS;TIMEOUT" "COMMAND;NEEDS;LOCKS;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${source})
  # Against a hang only: on a machine busy with other work, the sanitizers' tree took more
  # than an hour to compile from nothing.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 14400)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_SETS)
    set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${ARG_SETS} LABELS setup)
  else()
    if(NOT ARG_LABEL)
      set(ARG_LABEL ${name})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
  endif()
  if(ARG_NEEDS)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_NEEDS}")
  endif()
  if(ARG_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# What the tests run (an X server, window managers and compositors, clang, lintian ...):
# it installs while the optimised tree compiles.
charge_stage(test-packages SETS test_packages COMMAND ${source}/scripts/install-packages tests)
charge_stage(build SETS optimised_tree LOCKS optimised_tree_ninja
             COMMAND ${CMAKE_COMMAND} --workflow --preset optimised)

charge_stage(format NEEDS test_packages COMMAND ${source}/scripts/check-format)
charge_stage(unit NEEDS optimised_tree COMMAND ${CMAKE_CTEST_COMMAND} --preset unit)
charge_stage(x11 NEEDS optimised_tree test_packages COMMAND ${CMAKE_CTEST_COMMAND} --preset x11)
charge_stage(package NEEDS optimised_tree test_packages LOCKS optimised_tree_ninja
             COMMAND ${CMAKE_CTEST_COMMAND} --preset package)
# The arithmetic built for another processor, its unit tests and the differential sample run
# there under qemu, against the x87 path's outcomes computed in the optimised tree. Always
# the same architecture, through the same path: its libraries unpacked into a root of their
# own, as wherever multiarch cannot install them, so that the stage does the same on every
# machine, whatever its packages' versions, and never upgrades the machine's own.
charge_stage(cross NEEDS optimised_tree LOCKS optimised_tree_ninja
             ENVIRONMENT CHARGE_CROSS_FORCE_ROOT=1
             COMMAND ${source}/scripts/cross-test ${CHARGE_CROSS_STAGE_ARCH} arithmetic)
charge_stage(sanitizers COMMAND ${CMAKE_COMMAND} --workflow --preset sanitizers)
charge_stage(fuzz NEEDS test_packages COMMAND ${CMAKE_COMMAND} --workflow --preset fuzz)

# By name only.
charge_stage(desktops NEEDS optimised_tree test_packages
             COMMAND ${CMAKE_CTEST_COMMAND} --preset desktops)
charge_stage(install-section TIMEOUT 28800
             COMMAND sh -c [[scripts/install-packages mmdebstrap &&
                             packaging/tests/check_install_section.sh packages &&
                             packaging/tests/check_install_section.sh minimal]])

# Where several may start, ctest starts the one of the highest cost first: the packages
# install beside the build, and the longest stages start early.
set_tests_properties(test-packages PROPERTIES COST 110)
set_tests_properties(build PROPERTIES COST 100)
set_tests_properties(x11 PROPERTIES COST 90)
set_tests_properties(sanitizers PROPERTIES COST 80)
set_tests_properties(cross PROPERTIES COST 70)
