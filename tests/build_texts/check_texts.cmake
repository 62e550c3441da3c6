# cmake -P script: configures SOURCE_DIR into WORK_DIR/build three times, as a builder
# would, and after each compiles the generated usage texts with a printer and compares
# what it prints. Fails with a message at the first difference.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(build ${WORK_DIR}/build)

function(configure)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
            -DVELKOR_TESTS=OFF ${ARGN}
        RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(failed)
        message(FATAL_ERROR "configure ${ARGN} failed:\n${out}")
    endif()
endfunction()

# The printed page and contact must be `page` and `contact`.
function(expect_texts page contact)
    execute_process(
        COMMAND ${CXX} -std=c++17 -I${SOURCE_DIR}/src ${build}/src/usage_texts.cpp ${PRINTER}
            -o ${WORK_DIR}/print_texts
        RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(failed)
        message(FATAL_ERROR "the generated usage texts do not compile:\n${out}")
    endif()
    execute_process(COMMAND ${WORK_DIR}/print_texts OUTPUT_VARIABLE printed)
    set(expected "${page}\n${contact}\n")
    if(NOT printed STREQUAL expected)
        message(FATAL_ERROR "usage texts\n${printed}instead of\n${expected}")
    endif()
endfunction()

set(contact "whoever maintains your velkor build (see README.md)")

# A first configure with the default prefix, then one into the same build with a prefix.
configure()
expect_texts("/usr/local/share/doc/velkor/README.md" "${contact}")
configure(-DCMAKE_INSTALL_PREFIX=${WORK_DIR}/prefix)
expect_texts("${WORK_DIR}/prefix/share/doc/velkor/README.md" "${contact}")

# Texts of the builder's own, with quotes and a backslash.
set(page [[https://example.org/velkor?q="x"]])
set(contact [[Jo "the maintainer" \ <jo@example.org>]])
configure("-DVELKOR_WEB_PAGE=${page}" "-DVELKOR_CONTACT=${contact}")
expect_texts("${page}" "${contact}")

# The page stays the builder's after the prefix changes again.
configure(-DCMAKE_INSTALL_PREFIX=${WORK_DIR}/elsewhere)
expect_texts("${page}" "${contact}")

file(REMOVE_RECURSE ${WORK_DIR})
