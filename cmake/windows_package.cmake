# The screen saver velkaris.scr: the program of the desktop's own kind
# (no console), with its data folder beside it in the build.
add_executable(velkaris WIN32 ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(velkaris PRIVATE velkaris_app)
set_target_properties(velkaris PROPERTIES SUFFIX .scr)

# The program's data, in the folder "velkaris" beside it: the help, and the
# fonts of the dialogs (Windows has no catalog of fonts to find them in; the
# faces are the files the Linux build finds through fontconfig, from
# Debian's fonts-liberation, so that the dialogs look the same).
set(VELKARIS_FONT_FOLDER /usr/share/fonts/truetype/liberation CACHE PATH "The folder of the Liberation fonts")
set(font_files LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
set(data_folder ${CMAKE_BINARY_DIR}/velkaris)
file(MAKE_DIRECTORY ${data_folder})
foreach(font ${font_files})
  if(NOT EXISTS ${VELKARIS_FONT_FOLDER}/${font})
    message(FATAL_ERROR "${VELKARIS_FONT_FOLDER}/${font} is missing: install Debian's fonts-liberation")
  endif()
  configure_file(${VELKARIS_FONT_FOLDER}/${font} ${data_folder}/${font} COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/resources/velkaris.help ${data_folder}/velkaris.help COPYONLY)
