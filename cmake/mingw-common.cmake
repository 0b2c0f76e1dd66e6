# Shared part of the MinGW-w64 toolchain files; PCSC_MINGW_TRIPLE is set by the including file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The -posix variants: GoogleTest needs std::mutex, which GCC 12's -win32 variant lacks.
set(CMAKE_C_COMPILER ${PCSC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PCSC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PCSC_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PCSC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Nothing but Windows' own DLLs at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
