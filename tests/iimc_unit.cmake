# Tests of velkor-iimc's proof back end (linked with velkor_iimc_lib), of its proof step
# with our stand-ins for the outside tools, and of the program velkor-iimc itself.
if(EXISTS ${PROJECT_SOURCE_DIR}/src/nusmv_iimc.cpp AND TARGET velkor-smvtoaig
   AND TARGET velkor-iimc-check)
    add_executable(velkor_iimc_unit_tests
        ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/onehot_model_file_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/execute_cmd_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/proof_run_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/standins_proof_test.cpp)
    target_link_libraries(velkor_iimc_unit_tests PRIVATE
        velkor_iimc_lib velkor_test_support GTest::gtest GTest::gtest_main)
    velkor_test_runs(velkor_iimc_unit_tests VELKOR_SMVTOAIG velkor-smvtoaig)
    velkor_test_runs(velkor_iimc_unit_tests VELKOR_IIMC_CHECK velkor-iimc-check)
    if(TARGET velkor-iimc)
        target_sources(velkor_iimc_unit_tests PRIVATE
            ${CMAKE_CURRENT_LIST_DIR}/iimc_unit/velkor_iimc_program_test.cpp)
        target_compile_definitions(velkor_iimc_unit_tests PRIVATE
            VELKOR_IIMC_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/iimc")
        velkor_test_runs(velkor_iimc_unit_tests VELKOR_IIMC_PROGRAM velkor-iimc)
    endif()
    gtest_discover_tests(velkor_iimc_unit_tests DISCOVERY_MODE PRE_TEST)
endif()
