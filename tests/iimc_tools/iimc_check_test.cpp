// The checker stand-in: reading abc's answer, refusing what it cannot decide, and its
// behaviour as a program.
#include "abc_verdict.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "tool_runs.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using test_support::write_file;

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

TEST(IimcCheckProgram, AbcMissing) {
    ScratchDirectory dir;
    const std::string path = dir.path() + "/m.aig";
    write_file(path, reachable_circuit);
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", dir.path().c_str(), 1);
    ProgramRun run = run_program(VELKOR_IIMC_CHECK, {path}, dir.path());
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot run berkeley-abc"), std::string::npos) << run.err;
}

} // namespace
