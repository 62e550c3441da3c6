# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, as a user would after the
# README's steps, and checks that the installed README points only at what was installed:
# every relative link, every path under examples/ it names, every program it names, and
# every example model of SOURCE_DIR beside it. Fails with a message at the first fault.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
    message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(doc ${prefix}/share/doc/velkor)
if(NOT EXISTS ${doc}/README.md)
    message(FATAL_ERROR "no README under ${doc}")
endif()
file(READ ${doc}/README.md readme)

# Links [text](target) to files, relative to the README; anchors and web pages aside.
# A bracket would group list items, so the links' "](" is replaced first.
string(REPLACE "](" "<link>" marked "${readme}")
string(REGEX MATCHALL "<link>[^)]*\\)" links "${marked}")
foreach(link IN LISTS links)
    string(REGEX REPLACE "^<link>([^)#]*).*$" "\\1" target "${link}")
    if(target STREQUAL "" OR target MATCHES "://")
        continue()
    endif()
    if(NOT EXISTS ${doc}/${target})
        message(FATAL_ERROR "the installed README links ${target}, which is not installed")
    endif()
endforeach()

# Paths under examples/, written in backquotes; a wildcard must match a file.
string(REGEX MATCHALL "`examples/[^`]*`" examples "${readme}")
foreach(path IN LISTS examples)
    string(REPLACE "`" "" path "${path}")
    if(path MATCHES "/$")
        set(matches "")
        if(IS_DIRECTORY ${doc}/${path})
            set(matches ${path})
        endif()
    else()
        file(GLOB matches ${doc}/${path})
    endif()
    if(NOT matches)
        message(FATAL_ERROR "the installed README names ${path}, which is not installed")
    endif()
endforeach()

# The programs it names: `velkor` and `velkor-...`.
string(REGEX MATCHALL "`velkor(-[a-z]+)*`" programs "${readme}")
list(REMOVE_DUPLICATES programs)
foreach(program IN LISTS programs)
    string(REPLACE "`" "" program "${program}")
    if(NOT EXISTS ${prefix}/bin/${program})
        message(FATAL_ERROR "the installed README names ${program}, which is not installed")
    endif()
endforeach()

# Every example model, unchanged.
file(GLOB models RELATIVE ${SOURCE_DIR}/examples ${SOURCE_DIR}/examples/*.ha)
if(NOT models)
    message(FATAL_ERROR "no example models in ${SOURCE_DIR}/examples")
endif()
foreach(model IN LISTS models)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        ${SOURCE_DIR}/examples/${model} ${doc}/examples/${model} RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "examples/${model} is not installed beside the README as it is")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
