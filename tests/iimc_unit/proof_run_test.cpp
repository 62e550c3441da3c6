// The proof step of velkor-iimc with fake outside tools: what it prints, what it runs,
// in which order, and what it does when something is missing.
#include "support/proof_back_end.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

// The translator records its arguments and writes a recognisable circuit; the checker
// records its argument and writes the file "verdict".
const char* const fake_translator = "#!/bin/sh\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > smvtoaig.args\n"
                                    "printf 'circuit of %s' \"$3\"\n";
const char* const fake_checker = "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > iimc.args\n"
                                 "cat verdict\n";

const std::string legend = "0 means the LTL specification is true while 1 means flase\n";

class IimcProofRun : public WorkingDirectoryTest {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        prepare(here_);
    }

    // A working directory with proof/ and both fake tools.
    void prepare(const fs::path& directory) {
        enter(directory);
        fs::create_directories(here_ / "proof");
        write_program(here_ / "smvtoaig", fake_translator);
        write_program(here_ / "iimc-hwmcc13", fake_checker);
        write_file(here_ / "verdict", "0\n");
    }

    struct Printed {
        bool answer;
        std::string out, err;
    };
    Printed run_proof() {
        auto a = automaton("A", {"a", "t"}, "a", {{"a", "t"}});
        nusmv proof(a.get(), a->searchState("t")->ID);
        forbid(proof, *a, {"a", "t"});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Printed p;
        p.answer = proof.proof();
        p.err = testing::internal::GetCapturedStderr();
        p.out = testing::internal::GetCapturedStdout();
        return p;
    }

    std::string command_line() const {
        const std::string d = here_.string();
        return d + "/smvtoaig -L " + d + "/ltl2smv " + d + "/proof/A.smv >" + d + "/proof/A.aig\n";
    }
};

TEST_F(IimcProofRun, ToolsGetTheirFilesAndTheOutputIsInOrder) {
    Printed p = run_proof();
    EXPECT_FALSE(p.answer);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.out, command_line() + "0\n\n" + legend);
    const std::string d = here_.string();
    EXPECT_EQ(read_file("smvtoaig.args"), "3\n-L\n" + d + "/ltl2smv\n" + d + "/proof/A.smv\n");
    EXPECT_EQ(read_file("iimc.args"), "1\n" + d + "/proof/A.aig\n");
    EXPECT_EQ(read_file("proof/A.aig"), "circuit of " + d + "/proof/A.smv");
    const std::string model_start =
        "MODULE main\nVAR\na  : boolean;\nt  : boolean;\nLTLSPEC !((G !(a&X t))&(F t))\n";
    EXPECT_EQ(read_file("proof/A.smv").substr(0, model_start.size()), model_start);
}

TEST_F(IimcProofRun, LegendAfterTheCheckersOutput) {
    const struct {
        const char* what;
        std::string verdict;
        std::string between; // what stands between the command line and the legend
    } cases[] = {
        {"ends with a line break: an empty line before the legend", "1\n", "1\n\n"},
        {"no line break: the legend's own ends the line", "1", "1\n"},
        {"several lines", "0\nstats\n", "0\nstats\n\n"},
        {"nothing at all", "", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("verdict", c.verdict);
        EXPECT_EQ(run_proof().out, command_line() + c.between + legend);
    }
}

TEST_F(IimcProofRun, PathsWithBlanksAndShellCharactersReachTheToolsWhole) {
    prepare(root_ / "work dir $(x); 'q' \"&\"");
    Printed p = run_proof();
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.out, command_line() + "0\n\n" + legend);
    const std::string d = here_.string();
    EXPECT_EQ(read_file("smvtoaig.args"), "3\n-L\n" + d + "/ltl2smv\n" + d + "/proof/A.smv\n");
    EXPECT_EQ(read_file("iimc.args"), "1\n" + d + "/proof/A.aig\n");
}

// A translator that cannot be started leaves no circuit of this model: the checker does
// not run on the emptied file (nor on an earlier run's circuit), and no digit or legend
// follows the command line.
TEST_F(IimcProofRun, TranslatorThatCannotStartStartsNoChecker) {
    const struct {
        const char* what;
        void (*break_translator)();
        std::string reason;
    } cases[] = {
        {"missing", [] { fs::remove("smvtoaig"); }, "No such file or directory"},
        {"not executable",
         [] { fs::permissions("smvtoaig", fs::perms::owner_exec | fs::perms::group_exec |
                                             fs::perms::others_exec,
                              fs::perm_options::remove); },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(here_);
        fs::remove("iimc.args");
        c.break_translator();
        write_file("proof/A.aig", "circuit of an earlier run");
        Printed p = run_proof();
        EXPECT_FALSE(p.answer);
        EXPECT_EQ(p.err, "Warning: cannot run " + here_.string() + "/smvtoaig: " + c.reason + "\n");
        EXPECT_EQ(p.out, command_line());
        EXPECT_FALSE(fs::exists("iimc.args"));
        EXPECT_EQ(read_file("proof/A.aig"), "");
    }
}

TEST_F(IimcProofRun, MissingChecker) {
    fs::remove("iimc-hwmcc13");
    Printed p = run_proof();
    EXPECT_FALSE(p.answer);
    EXPECT_EQ(p.err, "Warning: cannot run " + here_.string() +
                         "/iimc-hwmcc13: No such file or directory\n");
    EXPECT_EQ(p.out, command_line() + "\n" + legend);
}

TEST_F(IimcProofRun, MissingProofDirectoryIsReportedAndNoToolRuns) {
    fs::remove_all("proof");
    Printed p = run_proof();
    EXPECT_FALSE(p.answer);
    EXPECT_EQ(p.err, "Warning: cannot write the proof model file " + here_.string() +
                         "/proof/A.smv: No such file or directory\n");
    EXPECT_FALSE(fs::exists("smvtoaig.args"));
    EXPECT_FALSE(fs::exists("iimc.args"));
    EXPECT_EQ(p.out, "");
    EXPECT_FALSE(fs::exists("proof"));
}

TEST_F(IimcProofRun, UnreadableWorkingDirectoryStandsAsDot) {
    // A path of more than 254 characters cannot be read into the buffer.
    fs::path deep = here_;
    while (deep.string().size() <= 260)
        deep /= std::string(50, 'd');
    prepare(deep);
    Printed p = run_proof();
    EXPECT_FALSE(p.answer);
    const std::string message = "failed to get name of the current directory!";
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += message;
    EXPECT_EQ(p.err, five);
    EXPECT_EQ(p.out, "./smvtoaig -L ./ltl2smv ./proof/A.smv >./proof/A.aig\n0\n\n" + legend);
    EXPECT_EQ(read_file("smvtoaig.args"), "3\n-L\n./ltl2smv\n./proof/A.smv\n");
    EXPECT_EQ(read_file("proof/A.aig"), "circuit of ./proof/A.smv");
}

} // namespace
