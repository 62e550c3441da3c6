// Models whose runs need a loop back to the same location, or another transition than
// the first between two locations, run through the built velkor with the NuSMV stand-in
// as the proof step's checker. The report must show every choice tried, the witness with
// its own labels, and never claim that a reachable target is out of reach.

#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kProved = "The target location is not reachable in general!\n";

// The report from the first "checking:" line on: the reading message and the automaton
// listing of -debug=true are cut.
std::string reportOf(const std::string& out) {
    const std::size_t first = out.find("checking:");
    return first == std::string::npos ? out : out.substr(first);
}

struct ChoiceCase {
    const char* name;
    const char* fixture;
    int bound;
    std::string report; // from the first "checking:" line on
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

std::string statistics(int calls) {
    return "LP solver: GLPK\nSolving algorithm: Concurrent\nTotal calls: " +
           std::to_string(calls) + "\n";
}

const ChoiceCase kCases[] = {
    // "x >= 5 or x >= 1" as two transitions from a to t: the second is the way.
    {"OrGuardsSecondTransition", "or_guards.ha", 2,
     "checking:boot^go^a^never^t\nchecking:boot^go^a^later^t\n"
     "t is reachable\npath:boot^go^a^later^t\n" +
         statistics(2)},
    {"OrGuardsLargerBound", "or_guards.ha", 4,
     "checking:boot^go^a^never^t\nchecking:boot^go^a^later^t\n"
     "t is reachable\npath:boot^go^a^later^t\n" +
         statistics(2)},
    // Each loop through tick is a step of its own; two are needed.
    {"ClockLoopTooFewSteps", "clock_loop.ha", 3,
     "checking:boot^go^run^done^t\nIIS Path:boot^go^run^done^t\n"
     "checking:boot^go^run^tick^run^done^t\nIIS Path:boot^go^run^tick^run^done^t\n"
     "t is not reachable under the given bound\n" +
         statistics(2)},
    {"ClockLoopTwice", "clock_loop.ha", 5,
     "checking:boot^go^run^done^t\nIIS Path:boot^go^run^done^t\n"
     "checking:boot^go^run^tick^run^done^t\nIIS Path:boot^go^run^tick^run^done^t\n"
     "checking:boot^go^run^tick^run^tick^run^done^t\n"
     "t is reachable\npath:boot^go^run^tick^run^tick^run^done^t\n" +
         statistics(3)},
    // p1 fails on a, b alone, so a^p1^b^q2^c is never tried; p2 with q2 is the one way.
    {"SecondTransitionOnTwoPairs", "second_choices.ha", 2,
     "checking:a^p1^b^q1^c\nchecking:a^p2^b^q1^c\nchecking:a^p2^b^q2^c\n"
     "c is reachable\npath:a^p2^b^q2^c\n" +
         statistics(3)},
    // p1 fails on a, b, and p2 on b, c, whatever enters b: b, c alone is blocked, and the
    // proof step may rightly conclude from it.
    {"CoveringStretch", "covering_stretch.ha", 3,
     "checking:a^p1^b^q^c\nchecking:a^p2^b^q^c\nIIS Path:b^q^c\n"
     "c is not reachable under the given bound\n" +
         statistics(2) + kProved},
    // Both ticks reset y, and no failure reads tick_late's guard: each path is checked
    // once, as with one tick.
    {"SplitTick", "split_tick.ha", 4,
     "checking:boot^go^run^done^t\nIIS Path:boot^go^run^done^t\n"
     "checking:boot^go^run^tick_late^run^done^t\nIIS Path:boot^go^run^tick_late^run^done^t\n"
     "checking:boot^go^run^tick_late^run^tick_late^run^done^t\n"
     "t is reachable\npath:boot^go^run^tick_late^run^tick_late^run^done^t\n" +
         statistics(3)},
    // Four choices that give the same rows: one check.
    {"AlikePairs", "alike_pairs.ha", 4,
     "checking:boot^go^a^p1^b^q1^c^done^t\nIIS Path:boot^go^a^p1^b^q1^c^done^t\n"
     "t is not reachable under the given bound\n" +
         statistics(1) + kProved},
    // bad fails on start, d0; good fails on d2, t whatever is taken: two checks, and no
    // route through the diamonds is tried.
    {"FailingStartBeforeDiamonds", "failing_start.ha", 7,
     "checking:start^bad^d0^tor^r0^join^d1^tol^l1^join^d2^done^t\n"
     "checking:start^good^d0^tor^r0^join^d1^tol^l1^join^d2^done^t\nIIS Path:d2^done^t\n"
     "t is not reachable under the given bound\n" +
         statistics(2) + kProved},
    // stuck and stuck_late fail where they are first tried, on the path with one loop;
    // the path with two loops starts from what was learned there, at both of its loops.
    {"DeadLoopsLearnedOnce", "dead_loops.ha", 5,
     "checking:boot^go^run^done^t\nIIS Path:boot^go^run^done^t\n"
     "checking:boot^go^run^stuck^run^done^t\n"
     "checking:boot^go^run^stuck_late^run^done^t\n"
     "checking:boot^go^run^tick^run^done^t\nIIS Path:boot^go^run^stuck^run^done^t\n"
     "checking:boot^go^run^tick^run^tick^run^done^t\n"
     "t is reachable\npath:boot^go^run^tick^run^tick^run^done^t\n" +
         statistics(5)},
    // y <= 1 and 2 y <= 2 say the same: one check for the four choices.
    {"ScaledGuards", "scaled_guards.ha", 4,
     "checking:boot^go^a^p1^b^q1^c^done^t\nIIS Path:boot^go^a^p1^b^q1^c^done^t\n"
     "t is not reachable under the given bound\n" +
         statistics(1) + kProved},
};

// The fixture, proof/ and the NuSMV stand-in linked as NuSMV in the working directory.
void prepare(const ScratchDirectory& dir, const std::string& fixture) {
    fs::copy_file(fs::path(VELKOR_E2E_FIXTURES) / fixture, fs::path(dir.path()) / fixture);
    fs::create_directory(fs::path(dir.path()) / "proof");
    fs::create_symlink(VELKOR_NUSMV_STANDIN, fs::path(dir.path()) / "NuSMV");
}

class TransitionChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(TransitionChoices, ReportShowsEveryChoiceTried) {
    const ChoiceCase& c = GetParam();
    ScratchDirectory dir;
    prepare(dir, c.fixture);

    const ProgramRun run = run_program(
        VELKOR_PROGRAM, {"-debug=true", c.fixture, std::to_string(c.bound)}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(reportOf(run.out), c.report);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TransitionChoices, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

// The stretch learned with one transition must not rule out another: at no bound may the
// proof step call a target unreachable that a run of two steps reaches.
TEST(TransitionChoicesProof, NoClaimOfUnreachabilityForAReachableTarget) {
    for (int bound = 1; bound <= 6; ++bound) {
        ScratchDirectory dir;
        prepare(dir, "or_guards.ha");
        const ProgramRun run =
            run_program(VELKOR_PROGRAM, {"or_guards.ha", std::to_string(bound)}, dir.path());
        EXPECT_EQ(run.out.find("not reachable in general"), std::string::npos)
            << "bound " << bound << "\n"
            << run.out;
        EXPECT_EQ(run.out.find("t is reachable") != std::string::npos, bound >= 2) << run.out;
    }
}

} // namespace
