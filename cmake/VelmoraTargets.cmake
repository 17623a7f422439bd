# Shared compile settings and the helpers every folder uses to declare its targets.
include(${CMAKE_CURRENT_LIST_DIR}/VelmoraFuzzers.cmake)

add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE -Wall -Wextra)
target_compile_definitions(velmora_options INTERFACE QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_UP_TO=0x060000)
if(VELMORA_SANITIZE)
    # A report of either sanitizer ends the run, so the test that caused it fails.
    target_compile_options(velmora_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                     -fno-omit-frame-pointer)
    target_link_options(velmora_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# velmora_library(<name> [LIBS ...]): a static library from every .cpp of the calling folder,
# public include root at the top of the source tree.
function(velmora_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC velmora_options ${ARG_LIBS})
endfunction()

# velmora_test(<name> [SHARDS n] [LIBS ...]): a GoogleTest executable from every .cpp of the calling
# folder, with the shared Qt-aware main, registered with CTest. With SHARDS, CTest runs it as n
# tests (<name>_0 ...), each a share of its cases, so that a long executable runs side by side.
function(velmora_test name)
    cmake_parse_arguments(ARG "" "SHARDS" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE velmora_test_support ${ARG_LIBS})
    set(environment "VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELMORA_BUILD_DIR=${PROJECT_BINARY_DIR};QTWEBENGINE_DICTIONARIES_PATH=${PROJECT_BINARY_DIR}/qtwebengine_dictionaries")
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        add_test(NAME ${name}_${index} COMMAND ${name})
        set_tests_properties(${name}_${index} PROPERTIES ENVIRONMENT
            "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()
