# The web build (emcmake cmake -S . -B build-web): build-web/curvana.html, one self-contained page.
# The program's modules are the desktop's; only the display differs (display_web.cpp, glue.js).
set_target_properties(curvana PROPERTIES SUFFIX .html)
target_link_options(curvana PRIVATE
  # getch and delay wait by unwinding to the browser and resuming afterwards. The saved call
  # stack measured at most 316 bytes (in the editor and in a plot; 288 in a plot of a -O0 build),
  # well inside the default 4096; tests/web checks that the peak stays below a quarter of this.
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=16384
  -sSINGLE_FILE=1
  -sMINIFY_HTML=0  # the packaged emcc cannot run its HTML minifier
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_curvana_key_names,_curvana_key,_curvana_keys_waiting,_curvana_delay_ms,_curvana_delay_calls,_curvana_screen,_curvana_pointer,_curvana_stroke,_curvana_picture_take,_curvana_picture_name,_curvana_picture_bytes,_curvana_picture_size,_curvana_trace,_curvana_sound_constants,_curvana_sound_constants_count,_curvana_page_hidden,_curvana_equations_stored,_curvana_fragment_buffer,_curvana_fragment_bytes,_curvana_link_equations,_curvana_stored_fragment,_curvana_stored_lines,_curvana_place,_curvana_redraw
  # The picture at the page's size in device pixels: up to 4K screens need more than the
  # default 16 MiB.
  -sALLOW_MEMORY_GROWTH=1
  # One module per concern, each its own --pre-js (SHELL: keeps CMake from merging the repeats).
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/canrun.js"  # before anything of the program runs
  # picture.js next: its keyboard listener must come before the program's (see there); fit.js's
  # too.
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/picture.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/fit.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/glue.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/a11y.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pointer.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/keypad.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/sound.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/unavailable.js"  # after the controls' own modules
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/visibility.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/leave.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/share.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/title.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/fullscreen-escape.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/ime.js"
  --shell-file ${PROJECT_SOURCE_DIR}/web/shell.html)
set_property(TARGET curvana APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/glue.js ${PROJECT_SOURCE_DIR}/web/fit.js ${PROJECT_SOURCE_DIR}/web/a11y.js
  ${PROJECT_SOURCE_DIR}/web/shell.html
  ${PROJECT_SOURCE_DIR}/web/pointer.js ${PROJECT_SOURCE_DIR}/web/keypad.js
  ${PROJECT_SOURCE_DIR}/web/sound.js ${PROJECT_SOURCE_DIR}/web/unavailable.js
  ${PROJECT_SOURCE_DIR}/web/canrun.js ${PROJECT_SOURCE_DIR}/web/visibility.js
  ${PROJECT_SOURCE_DIR}/web/leave.js ${PROJECT_SOURCE_DIR}/web/share.js ${PROJECT_SOURCE_DIR}/web/title.js
  ${PROJECT_SOURCE_DIR}/web/fullscreen-escape.js ${PROJECT_SOURCE_DIR}/web/ime.js
  ${PROJECT_SOURCE_DIR}/web/picture.js)
