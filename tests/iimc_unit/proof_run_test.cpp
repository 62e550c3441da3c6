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

// A translator that started but failed leaves an empty or cut circuit: the warning says
// how it ended, after whatever it said itself, and nothing follows the command line.
TEST_F(IimcProofRun, TranslatorThatFailsStartsNoChecker) {
    const std::string translator = here_.string() + "/smvtoaig";
    const struct {
        const char* what;
        const char* script;
        const char* circuit; // what stays in the circuit file
        std::string err;
    } cases[] = {
        {"exits 1 after its own message",
         "#!/bin/sh\necho 'smvtoaig: cannot parse' >&2\nexit 1\n", "",
         "smvtoaig: cannot parse\nWarning: " + translator + " failed (exit status 1)\n"},
        {"exits 3 after part of the circuit", "#!/bin/sh\nprintf 'aig 9 1'\nexit 3\n",
         "aig 9 1", "Warning: " + translator + " failed (exit status 3)\n"},
        {"killed after part of the circuit", "#!/bin/sh\nprintf 'aig 9 1'\nkill -SEGV $$\n",
         "aig 9 1", "Warning: " + translator + " failed (killed by SIGSEGV)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("iimc.args");
        write_program("smvtoaig", c.script);
        Printed p = run_proof();
        EXPECT_FALSE(p.answer);
        EXPECT_EQ(p.err, c.err);
        EXPECT_EQ(p.out, command_line());
        EXPECT_FALSE(fs::exists("iimc.args"));
        EXPECT_EQ(read_file("proof/A.aig"), c.circuit);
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

// Without a whole model file of this run the tools would read none, or a cut one: the
// warning names the file and the reason, and neither tool runs. The directory proof/ is
// not made behind the user's back.
TEST_F(IimcProofRun, ModelFileThatCannotBeWrittenRunsNoTool) {
    const struct {
        const char* what;
        void (*spoil)();
        std::string reason;
    } cases[] = {
        {"no proof directory", [] { fs::remove_all("proof"); }, "No such file or directory"},
        {"a full device", [] { fs::create_symlink("/dev/full", "proof/A.smv"); },
         "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(root_ / c.what);
        c.spoil();
        Printed p = run_proof();
        EXPECT_FALSE(p.answer);
        EXPECT_EQ(p.err, "Warning: cannot write the proof model file " + here_.string() +
                             "/proof/A.smv: " + c.reason + "\n");
        EXPECT_FALSE(fs::exists("smvtoaig.args"));
        EXPECT_FALSE(fs::exists("iimc.args"));
        EXPECT_EQ(p.out, "");
    }
    EXPECT_FALSE(fs::exists(root_ / "no proof directory" / "proof"));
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
