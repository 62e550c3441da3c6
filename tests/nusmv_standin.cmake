# velkor-nusmv, our stand-in for NuSMV: its model reader and decision procedure, and the
# built program run on model files. The unit tests of the proof step run it as NuSMV too.
add_executable(nusmv_standin_tests
    ${CMAKE_CURRENT_LIST_DIR}/nusmv_standin/smv_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nusmv_standin/ltl_decision_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nusmv_standin/standin_program_test.cpp)
target_link_libraries(nusmv_standin_tests PRIVATE velkor_nusmv_standin_core velkor_test_support
    GTest::gtest GTest::gtest_main)
target_compile_definitions(nusmv_standin_tests PRIVATE
    VELKOR_SMV_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/smv")
velkor_test_runs(nusmv_standin_tests VELKOR_NUSMV_STANDIN velkor-nusmv)
velkor_discover_tests(nusmv_standin_tests)

velkor_test_runs(velkor_unit_tests VELKOR_NUSMV_STANDIN velkor-nusmv)
