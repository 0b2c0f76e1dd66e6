# Toolchain for the product: 32-bit Windows with MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PCSC_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# The product runs one thread and builds no GoogleTest: the -win32 threading variant keeps the
# POSIX thread emulation, which the -posix runtime pulls in for every program, out of the exe.
if(NOT PCSC_MINGW_NATIVE)
  set(CMAKE_C_COMPILER ${PCSC_MINGW_TRIPLE}-gcc-win32)
  set(CMAKE_CXX_COMPILER ${PCSC_MINGW_TRIPLE}-g++-win32)
endif()

# Size, for the shipped exe alone: the whole program optimised as one at link time, so that
# what it never calls is never written (nor the unwind tables that would keep it), and input
# sections nothing refers to dropped. The bytes stay the same from build to build.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--gc-sections")
# In one partition: GCC 12 split into several stops with an internal error in its dead-store
# pass on this program (binds_to_current_def_p), and one partition is also the smaller exe.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -flto-partition=one")
