# Tests of the stand-ins for velkor-iimc's outside tools: the translator and the checker,
# alone and against the NuSMV stand-in.
add_executable(velkor_iimc_tools_tests
    ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/skeleton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/tool_runs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/smvtoaig_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/iimc_check_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/agreement_test.cpp)
target_link_libraries(velkor_iimc_tools_tests PRIVATE velkor_smvtoaig_core
    velkor_iimc_check_core velkor_test_support GTest::gtest GTest::gtest_main)
velkor_test_runs(velkor_iimc_tools_tests VELKOR_SMVTOAIG velkor-smvtoaig)
velkor_test_runs(velkor_iimc_tools_tests VELKOR_IIMC_CHECK velkor-iimc-check)
velkor_test_runs(velkor_iimc_tools_tests VELKOR_NUSMV velkor-nusmv)
velkor_discover_tests(velkor_iimc_tools_tests)
