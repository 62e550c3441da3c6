// velkor-iimc run as a user runs it, with our stand-ins as its outside tools.
#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string legend = "0 means the LTL specification is true while 1 means flase\n";

// A working directory with proof/ and the stand-ins under the names velkor-iimc runs.
class VelkorIimcProgram : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(fs::path(dir_.path()) / "proof");
        fs::create_symlink(VELKOR_SMVTOAIG, fs::path(dir_.path()) / "smvtoaig");
        fs::create_symlink(VELKOR_IIMC_CHECK, fs::path(dir_.path()) / "iimc-hwmcc13");
    }

    ProgramRun run(const std::vector<std::string>& arguments) {
        return run_program(VELKOR_IIMC_PROGRAM, arguments, dir_.path());
    }

    // What the proof step prints with the checker's `digit`, for the automaton `name`.
    std::string proof_output(const std::string& name, const std::string& digit) const {
        const std::string d = dir_.path();
        return d + "/smvtoaig -L " + d + "/ltl2smv " + d + "/proof/" + name + ".smv >" + d +
               "/proof/" + name + ".aig\n" + digit + "\n\n" + legend;
    }

    static bool ends_with(const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }

    ScratchDirectory dir_;
};

TEST_F(VelkorIimcProgram, BlockedRouteIsProvedByTheChecker) {
    ProgramRun r = run({VELKOR_IIMC_FIXTURES "/spill.ha", "3"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("spill is not reachable under the given bound"), std::string::npos)
        << r.out;
    EXPECT_TRUE(ends_with(r.out, proof_output("tank", "0"))) << r.out;
    // The answer is the user's to read: velkor-iimc itself never claims it.
    EXPECT_EQ(r.out.find("not reachable in general"), std::string::npos);
    std::ifstream model(fs::path(dir_.path()) / "proof" / "tank.smv");
    std::string first;
    std::getline(model, first);
    EXPECT_EQ(first, "MODULE main");
}

TEST_F(VelkorIimcProgram, ReachableTargetStillRunsTheProofStep) {
    ProgramRun r = run({VELKOR_IIMC_FIXTURES "/climb.ha", "4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("top is reachable"), std::string::npos) << r.out;
    EXPECT_TRUE(ends_with(r.out, proof_output("climb", "1"))) << r.out;
}

TEST_F(VelkorIimcProgram, UsageTextWithoutContactLines) {
    ProgramRun r = run({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Usage: velkor [OPTIONS] <filename> <bound>\n\nCommand line options:\n"
                     " -help  more information:\n\n\n");
}

} // namespace
