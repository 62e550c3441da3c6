// What the failures of one stretch of locations keep, and how the failures learned on one
// path rule out choices of another that holds the same stretch.

#include "LearnedFailures.h"
#include "TransitionChoices.h"
#include "bounded_test_support.h"

namespace {

using Edge = FailureTrie::Narrowing;

// The allowed options of `count` as a narrowing of pair `pair`.
Edge edge(int pair, std::vector<int> options, int count = 2) {
    Edge e{pair, std::vector<bool>(count, false)};
    for (int o : options)
        e.allowed[o] = true;
    return e;
}

// Whether the failures of `trie` rule out a choice (an option per pair offset from 1).
bool rulesOut(const FailureTrie& trie, int node, const std::vector<int>& choice) {
    if (trie.terminal(node))
        return true;
    for (int c = trie.firstChild(node); c >= 0; c = trie.next(c))
        if (trie.allows(c, choice[trie.pair(c)]) && rulesOut(trie, c, choice))
            return true;
    return false;
}

struct TrieCase {
    const char* what;
    std::vector<std::vector<Edge>> failures;
    std::size_t nodes;                     // nodes in use afterwards, the root included
    std::vector<std::vector<int>> out, in; // choices (index 0 unused) ruled out, and not
};

void PrintTo(const TrieCase& c, std::ostream* os) {
    *os << c.what;
}

class FailureTrieTable : public testing::TestWithParam<TrieCase> {};

TEST_P(FailureTrieTable, KeepsWhatItsFailuresRuleOut) {
    const TrieCase& c = GetParam();
    FailureTrie trie;
    for (const std::vector<Edge>& f : c.failures)
        trie.add(f);
    EXPECT_EQ(trie.size(), c.nodes);
    for (const std::vector<int>& choice : c.out)
        EXPECT_TRUE(rulesOut(trie, FailureTrie::root, choice));
    for (const std::vector<int>& choice : c.in)
        EXPECT_FALSE(rulesOut(trie, FailureTrie::root, choice));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTrieTable,
    testing::Values(
        TrieCase{"failures share the edges they have in common",
                 {{edge(1, {0}), edge(2, {0})}, {edge(1, {0}), edge(3, {1})}},
                 4,
                 {{0, 0, 0, 0}, {0, 0, 1, 1}},
                 {{0, 1, 0, 0}, {0, 0, 1, 0}}},
        TrieCase{"both options of the last pair make the node above terminal",
                 {{edge(1, {0}), edge(2, {0})}, {edge(1, {0}), edge(2, {1})}},
                 2,
                 {{0, 0, 0}, {0, 0, 1}},
                 {{0, 1, 0}, {0, 1, 1}}},
        TrieCase{"every option of every pair failed: the root is terminal",
                 {{edge(1, {0}), edge(2, {0})},
                  {edge(1, {0}), edge(2, {1})},
                  {edge(1, {1}), edge(2, {0})},
                  {edge(1, {1}), edge(2, {1})}},
                 1,
                 {{0, 0, 0}, {0, 1, 1}},
                 {}},
        TrieCase{"two of three options at one pair are not all of them",
                 {{edge(1, {0}, 3)}, {edge(1, {2}, 3)}},
                 3,
                 {{0, 0}, {0, 2}},
                 {{0, 1}}},
        TrieCase{"a failure below a terminal node adds nothing",
                 {{edge(1, {0})}, {edge(1, {0}), edge(2, {1})}},
                 2,
                 {{0, 0, 0}, {0, 0, 1}},
                 {{0, 1, 1}}},
        TrieCase{"a failure that holds more drops those below it, and their nodes are reused",
                 {{edge(1, {0}), edge(2, {1})}, {edge(1, {0})}, {edge(2, {0}), edge(3, {1})}},
                 4,
                 {{0, 0, 1, 0}, {0, 1, 0, 1}},
                 {{0, 1, 1, 1}, {0, 1, 0, 0}}},
        TrieCase{"a pair of forty options",
                 {{edge(1, {39}, 40), edge(2, {0, 35}, 40)}},
                 3,
                 {{0, 39, 35}, {0, 39, 0}},
                 {{0, 39, 34}, {0, 38, 0}}}));

TEST(LearnedFailures, FindsEveryStretchWhereverAPathHoldsIt) {
    LearnedFailures learned;
    learned.stretch({2, 3}).add({edge(1, {0})});
    learned.stretch({2, 3, 2}).add({edge(2, {1})});
    learned.stretch({4, 2}); // no failure yet
    std::vector<std::pair<int, int>> found;
    learned.forEachIn({0, 2, 3, 2, 3, 4, 2},
                      [&](int at, int count, const FailureTrie&) { found.push_back({at, count}); });
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {3, 2}}));
    EXPECT_EQ(&learned.stretch({2, 3}), &learned.stretch({2, 3}));
}

// Locations a (initial), then b and c in turn, each pair of b and c joined by two
// transitions p and q: the path a b c b c ... of `pairs` open pairs after the first.
struct Zigzag {
    std::unique_ptr<Automaton> aut;
    explicit Zigzag() {
        ModelBuilder m("Z");
        m.location("a", true);
        m.location("b");
        m.location("c");
        m.transition("a", "b", "go");
        for (const char* from : {"b", "c"}) {
            const std::string to = std::string(from) == "b" ? "c" : "b";
            m.transition(from, to, std::string("p") + from);
            m.transition(from, to, std::string("q") + from);
        }
        aut = m.finish();
    }
    std::vector<int> path(int pairs) const {
        std::vector<int> p = {0, -1, 1};
        for (int k = 0; k < pairs; ++k) {
            p.push_back(-1);
            p.push_back(k % 2 == 0 ? 2 : 1);
        }
        return p;
    }
    std::string labels(const TransitionChoices& choices, std::vector<int> p) const {
        choices.apply(p.data());
        std::string text;
        for (std::size_t i = 3; i < p.size(); i += 2)
            text += aut->getNodeName(p[i]).substr(0, 1);
        return text;
    }
};

TEST(LearnedFailures, APathStartsFromWhatEarlierPathsLearned) {
    Zigzag z;
    LearnedFailures learned;
    {
        // p fails from b to c, at pair 2 of the first path.
        std::vector<int> path = z.path(1);
        TransitionChoices first(*z.aut, path.data(), static_cast<int>(path.size()), &learned);
        EXPECT_EQ(z.labels(first, path), "p");
        EXPECT_TRUE(first.failedOn(1, 2, {{2, {0}}}));
        EXPECT_EQ(z.labels(first, path), "q");
    }
    // A longer path holds b, c at pairs 2 and 4: q from the start at both, p free at 3.
    std::vector<int> path = z.path(3);
    TransitionChoices second(*z.aut, path.data(), static_cast<int>(path.size()), &learned);
    ASSERT_TRUE(second.hasChoice());
    EXPECT_EQ(z.labels(second, path), "qpq");
    // p fails from c to b too: learned at pair 3, it holds nowhere else in this path.
    EXPECT_TRUE(second.failedOn(2, 3, {{3, {0}}}));
    EXPECT_EQ(z.labels(second, path), "qqq");
    // The last choice fails on the whole path, and every choice is ruled out. No shorter
    // window is covered: each leaves q free at its pairs.
    EXPECT_FALSE(second.failedOn(1, 4, {{2, {1}}, {3, {1}}, {4, {1}}}));
    EXPECT_EQ(second.blockFirst(), 1);
    EXPECT_EQ(second.blockLast(), 4);

    // Both ways from b to c have failed somewhere: a third path through b, c is ruled out
    // before any check, on the shortest stretch that the learned failures cover.
    learned.stretch({1, 2}).add({edge(1, {1})});
    std::vector<int> third = z.path(2);
    TransitionChoices covered(*z.aut, third.data(), static_cast<int>(third.size()), &learned);
    EXPECT_FALSE(covered.hasChoice());
    EXPECT_EQ(covered.blockFirst(), 1);
    EXPECT_EQ(covered.blockLast(), 2);
}

} // namespace
