// The SAT side of the bounded check: step variables, the unrolled clauses as handed to
// the solver, path arrays, path texts and blocking clauses.

#include "bounded_test_support.h"

#include <functional>

namespace {

using Access = BoundedVerificationTestAccess;
using Clauses = std::vector<std::vector<int>>;

// Records the clauses handed to the solver while alive.
class ClauseRecorder {
public:
    // Points the engine's global clause log at this object's list, so each clause handed to the
    // solver while it lives is appended here. The destructor sets the log back to null no matter
    // what another recorder set, so only one recorder should be alive at a time.
    ClauseRecorder() { boundedVerificationClauseLog = &clauses; }
    ~ClauseRecorder() { boundedVerificationClauseLog = nullptr; }
    Clauses clauses;
};

// Locations `names` (the first listed initial unless `initial` says otherwise) and
// transitions {from, to, label}.
struct Edge {
    std::string from, to, label;
};
// When `initial` is empty, the first listed name becomes the initial location. Only names equal to
// `initial` are marked initial, and finish() then expects the automaton's initial() to succeed.
std::unique_ptr<Automaton> graph(std::vector<std::string> names, std::vector<Edge> edges,
                                 std::string initial = "") {
    ModelBuilder b;
    if (initial.empty())
        initial = names.front();
    for (const std::string& n : names)
        b.location(n, n == initial);
    for (const Edge& e : edges)
        b.transition(e.from, e.to, e.label);
    return b.finish();
}

// Literal codes written from the variable numbering x(s, k) = s + k*stNum + 1.
struct Literals {
    Automaton& aut;
    int stNum;
    // Variable number of location `s` at step `k`. For example, in a three-location graph whose
    // location a has ID 0, a at step 1 is 0 + 1*3 + 1 = 4, so its positive literal is 8 and its
    // negation is 9.
    int var(const std::string& s, int k) const { return locationID(aut, s) + k * stNum + 1; }
    int pos(const std::string& s, int k) const { return 2 * var(s, k); }
    int neg(const std::string& s, int k) const { return 2 * var(s, k) + 1; }
};

// The recorder lives only around encodeGraph(), so clauses added later, such as blocking clauses,
// are not in the result. The list is copied into the return value before the destructor clears the
// log.
Clauses encodeAndRecord(BoundedVerification& check) {
    ClauseRecorder recorder;
    Access::encodeGraph(check);
    return recorder.clauses;
}

TEST(BoundedUnrolling, WorkedExampleBoundOneClausesInOrder) {
    auto aut = graph({"a", "b", "c"}, {{"a", "b", "p"}, {"b", "c", "q"}});
    BoundedVerification check(aut.get(), 1, locationID(*aut, "c"));
    const Clauses clauses = encodeAndRecord(check);
    // x(a,0)=1 x(b,0)=2 x(c,0)=3 x(a,1)=4 x(b,1)=5 x(c,1)=6; literal 2v, negation 2v+1.
    const Clauses expected = {{2},     {5},     {7},      // step 0
                              {3, 5},  {3, 7},  {5, 7},   // step 0 pairs
                              {9, 11}, {9, 13}, {11, 13}, // step 1 pairs
                              {3, 10}, {5, 12}, {7, 12},  // successors
                              {6, 12}};                   // target
    // Successor clauses exist only for steps 0 to bound-1, so step 1 gets none. {7, 12} keeps the
    // target c in place from step 0 to step 1, and {6, 12} asks for c at some step.
    EXPECT_EQ(clauses, expected);
    // Six step variables plus variable 0, which the +1 in the numbering never uses, make 7.
    EXPECT_EQ(Access::solver(check).nVars(), 7);
}

TEST(BoundedUnrolling, SingleLocationThatIsInitialAndTarget) {
    auto aut = graph({"only"}, {});
    BoundedVerification check(aut.get(), 3, 0);
    // With one location there are no pairwise clauses. {2} puts it at step 0, each {2k+1, 2k+2}
    // keeps the target from step k-1 to step k, and the last clause asks for it at some step 0 to
    // 3.
    const Clauses expected = {{2}, {3, 4}, {5, 6}, {7, 8}, {2, 4, 6, 8}};
    EXPECT_EQ(encodeAndRecord(check), expected);
    EXPECT_EQ(Access::solver(check).nVars(), 5);
}

// The successor clauses (group after the step-0 units and the pairwise clauses) for
// the first location of several graphs, bound 2.
struct SuccessorCase {
    const char* what;
    std::vector<std::string> names;
    std::vector<Edge> edges;
    std::string target;
    std::string location; // whose clauses are checked
    std::function<Clauses(const Literals&)> expected;
};

void PrintTo(const SuccessorCase& c, std::ostream* os) {
    *os << c.what;
}

class BoundedSuccessors : public testing::TestWithParam<SuccessorCase> {};

TEST_P(BoundedSuccessors, ClausesOfOneLocation) {
    const SuccessorCase& c = GetParam();
    auto aut = graph(c.names, c.edges);
    const int bound = 2;
    BoundedVerification check(aut.get(), bound, locationID(*aut, c.target));
    const Clauses all = encodeAndRecord(check);
    const int n = static_cast<int>(c.names.size());
    // Counts n units, then n(n-1)/2 pairwise clauses for each of the bound+1 steps. For 3
    // locations and bound 2 that is 3 + 3*3 = 12, and the total is 12 + 2*3 + 1 target clause =
    // 19.
    const int firstSuccessor = n + (bound + 1) * n * (n - 1) / 2;
    ASSERT_EQ(all.size(), static_cast<std::size_t>(firstSuccessor + bound * n + 1));

    int listIndex = 0;
    for (const std::string& name : c.names) {
        if (name == c.location)
            break;
        ++listIndex;
    }
    // Successor clauses come grouped by location in list order, with `bound` consecutive clauses
    // each (one per step from 0 to bound-1), so the location's list position picks its slice.
    const Clauses mine(all.begin() + firstSuccessor + listIndex * bound,
                       all.begin() + firstSuccessor + (listIndex + 1) * bound);
    EXPECT_EQ(mine, c.expected(Literals{*aut, n})) << c.what;
}

Clauses staying(const Literals& l, const std::string& s) {
    // Those are the only clauses for a location that stays: at each step, it at step k implies it
    // at step k+1.
    return {{l.neg(s, 0), l.pos(s, 1)}, {l.neg(s, 1), l.pos(s, 2)}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedSuccessors,
    testing::Values(
        SuccessorCase{"one literal per transition, in nextTrans order, repeats kept",
                      {"a", "b", "c"},
                      {{"a", "c", "t1"}, {"a", "b", "t2"}, {"a", "c", "t3"}},
                      "b",
                      "a",
                      [](const Literals& l) {
                          return Clauses{
                              {l.neg("a", 0), l.pos("c", 1), l.pos("b", 1), l.pos("c", 1)},
                              {l.neg("a", 1), l.pos("c", 2), l.pos("b", 2), l.pos("c", 2)}};
                      }},
        SuccessorCase{"the target stays although it has transitions",
                      {"a", "b"},
                      {{"a", "b", "t1"}, {"b", "a", "t2"}},
                      "b",
                      "b",
                      [](const Literals& l) { return staying(l, "b"); }},
        SuccessorCase{"a dead end stays",
                      {"a", "b", "c"},
                      {{"a", "c", "t1"}},
                      "c",
                      "b",
                      [](const Literals& l) { return staying(l, "b"); }},
        SuccessorCase{"a location whose only transition leads to itself stays",
                      {"a", "b", "c"},
                      {{"a", "b", "t1"}, {"b", "b", "loop"}, {"a", "c", "t2"}},
                      "c",
                      "b",
                      [](const Literals& l) { return staying(l, "b"); }},
        SuccessorCase{"a loop is a successor like any other",
                      {"a", "b", "c"},
                      {{"a", "b", "t1"}, {"b", "b", "loop"}, {"b", "c", "t2"}},
                      "c",
                      "b",
                      [](const Literals& l) {
                          return Clauses{{l.neg("b", 0), l.pos("b", 1), l.pos("c", 1)},
                                         {l.neg("b", 1), l.pos("b", 2), l.pos("c", 2)}};
                      }},
        SuccessorCase{
            "the initial location's own loop is no successor at the first step only",
            {"a", "b", "c"},
            {{"a", "a", "loop"}, {"a", "b", "t1"}},
            "c",
            "a",
            [](const Literals& l) {
                return Clauses{{l.neg("a", 0), l.pos("b", 1)},
                               {l.neg("a", 1), l.pos("a", 2), l.pos("b", 2)}};
            }}));

TEST(BoundedUnrolling, InitialLocationListedLastComesFirstInEachStep) {
    // List order b, c, a with a initial: IDs a=0, b=1, c=2.
    auto aut = graph({"b", "c", "a"}, {{"a", "b", "p"}, {"b", "c", "q"}}, "a");
    // The literal values in `head` depend on a having ID 0. Variable numbers follow IDs, while
    // clause order follows the list.
    ASSERT_EQ(locationID(*aut, "a"), 0);
    BoundedVerification check(aut.get(), 1, locationID(*aut, "c"));
    const Clauses all = encodeAndRecord(check);
    ASSERT_GE(all.size(), 6u);
    // Step 0 in list order: b, c, a; the pairs follow the list order as well.
    const Clauses head = {{5}, {7}, {2}, {5, 7}, {5, 3}, {7, 3}};
    // {5} and {7} negate b and c at step 0 (variables 2 and 3), {2} asserts a (variable 1), and
    // the pairs run b-c, b-a, c-a.
    EXPECT_EQ(Clauses(all.begin(), all.begin() + 6), head);
}

TEST(BoundedUnrolling, EncodeAndDecodeAreInverse) {
    for (int locations : {1, 3, 7}) {
        std::vector<std::string> names;
        for (int i = 0; i < locations; ++i)
            names.push_back("l" + std::to_string(i));
        auto aut = graph(names, {});
        const int bound = 4;
        BoundedVerification check(aut.get(), bound, 0);
        EXPECT_EQ(Access::encode(check, 0, 0), 1);
        // The largest code maps back to the last step and the last location. For example, with 7
        // locations and bound 4, code 35 gives step 4 and location 6.
        EXPECT_EQ(Access::decode(check, (bound + 1) * locations),
                  std::make_pair(bound, locations - 1));
        for (int k = 0; k <= bound; ++k)
            for (int s = 0; s < locations; ++s) {
                const int v = Access::encode(check, s, k);
                EXPECT_EQ(v, s + k * locations + 1);
                // decode yields the step first and the location second, the reverse order of
                // encode's arguments.
                EXPECT_EQ(Access::decode(check, v), std::make_pair(k, s));
            }
    }
}

// Path arrays from step arrays: runs merged, the first transition between two
// locations taken, the whole step array used.
// Repeated steps merge only where the unrolling forces the stay (the target, a location
// without transitions); a step through a loop is a path position of its own.
TEST(BoundedUnrolling, PathArraysMergeForcedStaysAndTakeTheFirstTransition) {
    // p2 runs parallel to p and loop2 parallel to loop, so the expected arrays show that only the
    // first of each is ever chosen. d has no transitions and c is the target.
    auto aut = graph({"a", "b", "c", "d"}, {{"a", "b", "p"},
                                            {"a", "b", "p2"},
                                            {"b", "c", "q"},
                                            {"b", "a", "r"},
                                            {"b", "b", "loop"},
                                            {"b", "b", "loop2"},
                                            {"a", "d", "s"}});
    const int a = 0, b = 1, c = 2, d = 3;
    auto id = [&](const char* label) { return aut->searchTransition(label)->ID; };
    const int p = id("p"), q = id("q"), r = id("r"), loop = id("loop"), s = id("s");
    // With bound 4, each step array holds 5 location IDs and a path array at most 9 entries.
    BoundedVerification check(aut.get(), 4, c);
    struct Case {
        std::vector<int> steps, path;
    };
    const std::vector<Case> cases = {
        {{a, b, c, c, c}, {a, p, b, q, c}},
        {{a, b, a, b, c}, {a, p, b, r, a, p, b, q, c}}, // 2*bound+1 entries
        {{a, b, b, c, c}, {a, p, b, loop, b, q, c}},
        {{a, b, b, b, c}, {a, p, b, loop, b, loop, b, q, c}},
        {{a, d, d, d, d}, {a, s, d}},
    };
    // For {a, b, b, c, c}, b has transitions and is not the target, so its repeat becomes a loop
    // position. The repeated c is merged because c is the target.
    for (const Case& k : cases)
        EXPECT_EQ(Access::pathArray(check, k.steps), k.path);
}

TEST(BoundedUnrolling, PathTextJoinsNamesWithCarets) {
    auto aut = graph({"l0", "l1", "l2"}, {{"l0", "l1", "up"}, {"l1", "l2", "down"}});
    BoundedVerification check(aut.get(), 2, 2);
    const int up = aut->searchTransition("up")->ID, down = aut->searchTransition("down")->ID;
    EXPECT_EQ(Access::pathText(check, {0, up, 1, down, 2}), "l0^up^l1^down^l2");
    // A one-location array gives just the location's name, without a caret.
    EXPECT_EQ(Access::pathText(check, {1}), "l1");
}

// Blocking clauses: one per start step at which the stretch fits.
TEST(BoundedUnrolling, BlockingClausesOfEveryShift) {
    auto aut = graph({"a", "b", "c"}, {{"a", "b", "p"}, {"b", "c", "q"}});
    const int p = aut->searchTransition("p")->ID, q = aut->searchTransition("q")->ID;
    // The stretch bounds `first` and `last` count location positions in this array, so 1..2 means
    // b and c, not array indices.
    const std::vector<int> path = {0, p, 1, q, 2};
    SettingsGuard settings;
    proof = false;
    // With debug off, addConstraint prints no "IIS Path" line, as the last test shows with debug
    // on.
    debug = false;
    struct Case {
        int bound, first, last;
        std::function<Clauses(const Literals&)> expected;
    };
    const std::vector<Case> cases = {
        {2, 1, 2, // the worked example: b c at steps 0-1 and 1-2
         [](const Literals& l) {
             return Clauses{{l.neg("b", 0), l.neg("c", 1)}, {l.neg("b", 1), l.neg("c", 2)}};
         }},
        {2, 0, 2, // bound+1 locations: only shift 0
         [](const Literals& l) {
             return Clauses{{l.neg("a", 0), l.neg("b", 1), l.neg("c", 2)}};
         }},
        {3, 1, 1, // one location: forbidden at every step
         [](const Literals& l) {
             return Clauses{{l.neg("b", 0)}, {l.neg("b", 1)}, {l.neg("b", 2)}, {l.neg("b", 3)}};
         }},
    };
    // A stretch of L locations fits at start steps 0 to bound+1-L. Each clause negates the
    // stretch's locations at consecutive steps: bound 2 with L = 2 gives shifts 0 and 1, and bound
    // 3 with L = 1 gives four single-literal clauses.
    for (const Case& k : cases) {
        // A new checker per case, because the bound changes the numbering's step count. The
        // recorder starts after encodeGraph(), so only the blocking clauses are compared.
        BoundedVerification check(aut.get(), k.bound, 2);
        Access::encodeGraph(check);
        ClauseRecorder recorder;
        Access::block(check, path, k.first, k.last);
        EXPECT_EQ(recorder.clauses, k.expected(Literals{*aut, 3}))
            << "bound " << k.bound << " stretch " << k.first << ".." << k.last;
    }
}

TEST(BoundedUnrolling, BlockedStretchLeavesNoModelAtThatDepth) {
    // a->b->c and a->d->c: blocking b c leaves a d c; blocking d c too leaves nothing.
    auto aut = graph({"a", "b", "c", "d"},
                     {{"a", "b", "p"}, {"b", "c", "q"}, {"a", "d", "r"}, {"d", "c", "s"}});
    SettingsGuard settings;
    proof = false;
    debug = false;
    BoundedVerification check(aut.get(), 2, 2);
    Access::encodeGraph(check);
    Minisat::Solver& solver = Access::solver(check);
    // encode(check, 2, 2) is location c (ID 2) at step 2. The solver is asked for models under
    // this assumption, without adding c at step 2 as a clause.
    const Minisat::Lit atTargetStep2 = Minisat::mkLit(Access::encode(check, 2, 2));
    const int p = aut->searchTransition("p")->ID, q = aut->searchTransition("q")->ID,
              r = aut->searchTransition("r")->ID, s = aut->searchTransition("s")->ID;

    ASSERT_TRUE(solver.solve(atTargetStep2));
    // This forbids b at step 0 with c at step 1, and b at step 1 with c at step 2. With c required
    // at step 2, the only route left goes through d at step 1.
    Access::block(check, {0, p, 1, q, 2}, 1, 2);
    ASSERT_TRUE(solver.solve(atTargetStep2));
    // The model is indexed by variable: encode(check, 3, 1) is d at step 1.
    EXPECT_TRUE(solver.model[Access::encode(check, 3, 1)] == Minisat::lbool(true));
    Access::block(check, {0, r, 3, s, 2}, 1, 2);
    // Both two-step routes to c are now blocked and bound 2 allows no longer run, so no model
    // remains.
    EXPECT_FALSE(solver.solve(atTargetStep2));
}

TEST(BoundedUnrolling, DebugLineNamesTheStretchWithItsTransitions) {
    auto aut = graph({"a", "b", "c"}, {{"a", "b", "p"}, {"b", "c", "q"}});
    const int p = aut->searchTransition("p")->ID, q = aut->searchTransition("q")->ID;
    SettingsGuard settings;
    proof = false;
    debug = true;
    BoundedVerification check(aut.get(), 2, 2);
    Access::encodeGraph(check);
    testing::internal::CaptureStdout();
    Access::block(check, {0, p, 1, q, 2}, 1, 2);
    Access::block(check, {0, p, 1, q, 2}, 0, 0);
    // One line per block call, not per clause: stretch 1..2 prints its path text with the
    // transition between its locations, and the one-location stretch prints only the name.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IIS Path:b^q^c\nIIS Path:a\n");
}

} // namespace
