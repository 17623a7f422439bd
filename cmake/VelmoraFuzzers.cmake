# velmora_fuzzer(<name> SOURCES ... [QT] [LIBS ...]): a libFuzzer target built with clang directly
# (libFuzzer comes with clang; the project itself may build with another compiler), registered
# with CTest to run for a few seconds from the seed corpus in the calling folder's corpus/<name>
# or corpus/. With QT it is compiled against Qt Core. Every sanitizer report stops the run.
find_program(VELMORA_CLANGXX NAMES clang++ clang++-14)

function(velmora_fuzzer name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    if(NOT VELMORA_CLANGXX)
        message(STATUS "clang++ not found: the fuzzer ${name} is not built")
        return()
    endif()
    set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(flags -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
              -I${PROJECT_SOURCE_DIR})
    set(link ${ARG_LIBS})
    if(ARG_QT)
        # Gui for its headers only (colour values in shared declarations).
        list(APPEND flags -fPIC -DQT_NO_KEYWORDS
             "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>"
             "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
        list(APPEND link $<TARGET_LINKER_FILE:Qt6::Core>)
    endif()
    add_custom_command(OUTPUT ${fuzzer}
        COMMAND ${VELMORA_CLANGXX} ${flags} ${ARG_SOURCES} -o ${fuzzer} ${link}
        DEPENDS ${ARG_SOURCES}
        IMPLICIT_DEPENDS CXX ${ARG_SOURCES}
        COMMAND_EXPAND_LISTS
        COMMENT "Building the fuzzer ${name} with clang")
    add_custom_target(${name}_build ALL DEPENDS ${fuzzer})

    # New inputs go to a scratch folder in the build tree; the committed seeds are only read.
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
    file(MAKE_DIRECTORY ${scratch})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    add_test(NAME ${name}
        COMMAND ${fuzzer} -max_total_time=5 -timeout=10 -rss_limit_mb=1024
                -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}- ${scratch} ${seeds}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
