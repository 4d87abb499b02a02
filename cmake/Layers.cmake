# Each folder under src/ is one library and one layer. A layer's headers are
# reached as "<layer>/<header>.h" through an include folder that holds that
# layer alone, and a library sees only the layers it links: an include of a
# layer above (or beside) it that it does not link fails to compile.
#
#   brevanor_add_layer(<layer> SOURCES ... [LINKS layers and targets...]
#                      [PRIVATE_LINKS targets...])
#
# builds the static library brevanor_<layer>; LINKS names the layers below
# by their folder names, or any other target.
function(brevanor_add_layer layer)
    cmake_parse_arguments(LAYER "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    set(target brevanor_${layer})
    add_library(${target} STATIC ${LAYER_SOURCES})
    set(root ${CMAKE_CURRENT_BINARY_DIR}/layer-include)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${layer} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    set(links "")
    foreach(link IN LISTS LAYER_LINKS)
        if(TARGET brevanor_${link})
            list(APPEND links brevanor_${link})
        else()
            list(APPEND links ${link})
        endif()
    endforeach()
    target_link_libraries(${target} PUBLIC ${links} PRIVATE ${LAYER_PRIVATE_LINKS})
endfunction()
