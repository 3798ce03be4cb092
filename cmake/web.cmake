# The browser build (emscripten), included by the top CMakeLists.txt:
#
# - flipline.js + flipline.wasm: the game for the page, a module made by
#   createFlipline(); it runs the game's loop as it is, each pause a yield to
#   the page (Asyncify);
# - flipline-node.js (+ .wasm): the headless runner for node, on the
#   machine's files, which plays the golden replays;
# - site/: the page as it is served: index.html, page.js and help.js from
#   web/, the game's module, and xterm.js with its stylesheet from
#   web/node_modules (npm ci in web/, which scripts/setup.sh --test-tools
#   runs).

set(FLIPLINE_SITE_DIR ${PROJECT_BINARY_DIR}/site)

add_executable(flipline src/app/main.cpp src/app/main_web.cpp)
target_link_libraries(flipline PRIVATE flipline_platform)
flipline_warn(flipline)
target_compile_definitions(flipline PRIVATE FLIPLINE_VERSION="${PROJECT_VERSION}")
set_target_properties(flipline PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FLIPLINE_SITE_DIR} SUFFIX .js
                      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/glue.js)
target_link_options(flipline PRIVATE
  --no-entry
  -sASYNCIFY
  -sMODULARIZE=1
  -sEXPORT_NAME=createFlipline
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "-sEXPORTED_FUNCTIONS=['_malloc','_free']"
  --pre-js ${PROJECT_SOURCE_DIR}/src/platform/web/glue.js)

add_executable(flipline-node src/app/main.cpp src/app/main_node.cpp)
target_link_libraries(flipline-node PRIVATE flipline_platform)
flipline_warn(flipline-node)
target_compile_definitions(flipline-node PRIVATE FLIPLINE_VERSION="${PROJECT_VERSION}")
set_target_properties(flipline-node PROPERTIES SUFFIX .js)
target_link_options(flipline-node PRIVATE
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1)

# The page's own files and xterm.js, copied into the site whenever they
# change.
set(FLIPLINE_XTERM_DIR ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm)
if(NOT EXISTS ${FLIPLINE_XTERM_DIR}/lib/xterm.js)
  message(FATAL_ERROR "xterm.js is not in web/node_modules: run `npm ci` in web/ "
                      "(bash scripts/setup.sh --test-tools does)")
endif()
set(FLIPLINE_SITE_FILES)
foreach(pair "web/index.html=index.html" "web/page.js=page.js" "web/help.js=help.js"
             "web/node_modules/@xterm/xterm/lib/xterm.js=xterm.js"
             "web/node_modules/@xterm/xterm/css/xterm.css=xterm.css")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${FLIPLINE_SITE_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${from} ${FLIPLINE_SITE_DIR}/${to}
    DEPENDS ${PROJECT_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND FLIPLINE_SITE_FILES ${FLIPLINE_SITE_DIR}/${to})
endforeach()
add_custom_target(flipline_site ALL DEPENDS ${FLIPLINE_SITE_FILES})

if(FLIPLINE_TESTS)
  enable_testing()
  include(tests/web.cmake)
endif()
