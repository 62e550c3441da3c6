// scripts/demo on a model of the user's own, with the built programs: the flags act
// wherever they are written; and its scratch directory when the demo is interrupted.
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <csignal>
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

// Ctrl-C sends SIGINT to the whole foreground process group: the demo's shell and
// velkor. Here the demo runs in a session of its own (setsid), with SIGINT at its default
// action whatever the test inherited, and a fake velkor sends the signal to its process
// group as the terminal would. The scratch directory goes under TMPDIR.
TEST(Demo, InterruptRemovesTheScratchDirectoryUnlessKept) {
    const struct {
        const char* keep;
        bool kept;
    } cases[] = {{"0", false}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("VELKOR_KEEP=") + c.keep);
        ScratchDirectory dir;
        const fs::path tmp = fs::path(dir.path()) / "tmp";
        fs::create_directory(tmp);
        test_support::write_file(fs::path(dir.path()) / "m.ha", "");
        const std::string interrupter = dir.path() + "/velkor";
        test_support::write_program(interrupter, "#!/bin/sh\nkill -INT 0\n");

        const ProgramRun run = run_program(
            "/usr/bin/env",
            {"--default-signal=INT", "VELKOR_PROGRAM=" + interrupter,
             std::string("VELKOR_NUSMV_PROGRAM=") + VELKOR_NUSMV_STANDIN, "TMPDIR=" + tmp.string(),
             std::string("VELKOR_KEEP=") + c.keep, "setsid", "/bin/sh", VELKOR_DEMO_SCRIPT, "m.ha",
             "1"},
            dir.path());

        EXPECT_EQ(run.signal, SIGINT) << run.out << run.err;
        EXPECT_EQ(run.out.rfind("$ velkor " + dir.path() + "/m.ha 1\n", 0), 0u) << run.out;
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(tmp))
            left.push_back(entry.path());
        if (!c.kept) {
            EXPECT_TRUE(left.empty()) << left.front();
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(fs::is_directory(left.front() / "proof"));
        EXPECT_NE(run.out.find("demo: working directory kept: " + left.front().string() + "\n"),
                  std::string::npos)
            << run.out;
    }
}

} // namespace
