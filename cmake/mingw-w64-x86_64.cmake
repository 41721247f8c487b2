# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX threads, linked statically).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAPIX_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TAPIX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAPIX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAPIX_MINGW}-windres)

# Libraries built for the port (TAPIX_MINGW_ROOTS) count as part of the target system.
set(CMAKE_FIND_ROOT_PATH /usr/${TAPIX_MINGW} ${TAPIX_MINGW_ROOTS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The SDL2 and googletest builds are found through CMAKE_PREFIX_PATH, outside the root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Every program is one file that needs only the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs are run under Wine, started again when Wine could not start them at all.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test.sh)
