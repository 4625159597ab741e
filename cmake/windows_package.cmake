# velkaris.scr and what is installed with it: the data folder "velkaris"
# beside it (the help and the dialogs' fonts), the icon, the version and the
# manifest as resources; the installer (CPack's NSIS generator, Debian's
# makensis) and a zip of the same files.

# The module's icon as a Windows icon file, drawn by the platform as the
# Linux build draws it for the icon theme; the tool runs under Wine.
add_executable(velkaris-make-icons ${PROJECT_SOURCE_DIR}/dist/make_icons.cpp)
target_include_directories(velkaris-make-icons PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(velkaris-make-icons PRIVATE velkaris_system platform PNG::PNG)
set(VELKARIS_ICON ${CMAKE_BINARY_DIR}/velkaris.ico)
add_custom_command(OUTPUT ${VELKARIS_ICON}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velkaris-make-icons> --ico ${VELKARIS_ICON}
  DEPENDS velkaris-make-icons
  COMMENT "Rendering the module's icon as a Windows icon")

# The resources: the version as four numbers, the manifest from dist/windows.
string(REPLACE "." "," VELKARIS_VERSION_COMMAS "${PROJECT_VERSION}")
foreach(missing RANGE 1)
  string(REGEX MATCHALL "," commas "${VELKARIS_VERSION_COMMAS}")
  list(LENGTH commas count)
  if(count LESS 3)
    string(APPEND VELKARIS_VERSION_COMMAS ",0")
  endif()
endforeach()
set(VELKARIS_MANIFEST ${PROJECT_SOURCE_DIR}/dist/windows/velkaris.manifest)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/velkaris.rc.in ${CMAKE_BINARY_DIR}/velkaris.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/velkaris.rc PROPERTIES OBJECT_DEPENDS "${VELKARIS_ICON};${VELKARIS_MANIFEST}")

# The screen saver: a program of the desktop's own kind (no console).
add_executable(velkaris WIN32 ${PROJECT_SOURCE_DIR}/app/main.cpp ${CMAKE_BINARY_DIR}/velkaris.rc)
target_link_libraries(velkaris PRIVATE velkaris_app)
set_target_properties(velkaris PROPERTIES SUFFIX .scr)

# The program's data, in the folder "velkaris" beside it: the help, and the
# fonts of the dialogs (Windows has no catalog of fonts to find them in; the
# faces are the files the Linux build finds through fontconfig, from
# Debian's fonts-liberation, so that the dialogs look the same).
set(VELKARIS_FONT_FOLDER /usr/share/fonts/truetype/liberation CACHE PATH "The folder of the Liberation fonts")
set(VELKARIS_FONT_COPYRIGHT /usr/share/doc/fonts-liberation/copyright CACHE FILEPATH "The fonts' licence")
set(data_folder ${CMAKE_BINARY_DIR}/velkaris)
file(MAKE_DIRECTORY ${data_folder})
set(data_files ${data_folder}/velkaris.help ${data_folder}/fonts-copyright.txt)
foreach(font LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
  if(NOT EXISTS ${VELKARIS_FONT_FOLDER}/${font})
    message(FATAL_ERROR "${VELKARIS_FONT_FOLDER}/${font} is missing: install Debian's fonts-liberation")
  endif()
  configure_file(${VELKARIS_FONT_FOLDER}/${font} ${data_folder}/${font} COPYONLY)
  list(APPEND data_files ${data_folder}/${font})
endforeach()
configure_file(${VELKARIS_FONT_COPYRIGHT} ${data_folder}/fonts-copyright.txt COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/velkaris.help ${data_folder}/velkaris.help COPYONLY)

# The installation: the program and its data folder, a note for the user,
# the copyright. The installer puts the program and the data folder where
# Windows finds screen savers (System32), the rest and the uninstaller in
# Program Files\Velkaris; the zip holds the same files side by side.
install(TARGETS velkaris RUNTIME DESTINATION .)
install(FILES ${data_files} DESTINATION velkaris)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION . RENAME copyright.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Velkaris)
set(CPACK_PACKAGE_VENDOR "Velkaris developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "16-bit screen saver of mirrored figures, brought back to life")
set(CPACK_PACKAGE_FILE_NAME velkaris-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velkaris)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velkaris)
set(CPACK_PACKAGE_EXECUTABLES "")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_NSIS_PACKAGE_NAME "Velkaris ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Velkaris")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${VELKARIS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${VELKARIS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME velkaris.scr)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The installer is a 64-bit program, as the screen saver is: it sees the
# system's own folders as they are.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
string(CONCAT CPACK_NSIS_EXTRA_INSTALL_COMMANDS
  "  SetOutPath \\\"$SYSDIR\\\\velkaris\\\"\n"
  "  CopyFiles /SILENT \\\"$INSTDIR\\\\velkaris\\\\*.*\\\" \\\"$SYSDIR\\\\velkaris\\\"\n"
  "  CopyFiles /SILENT \\\"$INSTDIR\\\\velkaris.scr\\\" \\\"$SYSDIR\\\"\n"
  "  Delete \\\"$INSTDIR\\\\velkaris.scr\\\"\n"
  "  RMDir /r \\\"$INSTDIR\\\\velkaris\\\"\n"
  "  SetOutPath \\\"$INSTDIR\\\"\n")
string(CONCAT CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "  Delete \\\"$SYSDIR\\\\velkaris.scr\\\"\n"
  "  RMDir /r \\\"$SYSDIR\\\\velkaris\\\"\n")
include(CPack)
