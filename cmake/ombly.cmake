# One test program per library: every .cpp directly in the library's tests/ folder
# (sub-folders hold helper programs that tests start). TEST_FILTER, a gtest filter, limits the
# tests registered one by one (for tests that a wrapper of their own runs).
function(ombly_add_tests name)
  if(NOT OMBLY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TEST_FILTER" "LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(ARG_TEST_FILTER)
    gtest_discover_tests(${name} TEST_FILTER ${ARG_TEST_FILTER} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
