# SPDX-License-Identifier: GPL-2.0-or-later
# The Linux programs are built as Debian builds its packages, whichever way they are made
# (dpkg-buildpackage, CPack, cmake --install): stack protector, fortified library calls,
# full RELRO with immediate binding, position-independent executables. Paths of the build
# machine are kept out of the binaries, so two builds of one source give the same bytes.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
include(CheckCXXCompilerFlag)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
if(TAPIX_SANITIZE OR TAPIX_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "TAPIX_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# Stripping (cmake --install --strip, the CPack package) also drops the compiler's .comment
# and .note sections, as Debian's dh_strip does.
if(CMAKE_STRIP)
  set(TAPIX_SYSTEM_STRIP ${CMAKE_STRIP})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/strip.sh.in ${CMAKE_BINARY_DIR}/strip-installed @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_STRIP ${CMAKE_BINARY_DIR}/strip-installed)
endif()
