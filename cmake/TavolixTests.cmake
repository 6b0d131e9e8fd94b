# SPDX-License-Identifier: GPL-3.0-or-later
# How the tests run, natively and in a build for another system (Windows,
# cross-built on Linux), whose programs run only through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine).
include(GoogleTest)

# tavolix_test_directory(): the programs of this folder's tests link the
# machine code of the libraries as it is, without the link-time optimiser:
# each of them optimising the whole window library across once more took
# two thirds of the test command's build (on two cores about 4 of its 7
# minutes). What ships, and what the benchmarks measure, stays optimised
# across the libraries; the end-to-end and command-line tests run those.
macro(tavolix_test_directory)
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO OR CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO OFF)
    add_link_options(-fno-lto)
  endif()
endmacro()

# tavolix_add_gtest(TARGET): the GoogleTest program TARGET as CTest tests.
# Natively each of its tests is a CTest test of its own, listed by running
# the program once it is built. Through the emulator that listing would make
# the build itself depend on Wine, and one Wine start per test (about a
# second each) would take minutes; there the whole program is one CTest
# test, whose output names every test it ran, skipped or failed.
function(tavolix_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    # Only GoogleTest's closing line, written once every test ran, passes
    # the program, and no test may have failed: a program that ends early
    # (Wine reports a stack overflow as exit status 0) never counts as a
    # success.
    set_tests_properties(${target} PROPERTIES TIMEOUT 900
      PASS_REGULAR_EXPRESSION "\\[==========\\] [0-9]+ tests? from [0-9]+ test suites? ran"
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# tavolix_program_command(VARIABLE TARGET): in VARIABLE one path that runs the
# program TARGET with the arguments it is given, for the shell scripts among
# the tests. CTest puts the emulator only before a program it starts itself,
# never before one a script starts; so for a build through an emulator this
# is a small script beside the tests that starts the program through it.
function(tavolix_program_command variable target)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(words "")
    foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
      string(REPLACE "'" "'\\''" word "${word}")
      string(APPEND words "'${word}' ")
    endforeach()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}-run")
    file(GENERATE OUTPUT "${script}"
      CONTENT "#!/bin/sh\n# Runs ${target} through the emulator of this build.\nexec ${words}'$<TARGET_FILE:${target}>' \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(${variable} "${script}" PARENT_SCOPE)
  else()
    set(${variable} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
  endif()
endfunction()
