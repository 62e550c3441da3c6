// scripts/demo on a model of the user's own, with the built programs: the flags act
// wherever they are written.
#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

ProgramRun run_demo(const ScratchDirectory& dir, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {std::string("VELKOR_PROGRAM=") + VELKOR_PROGRAM,
                                        std::string("VELKOR_NUSMV_PROGRAM=") +
                                            VELKOR_NUSMV_STANDIN,
                                        "/bin/sh", VELKOR_DEMO_SCRIPT};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program("/usr/bin/env", command, dir.path());
}

TEST(Demo, FlagsAfterTheBoundStillAct) {
    ScratchDirectory dir;
    fs::copy_file(fs::path(VELKOR_E2E_FIXTURES) / "chain.ha", fs::path(dir.path()) / "chain.ha");

    const ProgramRun run = run_demo(dir, {"chain.ha", "3", "-debug=true", "-algorithm=dual"});

    EXPECT_EQ(run.status, 0) << run.err;
    const std::string shown = "$ velkor -debug=true -algorithm=dual " + dir.path() + "/chain.ha 3\n";
    EXPECT_EQ(run.out.rfind(shown, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nchecking:init^start^l1^up^l2^done^l3\nl3 is reachable\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nSolving algorithm: Dual\n"), std::string::npos) << run.out;
}

} // namespace
