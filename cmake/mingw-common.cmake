# Shared part of the MinGW-w64 toolchain files; PCSC_MINGW_TRIPLE is set by the including file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

if(CMAKE_HOST_WIN32)
  # On Windows (MSYS2's mingw32 or mingw64 shell) the compilers have their plain names.
  set(PCSC_MINGW_NATIVE ON)
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
  set(CMAKE_RC_COMPILER windres)
else()
  # The -posix variants: GoogleTest needs std::mutex, which GCC 12's -win32 variant lacks.
  set(CMAKE_C_COMPILER ${PCSC_MINGW_TRIPLE}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${PCSC_MINGW_TRIPLE}-g++-posix)
  set(CMAKE_RC_COMPILER ${PCSC_MINGW_TRIPLE}-windres)

  set(CMAKE_FIND_ROOT_PATH /usr/${PCSC_MINGW_TRIPLE})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endif()

# Nothing but Windows' own DLLs at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Hardening that Windows applies only when the file asks for it: address space layout
# randomisation, no execution from data pages, and (64-bit) ASLR over the whole address space.
# Terminal Server aware, as Visual C++ marks every program, so no compatibility shims apply.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--dynamicbase,--nxcompat,--tsaware")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--high-entropy-va")
endif()

# Reproducible builds: the same sources give the same bytes, wherever and whenever they are built.
# No folder of the checkout or the build directory reaches the objects (__FILE__ and the like).
# The flags are one string that the build tool hands to a shell (or, on Windows, to the
# program's own argument parser): each path is quoted, so a folder with a space in its name
# stays one argument.
get_filename_component(PCSC_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
foreach(lang C CXX)
  string(APPEND CMAKE_${lang}_FLAGS_INIT
    " \"-ffile-prefix-map=${PCSC_SOURCE_ROOT}/=\" \"-ffile-prefix-map=${CMAKE_BINARY_DIR}/=\"")
endforeach()
# The header's link time: ld takes it from SOURCE_DATE_EPOCH. It is fixed when the tree is first
# configured, from the environment of that run, or 0 (no time at all) when it had none, and kept
# in the cache: neither the clock nor the environment of a later build, nor a later run of CMake
# (Ninja re-runs it when a CMake file changes), can change the bytes. A release configures a
# fresh tree with SOURCE_DATE_EPOCH set.
if(NOT DEFINED CACHE{PCSC_LINK_TIME})
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '$ENV{SOURCE_DATE_EPOCH}'")
    endif()
    set(pcsc_link_time "$ENV{SOURCE_DATE_EPOCH}")
  else()
    set(pcsc_link_time 0)
  endif()
  set(PCSC_LINK_TIME "${pcsc_link_time}" CACHE STRING
    "The exe's link time, from SOURCE_DATE_EPOCH when the tree was first configured (0: none)")
  unset(pcsc_link_time)
elseif(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "${PCSC_LINK_TIME}")
  message(WARNING "SOURCE_DATE_EPOCH is $ENV{SOURCE_DATE_EPOCH}, but this tree links with the time "
    "it was first configured with, ${PCSC_LINK_TIME}: configure a fresh tree for another one")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PCSC_LINK_TIME})
# std::terminate's default handler made another name for abort(), which keeps the C++ name
# demangler out of the exe. core/ThrowHelpers.cpp, the one place that explains the runtime's
# names we give ourselves, says why.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(PCSC_SYMBOL_PREFIX "")
else()
  set(PCSC_SYMBOL_PREFIX "_")
endif()
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
  " -Wl,--defsym,${PCSC_SYMBOL_PREFIX}_ZN9__gnu_cxx27__verbose_terminate_handlerEv=${PCSC_SYMBOL_PREFIX}abort")
# No symbol table in what ships: it only names the objects and adds bytes.
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
