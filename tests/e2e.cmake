# End-to-end tests: the built velkor program run as a user runs it, with our NuSMV stand-in
# as the proof step's model checker, on fixture models and on the examples.
if(TARGET velkor AND TARGET velkor-nusmv)
    add_executable(velkor_e2e_tests
        ${CMAKE_CURRENT_LIST_DIR}/e2e/cli_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/e2e/examples_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/e2e/transition_choices_test.cpp)
    target_link_libraries(velkor_e2e_tests PRIVATE
        velkor_test_support GTest::gtest GTest::gtest_main)
    target_compile_definitions(velkor_e2e_tests PRIVATE
        VELKOR_E2E_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/e2e"
        VELKOR_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
        VELKOR_WEB_PAGE="${VELKOR_WEB_PAGE}"
        VELKOR_CONTACT="${VELKOR_CONTACT}")
    velkor_test_runs(velkor_e2e_tests VELKOR_PROGRAM velkor)
    velkor_test_runs(velkor_e2e_tests VELKOR_NUSMV_STANDIN velkor-nusmv)
    if(TARGET velkor-iimc)
        velkor_test_runs(velkor_e2e_tests VELKOR_IIMC_PROGRAM velkor-iimc)
    endif()
    gtest_discover_tests(velkor_e2e_tests DISCOVERY_MODE PRE_TEST)
endif()
