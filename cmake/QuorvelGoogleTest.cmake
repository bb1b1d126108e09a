# GoogleTest for the tests: the installed package when the target system has
# one (Linux, vcpkg or MSYS2 on Windows), otherwise built here from its
# sources, which is how a cross-build for Windows gets it (Debian's
# googletest package ships them in /usr/src/googletest).
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(QUORVEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built when no package is found")
  if(NOT EXISTS ${QUORVEL_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest not found: install it or set QUORVEL_GTEST_SOURCE_DIR")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${QUORVEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own build names its targets GTest::gtest and GTest::gmock.
endif()
