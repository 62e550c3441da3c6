# An install into a scratch prefix: the installed README points only at what is installed
# beside it, and the programs it names are installed. Runs on the built programs.
add_test(NAME Install.ReadmePointsOnlyAtWhatIsInstalled
    COMMAND ${CMAKE_COMMAND}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install
        -P ${CMAKE_CURRENT_LIST_DIR}/install/check_install.cmake)
set_tests_properties(Install.ReadmePointsOnlyAtWhatIsInstalled PROPERTIES
    TIMEOUT ${VELKOR_TEST_TIMEOUT})
