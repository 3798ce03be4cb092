# The tests of a Windows build (cmake --preset windows), run under wine from
# Linux (the emulator the toolchain file names) or as they are on Windows.
#
# - The golden replays: flipline.exe plays each key script headless and
#   prints, byte for byte, the .out file checked in beside it.
# - The unit and scenario tests that need no POSIX system, in one test
#   binary built against GoogleTest compiled here from its sources (Debian
#   ships it as sources in /usr/src/googletest; GTEST_SOURCE_DIR names
#   another place).
# - The record of best games on Windows' own calls (platform/windows/).
#
# Under wine, every test runs in one wine prefix of the build tree, made by
# the first test (wine.prefix) and kept; a wineserver kept running for the
# whole run saves starting one for each test, and wine.stop ends it.

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(FLIPLINE_RUN ${CMAKE_CROSSCOMPILING_EMULATOR})
  get_filename_component(wine_dir ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
  find_program(FLIPLINE_WINESERVER NAMES wineserver HINTS ${wine_dir})
  set(FLIPLINE_WINE_ENV
    WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix
    WINEDEBUG=-all
    # No dialog that offers to install Mono or Gecko, and no window.
    WINEDLLOVERRIDES=mscoree,mshtml=
    DISPLAY=)
else()
  set(FLIPLINE_RUN)
  set(FLIPLINE_WINE_ENV)
endif()

# tests/golden/golden_test.sh runs the game it is given: a script that runs
# flipline.exe the way this build runs programs.
set(FLIPLINE_RUNNER ${CMAKE_CURRENT_BINARY_DIR}/flipline-run.sh)
string(JOIN " " run_words ${FLIPLINE_RUN})
file(GENERATE OUTPUT ${FLIPLINE_RUNNER}
     CONTENT "#!/bin/sh\nexec ${run_words} '$<TARGET_FILE:flipline>' \"$@\"\n"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(FLIPLINE_WINDOWS_TESTS)
if(FLIPLINE_RUN)
  # wine.prefix makes the prefix where there is none and keeps a wineserver
  # running for the tests that follow; a server that an earlier run left
  # going down is waited for, and what wine says is in the test's output
  # (prefix.sh).
  add_test(NAME wine.prefix COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix.sh ${FLIPLINE_WINESERVER} ${FLIPLINE_RUN})
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${FLIPLINE_WINE_ENV}" TIMEOUT 300)
  # Ended, and gone before the run ends: the next run's wine.prefix does not
  # meet it on its way out.
  add_test(NAME wine.stop COMMAND sh -c "'${FLIPLINE_WINESERVER}' -k; '${FLIPLINE_WINESERVER}' -w")
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${FLIPLINE_WINE_ENV}")
  # prefix.sh itself, against stand-ins of wine that fail as the real ones
  # can; it needs no wine.
  add_test(NAME wine.prefix_script COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix_test.sh
                                           ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix.sh)
endif()

file(GLOB GOLDEN_KEYS CONFIGURE_DEPENDS golden/*.keys)
foreach(keys ${GOLDEN_KEYS})
  get_filename_component(name ${keys} NAME_WE)
  add_test(NAME golden.${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/golden/golden_test.sh ${FLIPLINE_RUNNER} ${keys})
  list(APPEND FLIPLINE_WINDOWS_TESTS golden.${name})
endforeach()
# A key script saved as UTF-16 (PowerShell's `>`, Notepad's "Unicode").
add_test(NAME golden_utf16_keys COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/golden/utf16_keys_test.sh ${FLIPLINE_RUNNER}
                                        ${CMAKE_CURRENT_SOURCE_DIR}/golden/powerup_fire.keys)
list(APPEND FLIPLINE_WINDOWS_TESTS golden_utf16_keys)

# GoogleTest from its sources, with the cross compiler; no threads (the
# tests start none), and quiet: the project's warnings are its own.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main)
  target_compile_options(${target} PRIVATE -w -Wno-error)
endforeach()

# The tests that need a POSIX system stay out: the terminal's own
# (platform/posix/, e2e/, and those that talk to a pseudo-terminal), and
# those that make files, pipes, devices (/dev/full) or locales with POSIX
# calls.
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS *_test.cpp)
list(FILTER TEST_SOURCES EXCLUDE REGEX "/(e2e|posix)/")
list(FILTER TEST_SOURCES EXCLUDE REGEX
     "/(live/outputs|terminal/terminal_io|terminal/presenter_bytes|terminal/terminfo|scores/game_result|scores/scores_text|scores/scores_table|script/key_script|script/trace|reliability/numbers|headless/runner|state/fields)_test\\.cpp$")
add_executable(flipline_tests ${TEST_SOURCES})
target_link_libraries(flipline_tests PRIVATE flipline_platform gtest gtest_main)
flipline_warn(flipline_tests)
target_include_directories(flipline_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
target_compile_definitions(flipline_tests PRIVATE
  FLIPLINE_BIN="$<TARGET_FILE:flipline>"
  FLIPLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  FLIPLINE_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
# One test for the whole binary: a test of ctest for each of its tests
# would start a wine process for each.
# Languages plays every golden recording in both languages in-process:
# a second on Linux, minutes under wine; the golden replays above play them
# through flipline.exe.
add_test(NAME unit COMMAND flipline_tests --gtest_filter=-Languages.*)
list(APPEND FLIPLINE_WINDOWS_TESTS unit)

# The ZIP (cpack -G ZIP) and the README in it; no wine needed. cpack writes
# the build tree's install manifest, as the native install tests do.
add_test(NAME install.zip_test COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/zip_test.sh $<TARGET_FILE:flipline>
                                       ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
set_tests_properties(install.zip_test PROPERTIES LABELS install TIMEOUT 120 RESOURCE_LOCK flipline_install_manifest)

if(FLIPLINE_WINE_ENV)
  set_tests_properties(${FLIPLINE_WINDOWS_TESTS} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${FLIPLINE_WINE_ENV}")
endif()
set_tests_properties(${FLIPLINE_WINDOWS_TESTS} PROPERTIES TIMEOUT 300)
