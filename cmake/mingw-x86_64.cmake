# Toolchain for the 64-bit twin that the Windows tests run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PCSC_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
if(NOT CMAKE_HOST_WIN32)
  # The Windows tests run under Wine here; on Windows they run as they are.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
endif()
