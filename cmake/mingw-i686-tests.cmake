# Toolchain for the 32-bit Windows tests: the product's sources with GoogleTest, so the -posix
# compilers (GoogleTest needs std::mutex). They run under Wine's WOW64, as on 64-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PCSC_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-emulator.cmake)
