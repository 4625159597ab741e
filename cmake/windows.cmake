# The Windows build: the screen saver velkaris.scr, cross-built with the
# mingw-w64 toolchain (cmake/toolchains/mingw-w64.cmake) against the outside
# libraries that scripts/build-deps windows makes; scripts/build-windows
# runs it all. The platform, the system's code and the entry are the same
# sources as on Linux; the Win32 host (platform/host/win32/) and the Win32
# file layer stand in for SDL, X11, fontconfig and the POSIX files.

find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(WebP CONFIG REQUIRED)

# Built as Windows' own programs are: the sizes the compiler knows checked,
# the stack guarded, the program placed anywhere in memory, its data never
# run.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-D_FORTIFY_SOURCE=2)
endif()
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong -Wl,--dynamicbase,--nxcompat,--high-entropy-va)
# Release is optimised as the Linux build that the tests compare it with
# (-O2; GCC 12's -O3 also warns of overlaps that std::string cannot have),
# and its symbols are left out of velkaris.scr.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-s>)
# Windows 10 and later: the screen saver contract and the calls of today.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)

# The platform's parts, as on Linux, with the Win32 host and the Win32
# files (platform/CMakeLists.txt).
add_subdirectory(${PROJECT_SOURCE_DIR}/platform ${PROJECT_BINARY_DIR}/platform)

# The system's own code, as on Linux.
include(${CMAKE_CURRENT_LIST_DIR}/system.cmake)

# The entry, as on Linux.
file(GLOB app_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM app_sources ${PROJECT_SOURCE_DIR}/app/main.cpp)
add_library(velkaris_app STATIC ${app_sources})
target_include_directories(velkaris_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velkaris_app PUBLIC velkaris_system platform CLI11::CLI11
  PRIVATE WebP::webp WebP::webpdemux WebP::libwebpmux)
# The program's data (the help, the fonts) lie in the folder "velkaris"
# beside it, in the build as where it is installed.
target_compile_definitions(velkaris_app PRIVATE VELKARIS_DATA_FROM_PROGRAM="velkaris")

include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)

include(CTest)
if(BUILD_TESTING)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_tests.cmake)
endif()
