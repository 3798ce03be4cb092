# The tests of the browser build (cmake --preset web), included by
# cmake/web.cmake:
#
# - the golden replays through the WebAssembly headless runner under node,
#   byte for byte what the native build prints;
# - the page in headless Chromium (tests/web/browser_test.mjs): the same
#   screens as the headless runner at the same ticks, held keys by key and
#   by touch, the pause, the talent offer, a downloaded game replayed, the
#   page's life cycle under random controls, the address, the best games
#   kept by two tabs at once and damaged ones set aside or cleared; the page
#   fitted to a desktop's and a phone's window either way up, the help, the
#   best games whole, the keys back to the game after a click, the
#   browser's language, a game shared as an address and replayed from it,
#   and addresses that share none.

find_program(FLIPLINE_NODE node REQUIRED)
set(FLIPLINE_WEB_RUNNER ${PROJECT_BINARY_DIR}/flipline-node-run.sh)
file(GENERATE OUTPUT ${FLIPLINE_WEB_RUNNER}
     CONTENT "#!/bin/sh\nexec '${FLIPLINE_NODE}' '$<TARGET_FILE:flipline-node>' \"$@\"\n"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(GLOB GOLDEN_KEYS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/golden/*.keys)
foreach(keys ${GOLDEN_KEYS})
  get_filename_component(name ${keys} NAME_WE)
  add_test(NAME web.golden.${name}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/golden/golden_test.sh ${FLIPLINE_WEB_RUNNER} ${keys})
endforeach()

if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/web/browser_test.mjs)
  add_test(NAME web.browser
           COMMAND ${FLIPLINE_NODE} ${CMAKE_CURRENT_LIST_DIR}/web/browser_test.mjs
                   --site ${FLIPLINE_SITE_DIR} --runner $<TARGET_FILE:flipline-node>)
  set_tests_properties(web.browser PROPERTIES TIMEOUT 600)
endif()
