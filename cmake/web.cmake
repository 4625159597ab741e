# The web build (emscripten): the module and its page in page/ of the build
# folder (web/), and the unit tests that make sense in wasm, run under node
# (tests/web/). Included from the top CMakeLists.txt instead of the desktop
# program, its installation and its tests.

# What the page and the tests in wasm use of the program's entry: the
# values and rules of the host options, the settings of one run, and
# replaying a drawing trace.
add_library(velkaris_app STATIC
  ${PROJECT_SOURCE_DIR}/app/option_values.cpp
  ${PROJECT_SOURCE_DIR}/app/host_options.cpp
  ${PROJECT_SOURCE_DIR}/app/host_help.cpp
  ${PROJECT_SOURCE_DIR}/app/run_settings.cpp
  ${PROJECT_SOURCE_DIR}/app/saver_arguments.cpp
  ${PROJECT_SOURCE_DIR}/app/saver_command.cpp
  ${PROJECT_SOURCE_DIR}/app/trace_replay.cpp)
target_include_directories(velkaris_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velkaris_app PUBLIC velkaris_system platform CLI11::CLI11)

add_subdirectory(web)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()

# Emscripten's C++ exceptions (-fexceptions) route every call that may
# unwind through JavaScript, which makes the raster several times slower.
# Only the parts that catch (the profile store, the host options) and
# those below them keep them; an exception from the others still reaches
# a catch further up, only without running their destructors.
foreach(part platform_gdi platform_text platform_user_core platform_user_controls platform_user_dialogs
             platform_user_help platform_host platform_host_headless platform_host_web platform_trace velkaris_system)
  target_compile_options(${part} PRIVATE -fno-exceptions)
endforeach()
set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/gdi/surface.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/platform PROPERTIES COMPILE_OPTIONS -fexceptions)
