# Cross-building flipline for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64). Used by the `windows` preset (CMakePresets.json).
#
# Debian names its two flavours of the compiler by their thread model: -posix
# (std::thread over winpthreads) and -win32 (no std::thread in GCC 12). The
# game starts no thread, so either builds it; the -posix one, which
# scripts/setup.sh installs, is taken when both are there. Everything is
# linked statically (libgcc, libstdc++, and winpthreads with -posix), so
# that flipline.exe imports only Windows' own DLLs (KERNEL32.dll,
# msvcrt.dll) and runs from a folder with nothing beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FLIPLINE_MINGW_PREFIX x86_64-w64-mingw32)
find_program(FLIPLINE_MINGW_CXX NAMES ${FLIPLINE_MINGW_PREFIX}-g++-posix ${FLIPLINE_MINGW_PREFIX}-g++-win32
             ${FLIPLINE_MINGW_PREFIX}-g++ REQUIRED)
find_program(FLIPLINE_MINGW_CC NAMES ${FLIPLINE_MINGW_PREFIX}-gcc-posix ${FLIPLINE_MINGW_PREFIX}-gcc-win32
             ${FLIPLINE_MINGW_PREFIX}-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${FLIPLINE_MINGW_CXX})
set(CMAKE_C_COMPILER ${FLIPLINE_MINGW_CC})
set(CMAKE_RC_COMPILER ${FLIPLINE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FLIPLINE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and test discovery run the .exe files under wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(FLIPLINE_WINE NAMES wine wine64)
  if(FLIPLINE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${FLIPLINE_WINE})
  endif()
endif()
