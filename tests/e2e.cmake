# End-to-end tests: the built velkor and velkor-iimc programs run as a user runs them,
# with our stand-ins as the proof step's model checkers, on fixture models and on the
# examples; and scripts/demo with those programs.
add_executable(velkor_e2e_tests
    ${CMAKE_CURRENT_LIST_DIR}/e2e/cli_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e/examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e/proof_step_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e/demo_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e/exact_numbers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e/transition_choices_test.cpp)
target_link_libraries(velkor_e2e_tests PRIVATE
    velkor_test_support velkor_usage_texts GTest::gtest GTest::gtest_main)
target_compile_definitions(velkor_e2e_tests PRIVATE
    VELKOR_E2E_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/e2e"
    VELKOR_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
    VELKOR_DEMO_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/demo")
if(VELKOR_SANITIZE)
    # The sanitizers reserve more address space than any sensible memory limit allows.
    target_compile_definitions(velkor_e2e_tests PRIVATE VELKOR_SANITIZED_BUILD)
endif()
velkor_test_runs(velkor_e2e_tests VELKOR_PROGRAM velkor)
velkor_test_runs(velkor_e2e_tests VELKOR_NUSMV_STANDIN velkor-nusmv)
velkor_test_runs(velkor_e2e_tests VELKOR_IIMC_PROGRAM velkor-iimc)
velkor_test_runs(velkor_e2e_tests VELKOR_SMVTOAIG velkor-smvtoaig)
velkor_test_runs(velkor_e2e_tests VELKOR_IIMC_CHECK velkor-iimc-check)
velkor_discover_tests(velkor_e2e_tests)
