# Cross build for the web with Debian's emscripten: its own toolchain file,
# and the outside libraries of the cache.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake
#
# The outside libraries are the static ones that scripts/build-deps web puts
# in VELKARIS_DEPS (default: deps/ in the build folder). C++ exceptions are
# caught (emscripten's default only throws them). ctest runs the programs
# under node.

find_program(VELKARIS_EMCC emcc REQUIRED)
get_filename_component(VELKARIS_EMSCRIPTEN_ROOT "${VELKARIS_EMCC}" REALPATH)
get_filename_component(VELKARIS_EMSCRIPTEN_ROOT "${VELKARIS_EMSCRIPTEN_ROOT}" DIRECTORY)
include("${VELKARIS_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

if(NOT VELKARIS_DEPS)
  set(VELKARIS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "The cross-built outside libraries")
endif()
# The try_compile projects of the configure step see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELKARIS_DEPS)

list(APPEND CMAKE_FIND_ROOT_PATH "${VELKARIS_DEPS}")
# Without a libdir of its own, pkg-config silently answers with the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${VELKARIS_DEPS}/lib/pkgconfig:${VELKARIS_DEPS}/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

set(CMAKE_CXX_FLAGS_INIT "-fexceptions")

find_program(VELKARIS_NODE NAMES node nodejs REQUIRED)
# A node with fetch would load the module's .wasm file by URL, which fails.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELKARIS_NODE} --no-experimental-fetch)

# emcc runs node with acorn when it links: Debian's node finds it in
# /usr/share/nodejs, another node only through NODE_PATH.
execute_process(COMMAND ${VELKARIS_NODE} -e "require('acorn')"
  RESULT_VARIABLE VELKARIS_NODE_LACKS_ACORN OUTPUT_QUIET ERROR_QUIET)
if(VELKARIS_NODE_LACKS_ACORN AND EXISTS /usr/share/nodejs/acorn)
  set(ENV{NODE_PATH} /usr/share/nodejs)
  foreach(lang C CXX)
    set(CMAKE_${lang}_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  endforeach()
endif()
