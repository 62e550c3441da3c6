/*
 * Checks how Automaton::initial() numbers and links a hand-built automaton, and how its lookups
 * and print() behave afterwards. The tests fill stateList and transitionList directly through
 * make(), call initial(), then probe IDs, from and to pointers, each location's outgoing list, and
 * the name, ID and location-pair lookups. The expected numbering gives the initial location 0, the
 * other locations the next IDs in list order, and the transitions the IDs after them. The failing
 * cases check where numbering stops and which IDs stay unset.
 */
#include "Automaton.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Builds an automaton with the given locations (the one named `initial` marked so)
// and transitions {from, to, label}, in list order.
struct Edge {
    // Names rather than pointers: initial() is expected to turn them into fromState and toState.
    const char* from;
    const char* to;
    const char* label;
};

// The result is unlinked: IDs, maps and pointers only appear once a test calls initial(). A null
// `initial` marks no location.
Automaton make(std::initializer_list<const char*> locations, const char* initial,
               std::initializer_list<Edge> edges) {
    Automaton a("A");
    for (const char* name : locations) {
        a.stateList.emplace_back(name);
        // Compared as text, so with duplicate names every location of that name would be marked.
        a.stateList.back().isInitial = initial != nullptr && std::string(name) == initial;
    }
    for (const Edge& e : edges) {
        a.transitionList.emplace_back(e.to, e.label);
        // The constructor takes only the target and the label, so the source is set afterwards.
        a.transitionList.back().from = e.from;
    }
    return a;
}

// Sum of all five lookup maps' sizes, so a test can see whether failed lookups added keys.
std::size_t mapEntries(const Automaton& a) {
    return a.stateMap.size() + a.transitionMap.size() + a.stateStrMap.size() +
           a.transitionStrMap.size() + a.nameMap.size();
}

// Trace: l2 takes 0, then l1 and l3 take 1 and 2 in list order, and t1 and t2 continue at 3 and 4;
// getNodeName covers both kinds of ID.
TEST(AutomatonInitial, InitialLocationInTheMiddleGetsZero) {
    Automaton a = make({"l1", "l2", "l3"}, "l2", {{"l1", "l2", "t1"}, {"l2", "l3", "t2"}});
    ASSERT_TRUE(a.initial());
    EXPECT_EQ(a.searchState("l2")->ID, 0);
    EXPECT_EQ(a.searchState("l1")->ID, 1);
    EXPECT_EQ(a.searchState("l3")->ID, 2);
    EXPECT_EQ(a.searchTransition("t1")->ID, 3);
    EXPECT_EQ(a.searchTransition("t2")->ID, 4);
    EXPECT_EQ(a.initialState, a.searchState("l2"));
    EXPECT_EQ(a.searchTransition("t1")->fromState, a.searchState("l1"));
    EXPECT_EQ(a.searchTransition("t1")->toState, a.searchState("l2"));
    EXPECT_EQ(a.getNodeName(0), "l2");
    EXPECT_EQ(a.getNodeName(4), "t2");
}

// The only location takes 0, leaving 1 for the transition, and the self-loop appears once in its
// outgoing list.
TEST(AutomatonInitial, SingleLocationWithSelfLoop) {
    Automaton a = make({"only"}, "only", {{"only", "only", "loop"}});
    ASSERT_TRUE(a.initial());
    Transition* loop = a.searchTransitionByState(0, 0);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->ID, 1);
    EXPECT_EQ(a.getNodeName(1), "loop");
    EXPECT_EQ(a.getNodeName(0), "only");
    EXPECT_EQ(a.searchState(0)->nextTrans.size(), 1u);
}

// With parallel transitions, the location-pair lookup answers the first in list order.
TEST(AutomatonInitial, ParallelTransitionsKeepListOrder) {
    Automaton a = make({"l1", "l2"}, "l1", {{"l1", "l2", "t1"}, {"l1", "l2", "t2"}});
    ASSERT_TRUE(a.initial());
    EXPECT_EQ(a.searchTransitionByState(0, 1)->label, "t1");
    const std::list<Transition*>& out = a.searchState(0)->nextTrans;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.front()->label, "t1");
    EXPECT_EQ(out.back()->label, "t2");
}

// l1 and l2 take 0 and 1 and t1 takes 2; bad is numbered 3 before its target fails, so t3 keeps
// -1, is not in the label map, and ID 4 names nothing.
TEST(AutomatonInitial, UnknownTargetStopsNumberingAtThatTransition) {
    Automaton a = make({"l1", "l2"}, "l1",
                       {{"l1", "l2", "t1"}, {"l2", "nowhere", "bad"}, {"l2", "l1", "t3"}});
    EXPECT_FALSE(a.initial());
    EXPECT_EQ(a.searchTransition("t1")->ID, 2);
    EXPECT_EQ(a.searchTransition("bad")->ID, 3); // numbered and entered before the test
    EXPECT_EQ(a.searchTransition("t3"), nullptr);
    EXPECT_EQ(a.transitionList.back().ID, -1);
    EXPECT_EQ(a.getNodeName(4), "");
}

// Without an initial location, ID 0 stays unused and locations start at 1.
TEST(AutomatonInitial, NoInitialLocationNumbersFromOneAndFails) {
    Automaton a = make({"l1", "l2"}, nullptr, {{"l1", "l2", "t1"}});
    EXPECT_FALSE(a.initial());
    EXPECT_EQ(a.initialState, nullptr);
    EXPECT_EQ(a.searchState("l1")->ID, 1);
    EXPECT_EQ(a.searchState("l2")->ID, 2);
    EXPECT_EQ(a.searchTransition("t1")->ID, 3);
}

// With no locations, the first transition still gets 1, since 0 is held for an initial location.
TEST(AutomatonInitial, NoLocationsAtAll) {
    Automaton empty("A");
    EXPECT_FALSE(empty.initial());

    Automaton withTransition = make({}, nullptr, {{"a", "b", "t"}});
    EXPECT_FALSE(withTransition.initial());
    EXPECT_EQ(withTransition.transitionList.front().ID, 1);
}

// The name lookup gives the first l1 (ID 1), while the edges from and to l1 are linked to the
// second (ID 2); both names remain reachable by ID.
TEST(AutomatonInitial, DuplicateLocationNames) {
    Automaton a = make({"l1", "l1", "l2"}, "l2", {{"l1", "l2", "out"}, {"l2", "l1", "in"}});
    ASSERT_TRUE(a.initial());
    State& first = a.stateList.front();
    State& second = *std::next(a.stateList.begin());
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(second.ID, 2);
    EXPECT_EQ(a.searchState("l1"), &first);
    Transition* out = a.searchTransition("out");
    EXPECT_EQ(first.nextTrans.size(), 1u);
    EXPECT_EQ(second.nextTrans.size(), 1u);
    EXPECT_EQ(out->fromState, &second);
    EXPECT_EQ(a.searchTransition("in")->toState, &second);
    EXPECT_EQ(a.getNodeName(1), "l1");
    EXPECT_EQ(a.getNodeName(2), "l1");
}

// The label map keeps the first go (ID 2); the second is still numbered 3 and can be named by ID.
TEST(AutomatonInitial, DuplicateLabelsKeepTheFirst) {
    Automaton a = make({"a", "b"}, "a", {{"a", "b", "go"}, {"b", "a", "go"}});
    ASSERT_TRUE(a.initial());
    EXPECT_EQ(a.searchTransition("go")->ID, 2);
    EXPECT_EQ(a.getNodeName(2), "go");
    EXPECT_EQ(a.getNodeName(3), "go");
}

// IDs of the wrong kind, negative or out-of-range IDs and differently cased names all answer null
// or an empty name, and the map sizes show nothing was added.
TEST(AutomatonLookups, AbsentKeysAnswerNullAndAddNothing) {
    Automaton a = make({"a", "b"}, "a", {{"a", "b", "t"}});
    ASSERT_TRUE(a.initial());
    const std::size_t before = mapEntries(a);
    EXPECT_EQ(a.searchState(2), nullptr);      // a transition's ID
    EXPECT_EQ(a.searchTransition(0), nullptr); // a location's ID
    EXPECT_EQ(a.searchTransitionByState(2, 1), nullptr);
    EXPECT_EQ(a.searchTransitionByState(1, 0), nullptr);
    EXPECT_EQ(a.searchState(-1), nullptr);
    EXPECT_EQ(a.searchState("A"), nullptr);
    EXPECT_EQ(a.searchState("B"), nullptr); // exact comparison, no case folding
    EXPECT_EQ(a.searchTransition("T"), nullptr);
    EXPECT_EQ(a.getNodeName(99), "");
    EXPECT_EQ(a.getNodeName(-5), "");
    EXPECT_EQ(mapEntries(a), before);
}

// With no variables and no transitions, print() writes the header, the automaton's name and one
// block per location ending in a blank line.
TEST(AutomatonPrint, ListingWithoutVariablesAndTransitions) {
    Automaton a = make({"a"}, "a", {});
    ASSERT_TRUE(a.initial());
    testing::internal::CaptureStdout();
    a.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*****************Automaton Information*********************\n"
              "Automaton:A\n"
              "Location Name:a ID:0\nInvariant:\nFlow Condition:\n\n");
}

// The variable lines follow the name, and the transition block shows the source and target names
// and ends with one more newline than a location block.
TEST(AutomatonPrint, ListingWithEverything) {
    Automaton a = make({"a", "b"}, "a", {{"a", "b", "go"}});
    a.variableList.emplace_back("x", 0);
    ASSERT_TRUE(a.initial());
    testing::internal::CaptureStdout();
    a.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*****************Automaton Information*********************\n"
              "Automaton:A\nvariable:x\n"
              "Location Name:a ID:0\nInvariant:\nFlow Condition:\n\n"
              "Location Name:b ID:1\nInvariant:\nFlow Condition:\n\n"
              "Transition Name:go ID:2\nfrom:a to:b\nGuard:\nReset:\n\n\n");
}

} // namespace
