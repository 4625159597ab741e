# The unit tests of the Windows build, run under Wine by CTest through the
# toolchain's emulator (wine64 in the Wine prefix of the libraries' cache).
# They are the tests of tests/ that need nothing of POSIX (no processes of
# their own, users, file modes, fontconfig), and those of tests/windows/.
# A test program is listed when CTest runs it, not at build time, so that
# building starts no Wine.
find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

set(windows_tests
  app_trace_replay_test change_password_test config_dialog_test dialog_texts_test
  figures_test file_system_test gdi_blit_test gdi_dirty_boxes_test gdi_lines_test
  gdi_oracle_pictures_test gdi_shapes_test instance_test kernel_int_math_test kernel_text_test
  password_prompt_test resource_registration_test saver_arguments_test saver_wake_test saver_window_test
  scramble_test spin_arrows_test startup_test text_default_face_test text_draw_test text_icons_test text_layout_test transition_test
  user_controls_test user_dialog_test user_help_test user_icons_test user_messages_test user_mouse_test
  user_screen_test)
file(GLOB own_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/*_test.cpp)

# The test programs lie with a data folder of their own, as the program does.
set(test_folder ${CMAKE_BINARY_DIR}/tests)
file(MAKE_DIRECTORY ${test_folder}/velkaris)
foreach(file ${data_files})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${test_folder}/velkaris/${name} COPYONLY)
endforeach()

set(test_sources)
foreach(name ${windows_tests})
  list(APPEND test_sources ${PROJECT_SOURCE_DIR}/tests/${name}.cpp)
endforeach()
foreach(source ${test_sources} ${own_tests})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/tests/support/test_support.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE velkaris_app GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELKARIS_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    VELKARIS_BINARY="$<TARGET_FILE:velkaris>")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${test_folder})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES LABELS windows TIMEOUT 300)
endforeach()

# The stand-in for the desktop's screen saver settings that the tests of
# tests/wine start under Wine (the preview, the dialog's owner).
add_executable(velkaris-settings-window ${PROJECT_SOURCE_DIR}/tests/wine/settings_window.cpp)
target_link_libraries(velkaris-settings-window PRIVATE version)
set_target_properties(velkaris-settings-window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${test_folder})

# The layers, checked as on Linux: here each part of the Windows build
# (the Win32 host and the Win32 files among them) links with the parts
# below it alone.
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/layers ${CMAKE_BINARY_DIR}/tests/layers)
