# Tests of velkor-iimc's proof back end (linked with velkor_iimc_lib), of its proof step
# with our stand-ins for the outside tools, and of the program velkor-iimc itself.
add_executable(velkor_iimc_unit_tests
    ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/onehot_model_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/execute_cmd_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/proof_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/standins_proof_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/velkor_iimc_program_test.cpp)
target_link_libraries(velkor_iimc_unit_tests PRIVATE
    velkor_iimc_lib velkor_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(velkor_iimc_unit_tests PRIVATE
    VELKOR_IIMC_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/iimc")
velkor_test_runs(velkor_iimc_unit_tests VELKOR_SMVTOAIG velkor-smvtoaig)
velkor_test_runs(velkor_iimc_unit_tests VELKOR_IIMC_CHECK velkor-iimc-check)
velkor_test_runs(velkor_iimc_unit_tests VELKOR_IIMC_PROGRAM velkor-iimc)
velkor_discover_tests(velkor_iimc_unit_tests)
