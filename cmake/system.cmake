# The system's own code. Its include path holds the platform's API headers
# and the system's own folders, nothing else: an inner platform header, SDL
# or X11 cannot be included from here.
set(system_folders saver framework password settings resources)
set(system_include ${PROJECT_BINARY_DIR}/layers/system)
file(REMOVE_RECURSE ${system_include})
file(MAKE_DIRECTORY ${system_include})
foreach(folder ${system_folders})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${system_include}/${folder} SYMBOLIC)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND system_sources ${folder_sources})
endforeach()
add_library(velkaris_system_headers INTERFACE)
target_include_directories(velkaris_system_headers INTERFACE ${system_include})
target_link_libraries(velkaris_system_headers INTERFACE platform_api_headers)
add_library(velkaris_system STATIC ${system_sources})
target_link_libraries(velkaris_system PRIVATE velkaris_system_headers $<LINK_ONLY:platform>)
# The one version of the program: the information box, --version, the
# manual page and the package all show the project's.
target_compile_definitions(velkaris_system PUBLIC VELKARIS_VERSION="${PROJECT_VERSION}")
