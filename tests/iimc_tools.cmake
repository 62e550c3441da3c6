# Tests of the stand-ins for velkor-iimc's outside tools: the translator and the checker,
# alone and against the NuSMV stand-in.
if(TARGET velkor-smvtoaig AND TARGET velkor-iimc-check)
    set(VELKOR_IIMC_TOOLS_TEST_SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/skeleton.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/tool_runs.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/smvtoaig_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/iimc_check_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/iimc_tools/agreement_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/e2e/run_program.cpp
        ${CMAKE_CURRENT_LIST_DIR}/e2e/scratch_directory.cpp)
    add_executable(velkor_iimc_tools_tests ${VELKOR_IIMC_TOOLS_TEST_SOURCES})
    target_include_directories(velkor_iimc_tools_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(velkor_iimc_tools_tests PRIVATE
        velkor_smvtoaig_core velkor_iimc_check_core GTest::gtest GTest::gtest_main)
    target_compile_definitions(velkor_iimc_tools_tests PRIVATE
        VELKOR_SMVTOAIG="$<TARGET_FILE:velkor-smvtoaig>"
        VELKOR_IIMC_CHECK="$<TARGET_FILE:velkor-iimc-check>")
    add_dependencies(velkor_iimc_tools_tests velkor-smvtoaig velkor-iimc-check)
    # Without the NuSMV stand-in the agreement test compares with its explicit search only.
    if(TARGET velkor-nusmv)
        target_compile_definitions(velkor_iimc_tools_tests PRIVATE
            VELKOR_NUSMV="$<TARGET_FILE:velkor-nusmv>")
        add_dependencies(velkor_iimc_tools_tests velkor-nusmv)
    endif()
    gtest_discover_tests(velkor_iimc_tools_tests DISCOVERY_MODE PRE_TEST)
endif()
