// Verdicts over the numbers as read, where they lie closer together than single precision
// can tell apart: the value a reset gives, times its coefficient, moves over to the bound of
// the invariant it enters, and a variable's repeated terms add up. Each model is decided
// by the built velkor with the NuSMV stand-in as the proof step's checker; a wrong answer
// either way (a false witness, or "not reachable" with the claim that the target can never
// be reached) is what each case guards against.

#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// y enters L with the value the guard on b fixes, x with the value b resets it to; L's
// invariant is checked right then, and y's rate in L lets the end of the stay meet it
// whenever the start does. So T is reachable exactly when the invariant holds at the
// start of the stay in L.
std::string enteringModel(const std::string& guard, const std::string& reset,
                          const std::string& invariant, const std::string& rateInL) {
    return "automaton r\n"
           "var: x, y;\n"
           "synclabs: a, b, c;\n"
           "loc init: while true wait { x' == 0 & y' == 0 }\n"
           "    when true sync a do { x' := 0 & y' := 0 } goto A;\n"
           "loc A: while true wait { x' == 0 & y' == 1 }\n"
           "    when " + guard + " sync b do { x' := " + reset + " } goto L;\n"
           "loc L: while " + invariant + " wait { x' == 0 & y' == " + rateInL + " }\n"
           "    when true sync c goto T;\n"
           "loc T: while true wait { x' == 0 & y' == 0 }\n"
           "initially: init;\n"
           "end\n"
           "forbidden = r.{T};\n";
}

// x is 1 after a; (1 + 2^-149) x <= 1 fails, although 1 + 1e-45 rounds to 1 in double.
const char* const kMergedTerms = "automaton m\n"
                                 "var: x;\n"
                                 "synclabs: a, b;\n"
                                 "loc init: while true wait { x' == 0 }\n"
                                 "    when true sync a do { x' := 1 } goto A;\n"
                                 "loc A: while true wait { x' == 0 }\n"
                                 "    when x + 1e-45 x <= 1 sync b goto T;\n"
                                 "loc T: while true wait { x' == 0 }\n"
                                 "initially: init;\n"
                                 "end\n"
                                 "forbidden = m.{T};\n";

struct NumbersCase {
    const char* name;
    std::string model;
    bool reachable;
};

void PrintTo(const NumbersCase& c, std::ostream* os) {
    *os << c.name;
}

// In the comments, f(v) is the single-precision number that the text v is read as; each
// working bound lies between the exact value and its nearest single-precision number.
const NumbersCase kCases[] = {
    // y = f(11.7)/13, x = f(0.1): x + y = 0.99999998682... <= 1, while 1 - f(0.1) rounded
    // to single precision lies below y.
    {"UpperBoundUnitCoefficientMet", enteringModel("13 y == 11.7", "0.1", "x + y <= 1", "-1"),
     true},
    // f(0.2) + f(0.8) = 1.0000000149... > 1.
    {"UpperBoundUnitCoefficientMissed", enteringModel("y == 0.8", "0.2", "x + y <= 1", "-1"),
     false},
    // 3 f(0.1) + f(2.6)/13 is 3e-9 below 0.5; 0.5 - 3 f(0.1) in single precision lies 5e-9
    // below y.
    {"UpperBoundMet", enteringModel("13 y == 2.6", "0.1", "3 x + y <= 0.5", "-1"), true},
    // 3 f(0.1) + f(22.1)/13 exceeds 2 by 3e-8; 2 - 3 f(0.1) in single precision lies 2e-8
    // above y.
    {"UpperBoundMissed", enteringModel("13 y == 22.1", "0.1", "3 x + y <= 2", "-1"), false},
    {"LowerBoundMet", enteringModel("13 y == 22.1", "0.1", "3 x + y >= 2", "1"), true},
    // 3 f(0.1) + y falls 7e-9 short of 0.5, where y is exactly 0.5 - 3 f(0.1) in single
    // precision.
    {"LowerBoundMissed", enteringModel("3 y == 0.5999999642372131", "0.1", "3 x + y >= 0.5", "1"),
     false},
    {"MergedTermsOfOneVariable", kMergedTerms, false},
};

class ExactNumbers : public testing::TestWithParam<NumbersCase> {};

TEST_P(ExactNumbers, VerdictAndProofClaimFollowTheNumbersAsRead) {
    const NumbersCase& c = GetParam();
    ScratchDirectory dir;
    test_support::write_file(fs::path(dir.path()) / "model.ha", c.model);
    fs::create_directory(fs::path(dir.path()) / "proof");
    fs::create_symlink(VELKOR_NUSMV_STANDIN, fs::path(dir.path()) / "NuSMV");

    const ProgramRun run = run_program(VELKOR_PROGRAM, {"model.ha", "5"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const bool witness = run.out.find("T is reachable\npath:") != std::string::npos;
    const bool notReachable =
        run.out.find("T is not reachable under the given bound\n") != std::string::npos;
    const bool proved =
        run.out.find("The target location is not reachable in general!\n") != std::string::npos;
    EXPECT_EQ(witness, c.reachable) << run.out;
    EXPECT_EQ(notReachable, !c.reachable) << run.out;
    // The only route to T is the one checked: unreachable within the bound is unreachable.
    EXPECT_EQ(proved, !c.reachable) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Models, ExactNumbers, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NumbersCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
