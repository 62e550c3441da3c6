// The whole bounded check through analyze(): verdicts, witnesses, blocking across
// depths, statistics, warnings and the proof step, with the report compared line by line.

#include "bounded_test_support.h"

#include <climits>

namespace {

// a (initial) -p-> b -q-> c, one variable x. p sets x to 0, x grows at rate 1 in b,
// b's invariant is x <= 5, and q needs x >= `guard`. With a guard of 10 the path
// a p b q c is infeasible and its infeasible part is the stretch b, c.
ModelBuilder chainModel(double guard, bool resetOnP = true) {
    ModelBuilder m("A");
    Variable* x = m.variable("x");
    m.location("a", true);
    State& b = m.location("b");
    addFlow(b, x, 1, 1);
    addInvariant(b, x, atMost(5));
    m.location("c");
    Transition& p = m.transition("a", "b", "p");
    if (resetOnP)
        addReset(p, x, 0);
    addGuard(m.transition("b", "c", "q"), x, atLeast(guard));
    return m;
}

std::unique_ptr<Automaton> chain(double guard, bool resetOnP = true) {
    return chainModel(guard, resetOnP).finish();
}

struct ReportCase {
    const char* what;
    std::function<std::unique_ptr<Automaton>()> model;
    int bound;
    std::string target;
    bool debug;
    int algorithm;
    std::string out;
    std::string errContains; // empty: nothing expected
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.what;
}

class BoundedReport : public testing::TestWithParam<ReportCase> {};

TEST_P(BoundedReport, StandardOutputLineByLine) {
    const ReportCase& c = GetParam();
    SettingsGuard settings;
    debug = c.debug;
    algorithm = c.algorithm;
    auto aut = c.model();
    AnalyzeWorkingDirectory dir;
    const Report r = runAnalyze(*aut, c.bound, locationID(*aut, c.target));
    EXPECT_EQ(r.out, c.out) << c.what;
    if (!c.errContains.empty()) {
        EXPECT_NE(r.err.find(c.errContains), std::string::npos) << c.what << "\n" << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, BoundedReport,
    testing::Values(
        ReportCase{"worked example, witness at depth 2", [] { return chain(1); }, 2, "c", true, 0,
                   "checking:a^p^b^q^c\nc is reachable\npath:a^p^b^q^c\nLP solver: GLPK\n"
                   "Solving algorithm: Concurrent\nTotal calls: 1\n",
                   ""},
        ReportCase{"worked example, the only candidate is blocked", [] { return chain(10); }, 2,
                   "c", true, 0,
                   "checking:a^p^b^q^c\nIIS Path:b^q^c\nc is not reachable under the given "
                   "bound\nLP solver: GLPK\nSolving algorithm: Concurrent\nTotal calls: 1\n",
                   ""},
        ReportCase{"the target is the initial location", [] { return chain(1); }, 3, "a", false, 1,
                   "a is reachable\npath:a\nLP solver: GLPK\nSolving algorithm: Primal\n"
                   "Total calls: 1\n",
                   ""},
        ReportCase{"no sequence of transitions within the bound: no check", [] { return chain(1); },
                   1, "c", false, 0,
                   "c is not reachable under the given bound\nLP solver: GLPK\n"
                   "Solving algorithm: \nTotal calls: 0\n",
                   ""},
        ReportCase{"the first candidate fails while its program is built",
                   [] { return chain(1, false); }, 2, "c", true, 2,
                   "checking:a^p^b^q^c\nerror!\nLP solver: GLPK\nSolving algorithm: \n"
                   "Total calls: 1\n",
                   "error:some variable is not initalized!\n"},
        ReportCase{"a bound whose literals would not fit an int is refused",
                   [] { return chain(1); }, INT_MAX / 4, "c", false, 0,
                   "error!\nLP solver: GLPK\nSolving algorithm: \nTotal calls: 0\n", "too large"},
        ReportCase{"a negative bound is refused", [] { return chain(1); }, -1, "c", false, 0,
                   "error!\nLP solver: GLPK\nSolving algorithm: \nTotal calls: 0\n", "negative"}));

// One infeasible check removes the stretch from every depth: with the cycle b -> a the
// target can be reached at depths 2, 4, 6, ..., always through b q c.
TEST(BoundedAnalyze, OneBlockedStretchEmptiesEveryLaterDepth) {
    ModelBuilder m = chainModel(10);
    m.transition("b", "a", "back");
    auto aut = m.finish();

    SettingsGuard settings;
    debug = false;
    AnalyzeWorkingDirectory dir;
    const Report r = runAnalyze(*aut, 9, locationID(*aut, "c"));
    EXPECT_EQ(r.out, "c is not reachable under the given bound\nLP solver: GLPK\n"
                     "Solving algorithm: Concurrent\nTotal calls: 1\n");
}

// After a block the same depth is asked again: here depth 2 offers a b d first or a c d
// first, both infeasible, and the witness lies at depth 3.
TEST(BoundedAnalyze, BlocksAndGoesOnUntilTheWitness) {
    ModelBuilder m("A");
    Variable* x = m.variable("x");
    m.location("a", true);
    State& b = m.location("b");
    State& c = m.location("c");
    State& e = m.location("e");
    m.location("d");
    for (State* s : {&b, &c, &e})
        addFlow(*s, x, 1, 1);
    addInvariant(b, x, atMost(1));
    addInvariant(c, x, atMost(1));
    addReset(m.transition("a", "b", "ab"), x, 0);
    addReset(m.transition("a", "c", "ac"), x, 0);
    addGuard(m.transition("b", "d", "bd"), x, atLeast(3));
    addGuard(m.transition("c", "d", "cd"), x, atLeast(3));
    m.transition("b", "e", "be");
    addGuard(m.transition("e", "d", "ed"), x, atLeast(3));
    auto aut = m.finish();

    SettingsGuard settings;
    debug = true;
    AnalyzeWorkingDirectory dir;
    const Report r = runAnalyze(*aut, 3, locationID(*aut, "d"));
    // The two depth-2 candidates come in the solver's order; both are blocked.
    const std::string first = "checking:a^ab^b^bd^d\nIIS Path:b^bd^d\n";
    const std::string second = "checking:a^ac^c^cd^d\nIIS Path:c^cd^d\n";
    const std::string tail = "checking:a^ab^b^be^e^ed^d\nd is reachable\npath:a^ab^b^be^e^ed^d\n"
                             "LP solver: GLPK\nSolving algorithm: Concurrent\nTotal calls: 3\n";
    EXPECT_TRUE(r.out == first + second + tail || r.out == second + first + tail) << r.out;
}

// A loop back to the same location is a step of its own, and a second transition between
// two locations is a choice of its own: here the way to d needs p2's reset.
TEST(BoundedAnalyze, LoopsAndSecondTransitionsAreTaken) {
    ModelBuilder m("A");
    Variable* x = m.variable("x");
    m.location("a", true);
    m.location("b"); // no flow: x keeps its value
    State& c = m.location("c");
    addInvariant(c, x, atLeast(100));
    m.location("d");
    addReset(m.transition("a", "b", "p"), x, 0);
    addReset(m.transition("a", "b", "p2"), x, 200);
    m.transition("b", "b", "loop");
    m.transition("b", "c", "q");
    m.transition("c", "d", "r");
    auto aut = m.finish();

    SettingsGuard settings;
    debug = true;
    AnalyzeWorkingDirectory dir;
    const Report r = runAnalyze(*aut, 6, locationID(*aut, "d"), false);
    EXPECT_EQ(r.out, "checking:a^p^b^q^c^r^d\nchecking:a^p2^b^q^c^r^d\n"
                     "d is reachable\npath:a^p2^b^q^c^r^d\nLP solver: GLPK\n"
                     "Solving algorithm: Concurrent\nTotal calls: 2\n");
    EXPECT_EQ(r.err, "");
}

// Loops on every location and two transitions between every two locations: every model
// is one path array and is excluded once checked, so the search ends, with the verdict
// that d's invariant decides.
TEST(BoundedAnalyze, EndsWithLoopsEverywhereAndTwoTransitionsOnEveryPair) {
    for (double need : {3.0, 100.0}) {
        ModelBuilder m("A");
        Variable* x = m.variable("x");
        const std::vector<std::string> names = {"a", "b", "c", "d"};
        for (const std::string& n : names) {
            State& s = m.location(n, n == "a");
            addFlow(s, x, n == "d" ? 0 : 1, n == "d" ? 0 : 1);
            addInvariant(s, x, n == "d" ? atLeast(need) : atMost(5));
        }
        int label = 0;
        for (const std::string& from : names)
            for (const std::string& to : names)
                for (int twice = 0; twice < 2; ++twice) {
                    Transition& t = m.transition(from, to, "t" + std::to_string(label++));
                    if (from == "a" || to == "a" || twice == 1)
                        addReset(t, x, 0);
                }
        auto aut = m.finish();

        SettingsGuard settings;
        debug = false;
        AnalyzeWorkingDirectory dir;
        const Report r = runAnalyze(*aut, 5, locationID(*aut, "d"), false);
        const std::string verdict =
            need <= 5 ? "d is reachable\npath:" : "d is not reachable under the given bound\n";
        EXPECT_EQ(r.out.rfind(verdict, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// The proof step follows every verdict, learns every blocked stretch, and its answer
// adds the last line.
TEST(BoundedAnalyze, ProofStepAfterEachVerdictWithTheBlockedStretches) {
    struct Case {
        double guard;
        bool reset;
        std::string verdict;
        std::string stretches;
    };
    const std::vector<Case> cases = {
        {1, true, "c is reachable\npath:a^p^b^q^c\n", ""},
        {10, true, "c is not reachable under the given bound\n", "(G !(b&X c))&"},
        {1, false, "error!\n", ""},
    };
    for (const Case& k : cases) {
        auto aut = chain(k.guard, k.reset);
        SettingsGuard settings;
        debug = false;
        AnalyzeWorkingDirectory dir;
        dir.provideProofChecker("-- specification !(F c) is true");
        const Report r = runAnalyze(*aut, 2, locationID(*aut, "c"));
        const std::string solved = k.reset ? "Concurrent" : "";
        EXPECT_EQ(r.out,
                  k.verdict + "LP solver: GLPK\nSolving algorithm: " + solved +
                      "\nTotal calls: 1\nThe target location is not reachable in general!\n");
        EXPECT_NE(dir.proofModel("A").find("LTLSPEC !(" + k.stretches + "(F c))\n"),
                  std::string::npos)
            << dir.proofModel("A");
    }
}

} // namespace
