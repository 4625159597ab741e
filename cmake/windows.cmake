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
# Windows 10 and later: the screen saver contract and the calls of today.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)

set(platform_dir ${PROJECT_SOURCE_DIR}/platform)

# The sources of a folder that the Windows build takes: all but those of
# another system (*_posix.cpp, *_fontconfig.cpp) and the hosts of SDL and X11.
function(velkaris_windows_sources out)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "(_posix|_fontconfig)\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/platform/host/(sdl|x11)_[^/]*\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The platform in one archive: its parts, the facade and the Win32 host.
velkaris_windows_sources(platform_sources
  platform platform/kernel platform/trace platform/gdi platform/text platform/profile platform/host
  platform/host/win32 platform/user)
add_library(platform STATIC ${platform_sources})
target_include_directories(platform PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(platform PRIVATE PNG::PNG freetype Threads::Threads
  PUBLIC gdi32 user32 kernel32 shell32 ole32 winmm psapi)

# What the system's own code sees of the platform: the API headers alone,
# linked into a folder of their own with the system's folders (as on Linux).
file(GLOB api_headers CONFIGURE_DEPENDS ${platform_dir}/*.h)
list(REMOVE_ITEM api_headers ${platform_dir}/desktop.h)
set(VELKARIS_SYSTEM_INCLUDE ${PROJECT_BINARY_DIR}/layers/system CACHE INTERNAL "")
file(REMOVE_RECURSE ${VELKARIS_SYSTEM_INCLUDE})
file(MAKE_DIRECTORY ${VELKARIS_SYSTEM_INCLUDE}/platform)
foreach(header ${api_headers})
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${VELKARIS_SYSTEM_INCLUDE}/platform/${name} SYMBOLIC)
endforeach()
add_library(platform_api INTERFACE)
target_include_directories(platform_api INTERFACE ${VELKARIS_SYSTEM_INCLUDE})

set(system_sources)
foreach(folder saver framework password settings resources)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${VELKARIS_SYSTEM_INCLUDE}/${folder} SYMBOLIC)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND system_sources ${folder_sources})
endforeach()
add_library(velkaris_system STATIC ${system_sources})
target_link_libraries(velkaris_system PRIVATE platform_api $<LINK_ONLY:platform>)
target_compile_definitions(velkaris_system PUBLIC VELKARIS_VERSION="${PROJECT_VERSION}")

# The entry, as on Linux.
velkaris_windows_sources(app_sources app)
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
