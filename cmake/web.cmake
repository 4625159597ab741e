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
  ${PROJECT_SOURCE_DIR}/app/trace_replay.cpp)
target_include_directories(velkaris_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velkaris_app PUBLIC velkaris_system platform CLI11::CLI11)

add_subdirectory(web)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
