# The usage text's web page and contact as the build configures them: the page follows
# the install prefix of a later configure, and any text, quotes included, reaches the
# program unchanged. Configures a build of its own (without compiling velkor).
add_test(NAME BuildTexts.PageFollowsPrefixAndTextsKeepQuotes
    COMMAND ${CMAKE_COMMAND}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/build_texts
        -DGENERATOR=${CMAKE_GENERATOR}
        -DCXX=${CMAKE_CXX_COMPILER}
        -DPRINTER=${CMAKE_CURRENT_LIST_DIR}/build_texts/print_texts.cpp
        -P ${CMAKE_CURRENT_LIST_DIR}/build_texts/check_texts.cmake)
set_tests_properties(BuildTexts.PageFollowsPrefixAndTextsKeepQuotes PROPERTIES
    TIMEOUT ${VELKOR_TEST_TIMEOUT})
