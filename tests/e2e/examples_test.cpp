// The answers that the comments at the top of the examples promise, checked against the
// built program, so that the examples and the README cannot drift from what velkor does.

#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// One run of an example model: the file is copied from examples/, the bound is passed as text, and
// report must equal the whole standard output after the reading message.
struct ExampleCase {
    const char* name;
    const char* file; // in examples/
    const char* bound;
    std::string report; // everything after the reading message
};

void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds everything after the reading message. The proof claim line is added only when proved is
// true: for example, report("v", "", 0, false) gives "v\nLP solver: GLPK\nSolving algorithm:
// \nTotal calls: 0\n".
std::string report(const std::string& verdict, const std::string& algorithm, int calls,
                   bool proved) {
    return verdict + "\nLP solver: GLPK\nSolving algorithm: " + algorithm +
           "\nTotal calls: " + std::to_string(calls) + "\n" +
           (proved ? "The target location is not reachable in general!\n" : "");
}

// The witness is shared by rows with different bounds, because a larger bound still yields the
// same path here.
const char* const kFischerWitness = "collision is reachable\npath:start^begin^II_0^try1^RI_0^"
                                    "try2^RR_0^set2^RW_2^enter2^RC_2^set1^WC_1^enter1^collision";
const char* const kGateWitness =
    "unsafe is reachable\npath:start^begin^far^approach^approaching^lower^closing^enter^unsafe";

// For each model the rows raise the bound past its thresholds. Below the first path there are no
// calls and the algorithm name is empty; in between, the call count grows. The proof claim appears
// only from the bound the table marks. For example, water_level.ha makes one call at 4, and two
// calls with the claim at 5 and at 200.
const ExampleCase kExamples[] = {
    {"WaterLevelNoCandidate", "water_level.ha", "2",
     report("alarm is not reachable under the given bound", "", 0, false)},
    {"WaterLevelOneRouteBlocked", "water_level.ha", "4",
     report("alarm is not reachable under the given bound", "Concurrent", 1, false)},
    {"WaterLevelProved", "water_level.ha", "5",
     report("alarm is not reachable under the given bound", "Concurrent", 2, true)},
    {"WaterLevelProvedAtLargeBound", "water_level.ha", "200",
     report("alarm is not reachable under the given bound", "Concurrent", 2, true)},
    {"TrainGateNoCandidate", "train_gate.ha", "3",
     report("unsafe is not reachable under the given bound", "", 0, false)},
    {"TrainGateWitness", "train_gate.ha", "4", report(kGateWitness, "Concurrent", 1, false)},
    {"TrainGateWitnessAtLargerBound", "train_gate.ha", "12",
     report(kGateWitness, "Concurrent", 1, false)},
    {"FischerUnsafeNoCandidate", "fischer_unsafe.ha", "6",
     report("collision is not reachable under the given bound", "", 0, false)},
    {"FischerUnsafeWitness", "fischer_unsafe.ha", "7",
     report(kFischerWitness, "Concurrent", 1, false)},
    {"FischerUnsafeWitnessAtLargerBound", "fischer_unsafe.ha", "14",
     report(kFischerWitness, "Concurrent", 1, false)},
    {"FischerSafeNoCandidate", "fischer_safe.ha", "6",
     report("collision is not reachable under the given bound", "", 0, false)},
    {"FischerSafeBlockedWithinBound", "fischer_safe.ha", "13",
     report("collision is not reachable under the given bound", "Concurrent", 4, false)},
    {"FischerSafeProved", "fischer_safe.ha", "14",
     report("collision is not reachable under the given bound", "Concurrent", 6, true)},
};

class Example : public testing::TestWithParam<ExampleCase> {};

TEST_P(Example, AnswersAsItsCommentSays) {
    const ExampleCase& c = GetParam();
    ScratchDirectory dir;
    fs::copy_file(fs::path(VELKOR_EXAMPLES) / c.file, fs::path(dir.path()) / c.file);
    // The claim line can only appear when proof/ exists and NuSMV is linked, so every example run
    // gets both.
    fs::create_directory(fs::path(dir.path()) / "proof");
    fs::create_symlink(VELKOR_NUSMV_STANDIN, fs::path(dir.path()) / "NuSMV");

    const ProgramRun run = run_program(VELKOR_PROGRAM, {c.file, c.bound}, dir.path());

    const std::string reading = "Parsing file " + std::string(c.file) + ".";
    // Rebuilt here the same way as the reading message in cli_test.cpp, because report leaves it
    // out.
    const std::string heading = "\n  " + reading + "\n  " + std::string(reading.size(), '-') + "\n";
    EXPECT_EQ(run.out, heading + c.report);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Tests are named by each row's name field, which gtest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Examples, Example, testing::ValuesIn(kExamples),
                         [](const testing::TestParamInfo<ExampleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
