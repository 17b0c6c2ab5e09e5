# pt_discover_test_groups(target GROUP_SIZE n WORKING_DIRECTORY dir PROPERTIES ...)
#
# Adds the tests of a GoogleTest program to ctest in groups: each group is one run of the
# program with a filter that names up to GROUP_SIZE consecutive tests of one suite, so a
# suite of 22 tests and a size of 8 gives "Suite.1-8", "Suite.9-15" and "Suite.16-22" (the
# suite's tests in the order the program lists them, split as evenly as the size allows).
# A window test program spends about 0.4 s of processor time starting (the window system,
# the GL driver, the fonts) before a test can begin; a group pays it once. A test that
# leaves state behind for the next one of its group fails there, as it does when the whole
# program runs in one process.
# As with gtest_discover_tests(... DISCOVERY_MODE PRE_TEST), the program is asked for its
# tests when ctest starts and it is newer than the list written the last time; disabled
# tests are left out. Run one test alone with the program's own --gtest_filter.
# ALONE names tests ("Suite.Test") that run in a run of their own, under their own name: a
# test that starts a window manager (tests/support/WindowManager.h fails one in a group).
function(pt_discover_test_groups target)
  cmake_parse_arguments(PT "" "GROUP_SIZE;WORKING_DIRECTORY" "PROPERTIES;ALONE" ${ARGN})
  if(NOT PT_GROUP_SIZE)
    set(PT_GROUP_SIZE 8)
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups")
  # The properties go into the generated file as a list of quoted words.
  set(properties "")
  foreach(p ${PT_PROPERTIES})
    string(APPEND properties " [==[${p}]==]")
  endforeach()
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(PT_GROUPS_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(PT_GROUPS_TARGET [==[${target}]==])
set(PT_GROUPS_LIST [==[${base}_tests.cmake]==])
set(PT_GROUPS_INCLUDE [==[${base}_include.cmake]==])
set(PT_GROUPS_SIZE ${PT_GROUP_SIZE})
set(PT_GROUPS_WORKING_DIRECTORY [==[${PT_WORKING_DIRECTORY}]==])
set(PT_GROUPS_PROPERTIES${properties})
set(PT_GROUPS_ALONE [==[${PT_ALONE}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/pt_test_groups_add.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
