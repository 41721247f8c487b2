# SPDX-License-Identifier: GPL-2.0-or-later
# What differs from system to system, as two named choices of sources, taken before any
# target is made:
#   TAPIX_SYSTEM_SERVICES       the files and signals services, in the core
#   TAPIX_WINDOW_SYSTEM_SOURCES the window backend's own part for the system: its video
#                               driver, its window system, how it sleeps, updates the
#                               window and shows console lines
# The backend itself is a library linked into each program: tapix_sdl for the program,
# tapix_scripted for the tests and tools. cmake/ports.cmake then makes the ports' programs.
set(sdl ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl)
set(ports ${CMAKE_CURRENT_SOURCE_DIR}/platform)

if(WIN32)
  set(TAPIX_SYSTEM_SERVICES ${ports}/windows/windows_files.cpp ${ports}/windows/windows_signals.cpp
                            ${ports}/windows/windows_text.cpp)
  set(TAPIX_WINDOW_SYSTEM_SOURCES ${ports}/windows/windows_sdl_platform.cpp
                                  ${sdl}/plain/plain_window_system.cpp ${sdl}/plain/plain_host.cpp)
elseif(EMSCRIPTEN)
  # The default ticker text, the program's own source, built into the page.
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/app/tapix.cpp ticker HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," TAPIX_TICKER_BYTES "${ticker}")
  configure_file(${ports}/web/web_default_ticker.cpp.in ${CMAKE_BINARY_DIR}/web_default_ticker.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/tapix.cpp)
  set(TAPIX_SYSTEM_SERVICES ${ports}/web/web_files.cpp ${ports}/web/web_signals.cpp
                            ${CMAKE_BINARY_DIR}/web_default_ticker.cpp)
  set(TAPIX_WINDOW_SYSTEM_SOURCES ${ports}/web/web_sdl_platform.cpp
                                  ${sdl}/plain/plain_window_system.cpp ${sdl}/plain/terminal_lines.cpp)
else()
  # Linux and the BSDs.
  file(GLOB TAPIX_SYSTEM_SERVICES CONFIGURE_DEPENDS ${ports}/posix/*.cpp)
  file(GLOB TAPIX_WINDOW_SYSTEM_SOURCES CONFIGURE_DEPENDS ${sdl}/desktop/*.cpp)
  # The window's icons, drawn at build time by the icon tool of packaging/.
  set(TAPIX_WINDOW_ICONS_SOURCE ${CMAKE_BINARY_DIR}/program_icons.cpp)
  list(APPEND TAPIX_WINDOW_SYSTEM_SOURCES ${sdl}/plain/plain_host.cpp ${sdl}/plain/terminal_lines.cpp
       ${TAPIX_WINDOW_ICONS_SOURCE})
endif()
