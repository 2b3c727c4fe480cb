# The web build (emcmake cmake -S . -B build-web): build-web/curvana.html, one self-contained page,
# and build-web/curvana-test.html, the same page with the tests' and benchmarks' hooks
# (CURVANA_TEST_HOOKS, tests/web/page-hooks.js), which the browser tests and make bench-web load.
# The program's modules are the desktop's; only the display differs (src/platform/web/, web/).

# The page's exports are the functions of the bridge (src/platform/web/bridge.cpp) written
# `EMSCRIPTEN_KEEPALIVE type curvana_name(` at the start of a line, read here when CMake runs and
# again whenever the file changes; those between `#ifdef CURVANA_TEST_HOOKS` and `#endif` only in
# the test page. (An export listed but not defined fails the link.)
set(bridge_cpp ${PROJECT_SOURCE_DIR}/src/platform/web/bridge.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${bridge_cpp})
file(STRINGS ${bridge_cpp} bridge_lines REGEX "^EMSCRIPTEN_KEEPALIVE|^#ifdef|^#ifndef|^#if |^#endif")
set(shipped_exports _main)
set(test_exports)
set(in_test_hooks OFF)
foreach(line IN LISTS bridge_lines)
  if(line MATCHES "^#ifdef CURVANA_TEST_HOOKS")
    set(in_test_hooks ON)
  elseif(line MATCHES "^#endif")
    set(in_test_hooks OFF)
  elseif(line MATCHES "^EMSCRIPTEN_KEEPALIVE [^(]*[ *](curvana_[a-z_0-9]+)\\(")
    if(in_test_hooks)
      list(APPEND test_exports _${CMAKE_MATCH_1})
    else()
      list(APPEND shipped_exports _${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
list(JOIN shipped_exports "," shipped_exports)
list(JOIN test_exports "," test_exports)

# The page's modules, one concern each. Their order does not matter: each only defines itself and
# listens; what must happen in an order is declared where it happens (the keys' handlers in
# web/keyboard.js, what runs once the program is ready in web/bridge.js).
#
# The packaged emscripten (Debian's 3.1.6) runs these scripts through its own JavaScript optimiser
# in a release build, which takes less than today's browsers do. Tried: optional chaining (`?.`)
# and class fields fail the build in its Terser; an object spread (`{...o}`) crashes its dead-code
# pass; top-level await is no script; and a destructuring declaration whose value is a plain name
# (`const [a, b] = list;` in a function) is dropped without a word, its names undefined when the
# page runs. tests/web/eslint.config.mjs holds the page to ES2019 and forbids those two forms.
set(page_scripts canrun bridge keyboard picture fit glue a11y pointer keypad sound unavailable
                 visibility leave share title fullscreen-escape ime)

# One page: `target` from main.cpp, the display and the bridge (which the test page compiles with
# its hooks), and the page's scripts with `extra_scripts` after them.
function(curvana_page target test_hooks extra_scripts)
  add_executable(${target} src/main.cpp src/platform/web/display_web.cpp
                           src/platform/web/bridge.cpp)
  target_link_libraries(${target} PRIVATE curvana_core)
  set(exports ${shipped_exports})
  if(test_hooks)
    target_compile_definitions(${target} PRIVATE CURVANA_TEST_HOOKS)
    string(APPEND exports ",${test_exports}")
  endif()
  set(pre_js)
  set(depends ${PROJECT_SOURCE_DIR}/web/shell.html ${bridge_cpp})
  foreach(script IN LISTS page_scripts)
    list(APPEND pre_js "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/${script}.js")
    list(APPEND depends ${PROJECT_SOURCE_DIR}/web/${script}.js)
  endforeach()
  foreach(script IN LISTS extra_scripts)
    list(APPEND pre_js "SHELL:--pre-js ${script}")
    list(APPEND depends ${script})
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  target_link_options(${target} PRIVATE
    # getch and delay wait by unwinding to the browser and resuming afterwards. The saved call
    # stack measured at most 316 bytes (in the editor and in a plot; 288 in a plot of a -O0
    # build), well inside the default 4096; tests/web checks that the peak stays below a quarter
    # of this.
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=16384
    -sSINGLE_FILE=1
    -sMINIFY_HTML=0  # the packaged emcc cannot run its HTML minifier
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=${exports}
    # The picture at the page's size in device pixels: up to 4K screens need more than the
    # default 16 MiB.
    -sALLOW_MEMORY_GROWTH=1
    # One module per concern, each its own --pre-js (SHELL: keeps CMake from merging the
    # repeats).
    ${pre_js}
    --shell-file ${PROJECT_SOURCE_DIR}/web/shell.html)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${depends})
endfunction()

curvana_page(curvana OFF "")
# The test page: the same page, its hooks last (they wrap the bridge's functions).
curvana_page(curvana-test ON ${PROJECT_SOURCE_DIR}/tests/web/page-hooks.js)
