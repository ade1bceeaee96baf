# marrowdale_library(<target> [FOLDERS <subfolders...>] [DEPENDS <targets...>] [SYSTEM <libs...>])
# Builds every .cpp in the calling folder, and in the subfolders named, into a static library. Includes
# are written relative to the repository root, so that folder is the public include directory.
function(marrowdale_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS;SYSTEM" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
        list(APPEND sources ${folder_sources})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM})
endfunction()
