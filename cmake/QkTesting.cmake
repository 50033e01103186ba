find_package(GTest REQUIRED)
include(GoogleTest)

# qk_add_gtest(<name> SOURCES ... [LIBS ...] [ENVIRONMENT VAR=value ...] [TIMEOUT seconds])
# One GoogleTest binary per module. Test cases are discovered when ctest runs, so building never
# executes test code. Every test sees the build tree's resources and helpers and a headless Qt;
# tests that need a real display set QT_QPA_PLATFORM=xcb (make test runs ctest under Xvfb).
function(qk_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${name} PRIVATE ${T_LIBS} qk_testsupport GTest::gtest GTest::gtest_main)
  # Tests read the shipped data from the build tree.
  if(TARGET qk_resources)
    add_dependencies(${name} qk_resources)
  endif()
  # The environment goes through `env` as the test launcher: CMake 3.25 cuts a list value given
  # in gtest_discover_tests' PROPERTIES down to its first entry.
  set(launcher /usr/bin/env QK_RESOURCES_DIR=${QK_SHARE_DIR} QK_HELPERS_DIR=${QK_LIBEXEC_DIR}
    QK_FIXTURE_DIR=${CMAKE_BINARY_DIR}/test-fixtures QT_QPA_PLATFORM=offscreen
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ${T_ENVIRONMENT})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
