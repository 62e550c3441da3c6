# The model reader: scanner and grammar are generated at build time from lex.l and
# parser.y; nothing generated is kept in the source tree.
find_package(FLEX REQUIRED)
find_package(BISON REQUIRED)

BISON_TARGET(ModelParser ${CMAKE_CURRENT_SOURCE_DIR}/parser.y
    ${CMAKE_CURRENT_BINARY_DIR}/parser.cpp
    DEFINES_FILE ${CMAKE_CURRENT_BINARY_DIR}/parser.hpp
    COMPILE_FLAGS "-Wall -Werror=conflicts-sr -Werror=conflicts-rr")
FLEX_TARGET(ModelScanner ${CMAKE_CURRENT_SOURCE_DIR}/lex.l
    ${CMAKE_CURRENT_BINARY_DIR}/lex.cpp)
ADD_FLEX_BISON_DEPENDENCY(ModelScanner ModelParser)

target_sources(velkor_common PRIVATE ${BISON_ModelParser_OUTPUTS} ${FLEX_ModelScanner_OUTPUTS})

# The fuzzing harness needs coverage feedback from the reader. Build it with clang and
# the sanitizers: -DVELKOR_FUZZ=ON -DVELKOR_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++
# -DCMAKE_C_COMPILER=clang.
if(VELKOR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELKOR_FUZZ needs clang (libFuzzer)")
    endif()
    set_property(SOURCE ${BISON_ModelParser_OUTPUTS} ${FLEX_ModelScanner_OUTPUTS}
        APPEND PROPERTY COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
    # The reader and the model classes it builds, without the engine: the harness never
    # lets the reader start a check, and clang cannot compile the exact LP layer (it
    # rejects a template in the Parma Polyhedra Library's header).
    add_library(velkor_reader_alone STATIC ${BISON_ModelParser_OUTPUTS}
        ${FLEX_ModelScanner_OUTPUTS} Automaton.cpp State.cpp Transition.cpp Variable.cpp
        Constraint.cpp ParaVariable.cpp Changerate.cpp general.cpp settings.cpp)
    target_include_directories(velkor_reader_alone PUBLIC
        ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${CMAKE_BINARY_DIR}/tests/fuzz)
endif()
