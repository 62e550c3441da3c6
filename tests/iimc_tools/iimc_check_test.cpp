// The checker stand-in: reading abc's answer, refusing what it cannot decide, and its
// behaviour as a program.
#include "abc_verdict.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "tool_runs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using test_support::write_program;

TEST(AbcVerdict, ReadsOnlyWholeVerdictLines) {
    struct Case {
        std::string output;
        AbcVerdict verdict;
    };
    const std::string banner = "ABC command line: \"read m.aig; pdr\".\n\n";
    const Case cases[] = {
        {banner + "Invariant F[3] : 4 clauses\nProperty proved.  Time =     0.03 sec\n",
         AbcVerdict::Proved},
        {banner + "Output 0 of miter \"m\" was asserted in frame 4.  Time =     0.02 sec\n",
         AbcVerdict::Asserted},
        {banner + "Property proved.  Time = 0.01 sec\r\n", AbcVerdict::Proved},
        {banner + "Output 0 of miter \"m\" was asserted in frame 0.", AbcVerdict::Asserted},
        {"", AbcVerdict::Unknown},
        {banner + "Wrong input file format.\nReading AIG from file has failed.\n",
         AbcVerdict::Unknown},
        {banner + "Property UNDECIDED.  Time = 9.00 sec\n", AbcVerdict::Unknown},
        {banner + "Note: Property proved. is not a verdict here\n", AbcVerdict::Unknown},
        {banner + "Property proved.\nOutput 0 of miter \"m\" was asserted in frame 2.\n",
         AbcVerdict::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(read_abc_verdict(c.output), c.verdict);
    }
}

TEST(AigerHeader, OneOutputBinaryOnly) {
    struct Case {
        std::string contents;
        std::string fault; // a part of the fault, "" when the header fits
    };
    const Case cases[] = {
        {"aig 3 1 1 1 1\n...", ""},
        {"aig 3 1 1 1 1 0 0 0 0\n", ""},
        {"", "empty"},
        {"aig 3 1 1 1 1", "no header line"},
        {"aag 3 1 1 1 1\n", "ASCII"},
        {"abc\n", "not binary AIGER"},
        {"aig 3 1 1 2 1\n", "2 outputs"},
        {"aig 3 1 1 0 1\n", "0 outputs"},
        {"aig 3 1 1 1\n", "counts"},
        {"aig 3 1 x 1 1\n", "\"x\""},
        {"aig 3 1 1 1 1 1\n", "bad-state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        std::string fault = check_aiger_header(c.contents);
        if (c.fault.empty())
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

// An input and a latch that copies it; the output is the latch: 1 after one step.
const std::string reachable_circuit = "aig 2 1 1 1 0\n2\n4\n";
// A latch that keeps its start value 0; the output is the latch: never 1.
const std::string unreachable_circuit = "aig 2 1 1 1 0\n4\n4\n";

TEST(IimcCheckProgram, DigitsForBothAnswers) {
    ScratchDirectory dir;
    // abc reads its commands as one line: the file name must still reach it whole.
    const std::string odd = dir.path() + "/a b;\"c";
    const struct {
        std::string contents;
        std::string out;
    } cases[] = {{reachable_circuit, "1\n"}, {unreachable_circuit, "0\n"}};
    for (const auto& c : cases) {
        write_file(odd, c.contents);
        ProgramRun run = run_program(VELKOR_IIMC_CHECK, {odd}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(IimcCheckProgram, FailuresGiveNoDigit) {
    ScratchDirectory dir;
    const std::string path = dir.path() + "/m.aig";
    struct Case {
        std::string contents; // "-" for no file at all
        std::string err;
    };
    const Case cases[] = {
        {"-", "cannot open " + path},
        {"", "the file is empty"},
        {"aag 2 1 1 1 0\n2 4\n4\n", "ASCII"},
        // A header that fits over a body abc cannot read.
        {"aig 9 1 1 1 7\n2\n18\nzz", "berkeley-abc gave no verdict on " + path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        std::remove(path.c_str());
        if (c.contents != "-")
            write_file(path, c.contents);
        ProgramRun run = run_program(VELKOR_IIMC_CHECK, {path}, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    ProgramRun usage = run_program(VELKOR_IIMC_CHECK, {}, dir.path());
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: velkor-iimc-check"), std::string::npos);
}

// An environment variable of this process, and so of the programs it starts, set for the
// object's lifetime.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr)
            saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentSetting() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(IimcCheckProgram, AbcMissing) {
    ScratchDirectory dir;
    const std::string path = dir.path() + "/m.aig";
    write_file(path, reachable_circuit);
    EnvironmentSetting no_abc("PATH", dir.path());
    ProgramRun run = run_program(VELKOR_IIMC_CHECK, {path}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot run berkeley-abc"), std::string::npos) << run.err;
}

// A scratch directory with a circuit, a fake berkeley-abc first on PATH and an empty
// temporary directory of its own for the checker.
class FakeAbc : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(bin());
        fs::create_directory(temporary());
        write_file(circuit(), reachable_circuit);
    }
    fs::path bin() const { return fs::path(dir_.path()) / "bin"; }
    fs::path temporary() const { return fs::path(dir_.path()) / "tmp"; }
    std::string circuit() const { return dir_.path() + "/m.aig"; }

    ProgramRun check_with(const std::string& abc_script) {
        write_program(bin() / "berkeley-abc", abc_script);
        const char* path = std::getenv("PATH");
        EnvironmentSetting fake_first("PATH", bin().string() + ":" + (path ? path : ""));
        EnvironmentSetting own_temporary("TMPDIR", temporary().string());
        return run_program(VELKOR_IIMC_CHECK, {circuit()}, dir_.path());
    }
    bool temporary_is_empty() const { return fs::is_empty(temporary()); }

    ScratchDirectory dir_;
};

// A crash is no answer: the signal is named, so that it is not taken for one.
TEST_F(FakeAbc, SignalThatEndedAbcIsNamed) {
    const ProgramRun run = check_with("#!/bin/sh\necho 'Property proved.'\nkill -ABRT $$\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "velkor-iimc-check: berkeley-abc gave no verdict on " + circuit() +
                           " (killed by SIGABRT); its output was:\nProperty proved.\n");
    EXPECT_TRUE(temporary_is_empty());
}

// Interrupted while abc runs, the checker ends abc, removes its directory with the
// copied circuit, and ends by the signal it got.
TEST_F(FakeAbc, InterruptionRemovesTheScratchDirectoryAndEndsAbc) {
    const std::string pid_file = dir_.path() + "/abc.pid";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // abc notes its process ID, and its parent gets the signal while it runs.
        const ProgramRun run = check_with("#!/bin/sh\necho $$ > '" + pid_file + "'\nkill -" +
                                          std::to_string(signal) + " $PPID\nexec sleep 60\n");
        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(temporary_is_empty());
        const pid_t abc = static_cast<pid_t>(std::stol(read_file(pid_file)));
        const bool abc_gone = ::kill(abc, 0) != 0 && errno == ESRCH;
        EXPECT_TRUE(abc_gone);
        if (!abc_gone)
            ::kill(abc, SIGKILL);
    }
}

} // namespace
