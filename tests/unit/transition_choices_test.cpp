// The order in which the transitions of a location path are tried, which choices a failure
// rules out, and the stretch that covers all failures.

#include "TransitionChoices.h"
#include "bounded_test_support.h"

namespace {

// a -p1/p2-> b -q1/q2-> c -r1/r2-> d, and the path array a ? b ? c ? d.
struct ThreePairs {
    std::unique_ptr<Automaton> aut;
    std::vector<int> path;

    ThreePairs() {
        ModelBuilder m("A");
        for (const char* n : {"a", "b", "c", "d"})
            m.location(n, std::string(n) == "a");
        for (const char* t : {"p1", "p2"})
            m.transition("a", "b", t);
        for (const char* t : {"q1", "q2"})
            m.transition("b", "c", t);
        for (const char* t : {"r1", "r2"})
            m.transition("c", "d", t);
        aut = m.finish();
        path = {0, -1, 1, -1, 2, -1, 3};
    }

    std::string labels(const TransitionChoices& choices) {
        choices.apply(path.data());
        return aut->getNodeName(path[1]) + aut->getNodeName(path[3]) + aut->getNodeName(path[5]);
    }
};

struct Failure {
    std::string choice; // the choice that must be current
    int first, last;    // the stretch it fails on
};

struct ChoiceCase {
    const char* what;
    std::vector<Failure> failures; // in order; only the last ends the choices
    int coverFirst, coverLast;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class ChoiceOrder : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceOrder, TriesWhatNoFailureRulesOut) {
    const ChoiceCase& c = GetParam();
    ThreePairs model;
    TransitionChoices choices(*model.aut, model.path.data(), 7);
    for (std::size_t i = 0; i < c.failures.size(); ++i) {
        const Failure& f = c.failures[i];
        ASSERT_EQ(model.labels(choices), f.choice) << "failure " << i;
        EXPECT_EQ(choices.failedOn(f.first, f.last), i + 1 < c.failures.size()) << "failure " << i;
    }
    EXPECT_EQ(choices.coverFirst(), c.coverFirst);
    EXPECT_EQ(choices.coverLast(), c.coverLast);
    choices.applyFirst(model.path.data());
    EXPECT_EQ(model.path, (std::vector<int>{0, 4, 1, 6, 2, 8, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceOrder,
    testing::Values(
        ChoiceCase{"every choice fails on the whole path: all eight, the first pair counts most",
                   {{"p1q1r1", 0, 3},
                    {"p1q1r2", 0, 3},
                    {"p1q2r1", 0, 3},
                    {"p1q2r2", 0, 3},
                    {"p2q1r1", 0, 3},
                    {"p2q1r2", 0, 3},
                    {"p2q2r1", 0, 3},
                    {"p2q2r2", 0, 3}},
                   0,
                   3},
        ChoiceCase{"a failure on a stretch rules out every choice that agrees inside it",
                   {{"p1q1r1", 0, 1}, // every choice with p1
                    {"p2q1r1", 1, 2}, // every choice with q1
                    {"p2q2r1", 2, 3},
                    {"p2q2r2", 3, 3}}, // no transition inside: nothing is left
                   0,
                   3},
        ChoiceCase{"a failure ruled out later pairs only: earlier pairs keep counting up",
                   {{"p1q1r1", 2, 3}, // every choice with r1
                    {"p1q1r2", 1, 3}, // q1 r2
                    {"p1q2r2", 0, 3}, // p2 q1 r1, p2 q1 r2, p2 q2 r1 are out already
                    {"p2q2r2", 1, 1}},
                   0,
                   3},
        ChoiceCase{"a stretch without a transition inside ends the choices at once",
                   {{"p1q1r1", 2, 2}},
                   2,
                   2},
        ChoiceCase{"the cover spans the failures, not the path",
                   {{"p1q1r1", 1, 2}, {"p1q2r1", 1, 2}},
                   1,
                   2}));

// Pairs with one transition are no choice: such a path is checked once, as written.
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
    choices.apply(path.data());
    EXPECT_EQ(path, (std::vector<int>{0, p, 1, loop, 1}));
    EXPECT_FALSE(choices.failedOn(0, 2));
    EXPECT_EQ(choices.coverFirst(), 0);
    EXPECT_EQ(choices.coverLast(), 2);
}

} // namespace
