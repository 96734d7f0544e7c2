# GoogleTest for the web build, compiled from Debian's source (package googletest). No threads:
# the page has none.
set(SPADETRICKS_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source for the web build")
if(NOT EXISTS ${SPADETRICKS_GTEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${SPADETRICKS_GTEST_SOURCE}: install googletest (scripts/setup)")
endif()
if(NOT TARGET GTest::gtest)  # its own CMakeLists names the targets so
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SPADETRICKS_GTEST_SOURCE}/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)
