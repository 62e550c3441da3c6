// Cross-check of the bounded check against plain enumeration.
//
// A wrong infeasible subset or a wrong blocking clause silently turns "reachable" into
// "not reachable". So for a few hundred small random automata and bounds, the verdict of
// analyze() is compared with an answer found without SAT and without subsets: every run
// from the initial location to the target within the bound, as a sequence of transitions
// (loops and each of several transitions between two locations included), is checked on
// its own by the path check, and the target is reachable exactly when one of them is
// feasible. Every witness that analyze() prints must itself be such a feasible run.

#include "bounded_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <sstream>

namespace {

// How the parallel copies of a transition differ from it.
enum class Copies {
    Own,   // guards and resets of their own
    Alike, // its resets, its guard, another or none; and another reset of u, a variable
           // with flow 0 that no invariant or guard mentions: rows that many failures
           // do not use
    Dead,   // its resets under a guard that can never hold where the copy starts (x0 >= 31
            // against x0 <= 30 in every location, or a guard that contradicts itself);
            // tried before the original, at many places of many paths
    Scaled, // its resets, its guards with every coefficient and bound times 2 or 3
};

// Small random automata: 1 to 3 variables, 2 to 8 locations, invariants, interval flows,
// guards and resets, self-loops and parallel transitions included. Every transition that
// leaves the initial location resets every variable: a path's first stay is not
// modelled, so a path whose first step keeps a value cannot be checked.
class RandomAutomaton {
public:
    explicit RandomAutomaton(unsigned seed, Copies copies = Copies::Own)
        : random(seed), copies(copies) {}

    std::unique_ptr<Automaton> make() {
        ModelBuilder m("R");
        const int variables = pick(1, 3);
        for (int v = 0; v < variables; ++v)
            vars.push_back(m.variable("x" + std::to_string(v)));
        Variable* u = copies == Copies::Alike ? m.variable("u") : nullptr;

        const int locations = pick(2, 8);
        const int initial = pick(0, locations - 1); // not always first in the list
        for (int l = 0; l < locations; ++l) {
            State& s = m.location("L" + std::to_string(l), l == initial);
            if (copies == Copies::Dead)
                addInvariant(s, vars[0], atMost(30));
            for (int i = chance(20) ? 2 : pick(0, 1); i > 0; --i)
                s.addInvariant(constraint());
            for (Variable* x : vars)
                for (int f = chance(15) ? 2 : chance(80) ? 1 : 0; f > 0; --f) {
                    const int low = pick(-2, 2);
                    addFlow(s, x, low, low + pick(0, 2));
                }
            if (u != nullptr)
                addFlow(s, u, 0, 0);
        }

        // A chain through all locations from the initial one, so that most targets can
        // be reached, then random transitions for branches, cycles and shortcuts.
        std::vector<int> chain(locations);
        std::iota(chain.begin(), chain.end(), 0);
        std::swap(chain[0], chain[initial]);
        std::shuffle(chain.begin() + 1, chain.end(), random);
        std::vector<std::pair<int, int>> edges;
        for (int i = 0; i + 1 < locations; ++i)
            edges.push_back({chain[i], chain[i + 1]});
        for (int extra = pick(locations, 2 * locations); extra > 0; --extra) {
            const int from = pick(0, locations - 1);
            edges.push_back({from, chance(25) ? from : pick(0, locations - 1)});
        }
        // Parallel transitions.
        const std::size_t originals = edges.size();
        std::vector<std::size_t> origin(originals);
        std::iota(origin.begin(), origin.end(), std::size_t{0});
        for (std::size_t i = 0; i < originals; ++i)
            for (int n = chance(50) ? pick(1, 2) : 0; n > 0; --n) {
                edges.push_back(edges[i]);
                origin.push_back(i);
            }
        std::vector<std::size_t> order(edges.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::shuffle(order.begin(), order.end(), random);

        std::vector<Labels> labels(edges.size());
        if (copies == Copies::Own) {
            for (std::size_t i : order)
                labels[i] = draw(edges[i].first == initial);
        } else if (copies != Copies::Alike) {
            for (std::size_t i = 0; i < edges.size(); ++i) {
                if (i < originals) {
                    labels[i] = draw(edges[i].first == initial);
                    continue;
                }
                labels[i] = labels[origin[i]];
                if (copies == Copies::Scaled) {
                    const double factor = pick(2, 3);
                    for (Constraint& g : labels[i].guards)
                        g = times(g, factor);
                    continue;
                }
                labels[i].guards.clear();
                if (chance(50)) {
                    labels[i].guards.push_back(linear({{1, vars[0]}}, atLeast(31)));
                } else {
                    labels[i].guards.push_back(linear({{1, vars[0]}}, atLeast(20)));
                    labels[i].guards.push_back(linear({{1, vars[0]}}, atMost(19)));
                }
            }
            // The dead copies come first among the transitions of their location.
            if (copies == Copies::Dead)
                std::stable_partition(order.begin(), order.end(),
                                      [&](std::size_t i) { return i >= originals; });
        } else {
            for (std::size_t i = 0; i < edges.size(); ++i) {
                if (i < originals) {
                    labels[i] = draw(edges[i].first == initial);
                } else {
                    labels[i] = labels[origin[i]];
                    const int guard = pick(0, 2);
                    labels[i].guards.clear();
                    if (guard == 1 || (guard == 0 && !labels[origin[i]].guards.empty()))
                        labels[i].guards.push_back(guard == 1 ? constraint()
                                                              : labels[origin[i]].guards[0]);
                }
                if (edges[i].first == initial || chance(50))
                    labels[i].resets.push_back({u, pick(-3, 3)});
            }
        }

        int label = 0;
        for (std::size_t i : order) {
            Transition& tr = m.transition("L" + std::to_string(edges[i].first),
                                          "L" + std::to_string(edges[i].second),
                                          "t" + std::to_string(label++));
            for (Constraint& g : labels[i].guards)
                tr.addGuard(g);
            for (const auto& reset : labels[i].resets)
                addReset(tr, reset.first, reset.second);
        }
        return m.finish();
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

private:
    struct Labels {
        std::vector<Constraint> guards;
        std::vector<std::pair<Variable*, int>> resets;
    };

    // A guard half the time; a reset of each variable, always on leaving the initial
    // location.
    Labels draw(bool leavesInitial) {
        Labels l;
        if (chance(50))
            l.guards.push_back(constraint());
        for (Variable* x : vars)
            if (leavesInitial || chance(40))
                l.resets.push_back({x, pick(-3, 3)});
        return l;
    }

    // `c` with every coefficient and bound multiplied by `factor` (positive): the same
    // half-planes, written otherwise.
    static Constraint times(const Constraint& c, double factor) {
        Constraint scaled;
        for (const ParaVariable& term : c.pvlist) {
            ParaVariable pv(term.var, term.parameter * factor);
            scaled.add_pv(&pv);
        }
        if (c.haslower)
            scaled.set_lower(c.lower * factor);
        if (c.hasupper)
            scaled.set_upper(c.upper * factor);
        return scaled;
    }

    // One or two terms with small coefficients; one or both bounds, never contradictory.
    Constraint constraint() {
        Constraint c;
        const int terms = vars.size() > 1 && chance(40) ? 2 : 1;
        std::vector<Variable*> order = vars;
        std::shuffle(order.begin(), order.end(), random);
        for (int i = 0; i < terms; ++i) {
            int coefficient = pick(-2, 2);
            if (coefficient == 0)
                coefficient = 1;
            ParaVariable pv(order[i], coefficient);
            c.add_pv(&pv);
        }
        const int low = pick(-4, 6);
        const int kind = pick(0, 2);
        if (kind != 1)
            c.set_lower(low);
        if (kind != 0)
            c.set_upper(low + pick(0, 6));
        return c;
    }

    std::mt19937 random;
    Copies copies;
    std::vector<Variable*> vars; // u is not among them
};

// The path arrays of every run from the initial location to the target with at most
// `bound` transitions, the target only at the end: every outgoing transition at every
// step, loops included.
void enumeratePaths(Automaton& aut, int target, int bound, std::vector<int>& path,
                    std::vector<std::vector<int>>& out) {
    const int here = path.back();
    if (here == target) {
        out.push_back(path);
        return;
    }
    if (static_cast<int>(path.size()) / 2 == bound)
        return;
    for (Transition* t : aut.searchState(here)->nextTrans) {
        path.push_back(t->ID);
        path.push_back(t->toState->ID);
        enumeratePaths(aut, target, bound, path, out);
        path.resize(path.size() - 2);
    }
}

// 0 feasible, 1 infeasible, 2 error, as the path check answers; a fresh checker each
// time, so nothing is shared with the engine.
int checkPath(Automaton& aut, std::vector<int> path) {
    Verification checker;
    return checker.CheckTheProblem(&aut, path.data(), static_cast<int>(path.size()));
}

// Whether a run takes a loop, or a transition other than the first between two
// locations: a run that only a check of every transition finds.
bool takesLoopOrLaterTransition(Automaton& aut, const std::vector<int>& path) {
    for (std::size_t i = 1; i < path.size(); i += 2)
        if (path[i - 1] == path[i + 1] ||
            aut.searchTransitionByState(path[i - 1], path[i + 1])->ID != path[i])
            return true;
    return false;
}

// The path array of a printed witness, or an empty array when its text does not name a
// path of the automaton from the initial location to the target within the bound.
std::vector<int> witnessPath(Automaton& aut, const std::string& text, int target, int bound) {
    std::vector<int> ids;
    std::stringstream in(text);
    std::string name;
    for (int i = 0; std::getline(in, name, '^'); ++i) {
        if (i % 2 == 0) {
            State* s = aut.searchState(name);
            if (s == nullptr)
                return {};
            ids.push_back(s->ID);
            continue;
        }
        Transition* t = aut.searchTransition(name);
        if (t == nullptr)
            return {};
        ids.push_back(t->ID);
    }
    if (ids.empty() || ids.size() % 2 == 0 || ids.front() != 0 || ids.back() != target ||
        static_cast<int>(ids.size()) / 2 > bound)
        return {};
    for (std::size_t i = 1; i < ids.size(); i += 2) {
        Transition* t = aut.searchTransition(ids[i]);
        if (t->fromState->ID != ids[i - 1] || t->toState->ID != ids[i + 1] ||
            ids[i - 1] == target)
            return {};
    }
    return ids;
}

// In a sanitizer build every run of the proof step's checker (our stand-in, built with the
// sanitizers too) would end with a leak check of its own, which costs more than all of its
// work; the stand-in is only the judge here, and its own tests check it for leaks. The
// leak check of the test program itself is untouched: its flags were read at its start.
class ChildrenWithoutLeakCheck {
public:
    ChildrenWithoutLeakCheck() {
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options != nullptr)
            saved_ = options;
        had_ = options != nullptr;
        const std::string changed = had_ ? saved_ + ":detect_leaks=0" : "detect_leaks=0";
        setenv("ASAN_OPTIONS", changed.c_str(), 1);
    }
    ~ChildrenWithoutLeakCheck() {
        if (had_)
            setenv("ASAN_OPTIONS", saved_.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
    ChildrenWithoutLeakCheck(const ChildrenWithoutLeakCheck&) = delete;
    ChildrenWithoutLeakCheck& operator=(const ChildrenWithoutLeakCheck&) = delete;

private:
    std::string saved_;
    bool had_ = false;
};

// Groups of seeds (first seed, number of seeds), so that each test stays short also in a
// sanitizer build.
class BoundedCrossCheck : public testing::TestWithParam<std::tuple<unsigned, int, Copies>> {};

TEST_P(BoundedCrossCheck, VerdictsMatchEnumerationAndWitnessesAreFeasible) {
    SettingsGuard settings;
    ChildrenWithoutLeakCheck quietJudge;
    debug = false;
    const int largestBound = 5;
    const unsigned firstSeed = std::get<0>(GetParam());
    const int seeds = std::get<1>(GetParam());
    const Copies copies = std::get<2>(GetParam());
    int cases = 0, reachable = 0, unreachable = 0, withBlocking = 0, onlyByChoice = 0, proved = 0;

    for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        RandomAutomaton generator(seed, copies);
        auto aut = generator.make();
        const int locations = static_cast<int>(aut->stateList.size());
        const int target = generator.chance(5) ? 0 : generator.pick(1, locations - 1);
        const std::string name = aut->getNodeName(target);

        // The fewest transitions of a feasible run, and of one that takes neither a loop
        // nor a later transition; largestBound + 1 when there is none.
        std::vector<std::vector<int>> paths;
        std::vector<int> start = {0};
        enumeratePaths(*aut, target, largestBound, start, paths);
        int shortest = largestBound + 1, shortestPlain = largestBound + 1;
        for (const std::vector<int>& p : paths) {
            const int answer = checkPath(*aut, p);
            ASSERT_NE(answer, 2) << "the generator made an unusable path, seed " << seed;
            const int steps = static_cast<int>(p.size()) / 2;
            if (answer != 0)
                continue;
            shortest = std::min(shortest, steps);
            if (!takesLoopOrLaterTransition(*aut, p))
                shortestPlain = std::min(shortestPlain, steps);
        }

        for (int bound = 1; bound <= largestBound; ++bound) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " bound " + std::to_string(bound) +
                         " target " + name);
            const bool expected = shortest <= bound;

            std::string out;
            {
                AnalyzeWorkingDirectory dir;
                std::filesystem::create_directory(dir.path() + "/proof");
                std::filesystem::create_symlink(VELKOR_NUSMV_STANDIN, dir.path() + "/NuSMV");
                out = runAnalyze(*aut, bound, target).out;
            }
            std::istringstream lines(out);
            std::string verdict, second;
            std::getline(lines, verdict);
            std::getline(lines, second);

            ++cases;
            if (expected) {
                ++reachable;
                if (shortestPlain > bound)
                    ++onlyByChoice;
                ASSERT_EQ(verdict, name + " is reachable") << out;
                ASSERT_EQ(second.rfind("path:", 0), 0u) << out;
                const std::vector<int> witness = witnessPath(*aut, second.substr(5), target, bound);
                ASSERT_FALSE(witness.empty()) << "not a path: " << second;
                EXPECT_EQ(checkPath(*aut, witness), 0) << "infeasible witness " << second;
            } else {
                ++unreachable;
                ASSERT_EQ(verdict, name + " is not reachable under the given bound") << out;
            }
            // The proof step speaks of every depth: a target that some run reaches must
            // never be called unreachable in general.
            if (out.find("The target location is not reachable in general!") != std::string::npos) {
                ++proved;
                ASSERT_GT(shortest, largestBound) << out;
            }
            const int calls = std::stoi(out.substr(out.rfind("Total calls: ") + 13));
            if (calls > (expected ? 1 : 0))
                ++withBlocking; // some check was infeasible and blocked
        }
    }
    // The generator must keep producing both verdicts, searches that block, targets that
    // only a loop or a later transition reaches, and proofs.
    // (At least so many per 30 seeds.)
    EXPECT_EQ(cases, 5 * seeds);
    EXPECT_GE(reachable, 40 * seeds / 30);
    EXPECT_GE(unreachable, 40 * seeds / 30);
    EXPECT_GE(withBlocking, 30 * seeds / 30);
    // Copies alike to their original rarely let a run through that it does not.
    if (copies == Copies::Own) {
        EXPECT_GE(onlyByChoice, 5 * seeds / 30);
    }
    EXPECT_GE(proved, 10 * seeds / 30);
    std::cout << cases << " cases: " << reachable << " reachable (" << onlyByChoice
              << " only through a loop or a later transition), " << unreachable
              << " not reachable, " << withBlocking << " with an infeasible check, " << proved
              << " proved unreachable in general\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoundedCrossCheck,
                         testing::Values(std::make_tuple(1u, 30, Copies::Own),
                                         std::make_tuple(31u, 30, Copies::Own),
                                         std::make_tuple(61u, 30, Copies::Own),
                                         std::make_tuple(91u, 30, Copies::Own),
                                         std::make_tuple(121u, 15, Copies::Alike),
                                         std::make_tuple(136u, 15, Copies::Alike),
                                         std::make_tuple(151u, 15, Copies::Alike),
                                         std::make_tuple(166u, 15, Copies::Alike),
                                         std::make_tuple(181u, 15, Copies::Alike),
                                         std::make_tuple(196u, 15, Copies::Alike),
                                         std::make_tuple(211u, 15, Copies::Dead),
                                         std::make_tuple(271u, 15, Copies::Dead),
                                         std::make_tuple(241u, 15, Copies::Scaled),
                                         std::make_tuple(256u, 15, Copies::Scaled)));

} // namespace
