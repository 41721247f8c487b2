# SPDX-License-Identifier: GPL-2.0-or-later
# How Windows and the browser make the program: its entry point, its resources, its link
# options. Which sources each system has is chosen in cmake/systems.cmake.
set(TAPIX_PORTS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform)

if(WIN32)
  # The program's icon (build-windows.sh draws one with the desktop's icon tool); without
  # one the program has Windows' default.
  set(TAPIX_ICON "" CACHE FILEPATH "The program's icon (.ico)")
  if(TAPIX_ICON)
    set(TAPIX_ICON_RESOURCE "1 ICON \"${TAPIX_ICON}\"")
  else()
    set(TAPIX_ICON_RESOURCE "")
  endif()
  configure_file(${TAPIX_PORTS_DIR}/windows/tapix.rc.in ${CMAKE_BINARY_DIR}/tapix.rc @ONLY)

  # Entered through wmain for a UTF-8 command line; a GUI program with no console window.
  set_property(TARGET tapix PROPERTY SOURCES ${TAPIX_PORTS_DIR}/windows/windows_main.cpp
                                             ${CMAKE_BINARY_DIR}/tapix.rc)
  target_link_libraries(tapix PRIVATE tapix_embedded)
  target_sources(tapix-convert PRIVATE ${TAPIX_PORTS_DIR}/windows/windows_binary_streams.cpp)
  target_link_options(tapix PRIVATE -municode -mwindows)
elseif(EMSCRIPTEN)
  # The blocking main loop runs under Asyncify; the page (index.html) starts it. Each sleep
  # unwinds the functions on the stack and rewinds them when it ends, 100 times a second
  # with the ticker running: the optimiser inlines a function of one caller only while it
  # is small, so that main does not grow into one huge function to be unwound and
  # rewound (the rewind takes a third less time).
  target_link_options(tapix PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
                      -sBINARYEN_EXTRA_PASSES=one-caller-inline-max-function-size=100
                      -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=1
                      -sEXPORTED_RUNTIME_METHODS=callMain,ccall
                      -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
  configure_file(${TAPIX_PORTS_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endif()
