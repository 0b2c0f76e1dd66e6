# Toolchain for the 64-bit twin: the same sources built for x86_64, the portability check, with
# the Windows tests.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PCSC_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-emulator.cmake)
