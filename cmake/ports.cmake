# SPDX-License-Identifier: GPL-2.0-or-later
# Windows and the browser: each port is a folder of platform code that takes the place of
# the desktop's parts of the window backend, and its own way of making the program.

# tapix_replace_sdl_platform(FILES...): the port's own parts of the window backend.
# tapix_replace_files(FILES...): the port's own files service in the core.
function(tapix_replace_files)
  get_target_property(sources tapix_core SOURCES)
  list(FILTER sources EXCLUDE REGEX "/platform/posix/")
  set_property(TARGET tapix_core PROPERTY SOURCES ${sources} ${ARGN})
endfunction()

function(tapix_replace_sdl_platform)
  get_target_property(sources tapix_sdl SOURCES)
  list(FILTER sources EXCLUDE REGEX "/platform/sdl/desktop/")
  set_property(TARGET tapix_sdl PROPERTY SOURCES ${sources} ${ARGN})
endfunction()

set(TAPIX_PORTS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform)

if(WIN32)
  tapix_replace_sdl_platform(${TAPIX_PORTS_DIR}/windows/windows_sdl_platform.cpp
                             ${TAPIX_PORTS_DIR}/sdl/plain/plain_window_system.cpp)
  tapix_replace_files(${TAPIX_PORTS_DIR}/windows/windows_files.cpp ${TAPIX_PORTS_DIR}/windows/windows_signals.cpp
                      ${TAPIX_PORTS_DIR}/windows/windows_text.cpp)

  # The icon: the program's own where the source tree has one, a placeholder otherwise.
  set(TAPIX_ICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/tapix.ico CACHE FILEPATH "The program's icon")
  if(NOT EXISTS ${TAPIX_ICON})
    set(placeholder ${CMAKE_BINARY_DIR}/placeholder-icon.ico)
    execute_process(COMMAND convert -size 32x32 xc:#0000AA -fill #FFFF55
                            -draw "rectangle 8,8 23,23" ${placeholder}
                    RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "no icon at ${TAPIX_ICON} and no placeholder could be made")
    endif()
    set(TAPIX_ICON ${placeholder})
  endif()
  configure_file(${TAPIX_PORTS_DIR}/windows/tapix.rc.in ${CMAKE_BINARY_DIR}/tapix.rc @ONLY)

  # Entered through wmain for a UTF-8 command line; a GUI program with no console window.
  set_property(TARGET tapix PROPERTY SOURCES ${TAPIX_PORTS_DIR}/windows/windows_main.cpp
                                             ${CMAKE_BINARY_DIR}/tapix.rc)
  target_link_libraries(tapix PRIVATE tapix_embedded)
  target_sources(tapix-convert PRIVATE ${TAPIX_PORTS_DIR}/windows/windows_binary_streams.cpp)
  target_link_options(tapix PRIVATE -municode -mwindows)
elseif(EMSCRIPTEN)
  tapix_replace_sdl_platform(${TAPIX_PORTS_DIR}/web/web_sdl_platform.cpp
                             ${TAPIX_PORTS_DIR}/sdl/plain/plain_window_system.cpp)

  # The default ticker text, the program's own source, built into the page.
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/app/tapix.cpp ticker HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," TAPIX_TICKER_BYTES "${ticker}")
  configure_file(${TAPIX_PORTS_DIR}/web/web_default_ticker.cpp.in
                 ${CMAKE_BINARY_DIR}/web_default_ticker.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/tapix.cpp)
  tapix_replace_files(${TAPIX_PORTS_DIR}/web/web_files.cpp ${TAPIX_PORTS_DIR}/web/web_signals.cpp
                      ${CMAKE_BINARY_DIR}/web_default_ticker.cpp)

  # The blocking main loop runs under Asyncify; the page (index.html) starts it.
  target_link_options(tapix PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
                      -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=1
                      -sEXPORTED_RUNTIME_METHODS=callMain,ccall
                      -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
  configure_file(${TAPIX_PORTS_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endif()
