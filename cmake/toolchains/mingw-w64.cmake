# Cross build for 64-bit Windows with Debian's mingw-w64 compilers, the
# -posix ones (the -win32 ones have no std::thread or std::mutex).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake
#
# The outside libraries are the static ones that scripts/build-deps windows
# puts in VELKARIS_DEPS (default: deps/ in the build folder). Programs are
# linked statically, C and C++ runtimes included, so that they need only the
# system's DLLs; ctest runs them under wine64, in a Wine prefix of the cache.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELKARIS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELKARIS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELKARIS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELKARIS_MINGW_TRIPLE}-windres)

if(NOT VELKARIS_DEPS)
  set(VELKARIS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "The cross-built outside libraries")
endif()
# The try_compile projects of the configure step see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELKARIS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${VELKARIS_MINGW_TRIPLE} "${VELKARIS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Without a libdir of its own, pkg-config silently answers with the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${VELKARIS_DEPS}/lib/pkgconfig:${VELKARIS_DEPS}/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(VELKARIS_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VELKARIS_WINE64)
  # No Mono or Gecko installer at the prefix's first start, and none of
  # Wine's notes on what it does not implement; a start that Wine itself
  # fails is tried again (wine-run.sh).
  set(CMAKE_CROSSCOMPILING_EMULATOR
    env "WINEPREFIX=${VELKARIS_DEPS}/wine" WINEDLLOVERRIDES=mscoree,mshtml= WINEDEBUG=fixme-all
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${VELKARIS_WINE64})
endif()
