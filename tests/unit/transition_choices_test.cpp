// The order in which the transitions of a location path are tried, which choices a failure
// rules out, and the window blocked once every choice is ruled out.

#include "TransitionChoices.h"
#include "bounded_test_support.h"

#include <random>

namespace {

using Narrowing = TransitionChoices::Narrowing;

// Locations l0 .. lP in a row, joined by counts[k - 1] transitions into l_k, labelled with
// the pair's letter (p, q, r, ...) and the option's number from 1; the path array
// l0 ? l1 ? ... ? lP.
struct Row {
    std::unique_ptr<Automaton> aut;
    std::vector<int> path;

    explicit Row(const std::vector<int>& counts) {
        ModelBuilder m("A");
        const int pairs = static_cast<int>(counts.size());
        for (int k = 0; k <= pairs; ++k)
            m.location("l" + std::to_string(k), k == 0);
        for (int k = 1; k <= pairs; ++k)
            for (int o = 1; o <= counts[k - 1]; ++o)
                m.transition("l" + std::to_string(k - 1), "l" + std::to_string(k),
                             std::string(1, static_cast<char>('p' + k - 1)) + std::to_string(o));
        aut = m.finish();
        for (int k = 0; k <= pairs; ++k) {
            if (k > 0)
                path.push_back(-1);
            path.push_back(k);
        }
    }
    int length() const { return static_cast<int>(path.size()); }

    std::string labels(const TransitionChoices& choices) {
        choices.apply(path.data());
        std::string text;
        for (std::size_t i = 1; i < path.size(); i += 2)
            text += aut->getNodeName(path[i]);
        return text;
    }
    // The option index per pair (from 1) of the current choice.
    std::vector<int> current(const TransitionChoices& choices) {
        choices.apply(path.data());
        std::vector<int> taken(path.size() / 2 + 1, 0);
        for (int k = 1; 2 * k < length(); ++k) {
            const std::vector<int>& ids = choices.options(k);
            taken[k] = static_cast<int>(std::find(ids.begin(), ids.end(), path[2 * k - 1]) -
                                        ids.begin());
        }
        return taken;
    }
};

struct Failure {
    std::string choice; // the choice that must be current
    int first, last;    // the stretch it fails on
    std::vector<Narrowing> narrowed;
};

struct ChoiceCase {
    const char* what;
    std::vector<int> counts;
    std::vector<Failure> failures; // in order; only the last ends the choices
    int blockFirst, blockLast;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class ChoiceOrder : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceOrder, TriesWhatNoFailureRulesOut) {
    const ChoiceCase& c = GetParam();
    Row model(c.counts);
    TransitionChoices choices(*model.aut, model.path.data(), model.length());
    for (std::size_t i = 0; i < c.failures.size(); ++i) {
        const Failure& f = c.failures[i];
        ASSERT_EQ(model.labels(choices), f.choice) << "failure " << i;
        EXPECT_EQ(choices.failedOn(f.first, f.last, f.narrowed), i + 1 < c.failures.size())
            << "failure " << i;
    }
    EXPECT_EQ(choices.blockFirst(), c.blockFirst);
    EXPECT_EQ(choices.blockLast(), c.blockLast);
    choices.applyFirst(model.path.data());
    for (std::size_t i = 1; i < model.path.size(); i += 2)
        EXPECT_EQ(model.aut->getNodeName(model.path[i]).back(), '1') << "pair " << (i + 1) / 2;
}

const std::vector<int> kTwoEach = {2, 2, 2};

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceOrder,
    testing::Values(
        ChoiceCase{"no narrowed pair: the failure's own stretch is blocked at once",
                   kTwoEach,
                   {{"p1q1r1", 1, 2, {}}},
                   1,
                   2},
        ChoiceCase{"a narrowing that allows every option says nothing",
                   kTwoEach,
                   {{"p1q1r1", 1, 3, {{2, {0, 1}}, {3, {1, 0}}}}},
                   1,
                   3},
        ChoiceCase{"a narrowing at one pair rules out every choice with that transition there",
                   kTwoEach,
                   {{"p1q1r1", 1, 2, {{2, {0}}}},  // every choice with q1
                    {"p1q2r1", 1, 2, {{2, {1}}}}}, // every choice with q2
                   1,
                   2},
        ChoiceCase{"every pair narrowed: all eight are tried, the first pair counts most",
                   kTwoEach,
                   {{"p1q1r1", 0, 3, {{1, {0}}, {2, {0}}, {3, {0}}}},
                    {"p1q1r2", 0, 3, {{1, {0}}, {2, {0}}, {3, {1}}}},
                    {"p1q2r1", 0, 3, {{1, {0}}, {2, {1}}, {3, {0}}}},
                    {"p1q2r2", 0, 3, {{1, {0}}, {2, {1}}, {3, {1}}}},
                    {"p2q1r1", 0, 3, {{1, {1}}, {2, {0}}, {3, {0}}}},
                    {"p2q1r2", 0, 3, {{1, {1}}, {2, {0}}, {3, {1}}}},
                    {"p2q2r1", 0, 3, {{1, {1}}, {2, {1}}, {3, {0}}}},
                    {"p2q2r2", 0, 3, {{1, {1}}, {2, {1}}, {3, {1}}}}},
                   0,
                   3},
        ChoiceCase{"failures that rule out later pairs only: earlier pairs keep counting up",
                   kTwoEach,
                   {{"p1q1r1", 2, 3, {{3, {0}}}},           // every choice with r1
                    {"p1q1r2", 1, 3, {{2, {0}}, {3, {1}}}}, // q1 r2
                    {"p1q2r2", 0, 3, {{1, {0}}, {2, {1}}, {3, {1}}}},
                    {"p2q2r2", 1, 2, {{2, {1}}}}}, // q2: every choice is out
                   1,
                   3},
        ChoiceCase{"a failure on a, b narrowed to p1, then failures on c, d: the block is c, d",
                   kTwoEach,
                   {{"p1q1r1", 0, 1, {{1, {0}}}},
                    {"p2q1r1", 2, 3, {{3, {0}}}},
                    {"p2q1r2", 2, 3, {{3, {1}}}}},
                   2,
                   3},
        ChoiceCase{"a set of two of three options rules out both",
                   {3, 2, 2},
                   {{"p1q1r1", 0, 1, {{1, {0, 2}}}}, // p1 and p3
                    {"p2q1r1", 0, 1, {{1, {1}}}}},
                   0,
                   1},
        ChoiceCase{"only the cover holds every choice",
                   kTwoEach,
                   {{"p1q1r1", 0, 1, {{1, {0}}}},  // p1 on a, b
                    {"p2q1r1", 1, 2, {{1, {1}}}}}, // p2, named on b, c: the stretch grows
                   0,
                   2}));

// Pairs with one transition are no choice: such a path is checked once, as written, and
// its failure's stretch is the block.
TEST(ChoiceOrder, APathWithoutChoicesHasOne) {
    ModelBuilder m("A");
    m.location("a", true);
    m.location("b");
    m.transition("a", "b", "p");
    m.transition("b", "b", "loop");
    auto aut = m.finish();
    const int p = aut->searchTransition("p")->ID, loop = aut->searchTransition("loop")->ID;
    std::vector<int> path = {0, -1, 1, -1, 1};
    TransitionChoices choices(*aut, path.data(), 5);
    EXPECT_FALSE(choices.hasOpenPairs());
    choices.apply(path.data());
    EXPECT_EQ(path, (std::vector<int>{0, p, 1, loop, 1}));
    EXPECT_FALSE(choices.failedOn(0, 2, {}));
    EXPECT_EQ(choices.blockFirst(), 0);
    EXPECT_EQ(choices.blockLast(), 2);
}

// Random rows of pairs and random failures, against enumeration of every choice.
struct Recorded {
    int first, last;
    std::vector<std::vector<char>> allowed; // per pair: allowed[option]; empty: any
};

bool rulesOut(const Recorded& f, const std::vector<int>& choice) {
    for (std::size_t k = 1; k < choice.size(); ++k)
        if (!f.allowed[k].empty() && !f.allowed[k][choice[k]])
            return false;
    return true;
}

// Every choice (option index per pair, index 0 unused) in the order they are tried.
std::vector<std::vector<int>> allChoices(const std::vector<int>& counts) {
    std::vector<std::vector<int>> all;
    std::vector<int> c(counts.size() + 1, 0);
    for (;;) {
        all.push_back(c);
        int k = static_cast<int>(counts.size());
        while (k >= 1 && ++c[k] == counts[k - 1])
            c[k--] = 0;
        if (k < 1)
            return all;
    }
}

bool windowCovered(const std::vector<Recorded>& failures,
                   const std::vector<std::vector<int>>& all, int a, int b) {
    for (const std::vector<int>& c : all) {
        bool out = false;
        for (const Recorded& f : failures)
            out = out || (f.first >= a && f.last <= b && rulesOut(f, c));
        if (!out)
            return false;
    }
    return true;
}

TEST(ChoiceOrder, AgreesWithEnumerationOnRandomFailures) {
    std::mt19937 random(18);
    int shorterThanCover = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<int> counts(1 + random() % 5);
        for (int& c : counts)
            c = 1 + random() % 3;
        const int pairs = static_cast<int>(counts.size());
        Row model(counts);
        TransitionChoices choices(*model.aut, model.path.data(), model.length());
        const std::vector<std::vector<int>> all = allChoices(counts);
        std::vector<Recorded> failures;
        std::size_t next = 0; // index in `all` of the first choice not yet passed
        for (;;) {
            const std::vector<int> current = model.current(choices);
            // Offered: not ruled out; skipped: ruled out.
            const auto at = std::find(all.begin() + next, all.end(), current);
            ASSERT_NE(at, all.end()) << "trial " << trial;
            for (auto c = all.begin() + next; c != at; ++c)
                EXPECT_TRUE(std::any_of(failures.begin(), failures.end(),
                                        [&](const Recorded& f) { return rulesOut(f, *c); }))
                    << "trial " << trial << " skipped a choice that no failure rules out";
            for (const Recorded& f : failures)
                EXPECT_FALSE(rulesOut(f, current)) << "trial " << trial;
            if (next == 0) {
                EXPECT_TRUE(std::all_of(current.begin(), current.end(),
                                        [](int o) { return o == 0; }));
            }
            next = static_cast<std::size_t>(at - all.begin()) + 1;

            Recorded f{static_cast<int>(random() % (pairs + 1)), 0, {}};
            f.last = f.first + static_cast<int>(random() % (pairs + 1 - f.first));
            f.allowed.resize(pairs + 1);
            std::vector<Narrowing> narrowed;
            bool any = false;
            for (int k = f.first + 1; k <= f.last; ++k) {
                if (random() % 4 == 0)
                    continue; // the pair allows every option
                Narrowing n{k, {current[k]}};
                for (int o = 0; o < counts[k - 1]; ++o)
                    if (o != current[k] && random() % 3 == 0)
                        n.options.push_back(o);
                if (static_cast<int>(n.options.size()) < counts[k - 1]) {
                    f.allowed[k].assign(counts[k - 1], 0);
                    for (int o : n.options)
                        f.allowed[k][o] = 1;
                    any = true;
                }
                narrowed.push_back(std::move(n));
            }
            const bool more = choices.failedOn(f.first, f.last, narrowed);
            if (!any) {
                ASSERT_FALSE(more) << "trial " << trial;
                EXPECT_EQ(choices.blockFirst(), f.first);
                EXPECT_EQ(choices.blockLast(), f.last);
                break;
            }
            failures.push_back(f);
            if (more)
                continue;
            // Every choice is ruled out; the block is covered, and the shortest covered
            // window or the cover.
            ASSERT_TRUE(windowCovered(failures, all, 0, pairs)) << "trial " << trial;
            const int a = choices.blockFirst(), b = choices.blockLast();
            EXPECT_TRUE(windowCovered(failures, all, a, b)) << "trial " << trial;
            int coverFirst = pairs, coverLast = 0, shortest = pairs + 1;
            for (const Recorded& x : failures) {
                coverFirst = std::min(coverFirst, x.first);
                coverLast = std::max(coverLast, x.last);
                for (const Recorded& y : failures)
                    if (x.first <= y.last && windowCovered(failures, all, x.first, y.last))
                        shortest = std::min(shortest, y.last - x.first);
            }
            EXPECT_TRUE(b - a == shortest || (a == coverFirst && b == coverLast))
                << "trial " << trial;
            shorterThanCover += b - a < coverLast - coverFirst;
            break;
        }
    }
    EXPECT_GT(shorterThanCover, 0); // the windows were put to the test
}

} // namespace
