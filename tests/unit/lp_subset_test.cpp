/*
 * Tests shrinkToIrreducible, which reduces an infeasible support to an irreducible infeasible
 * subset and counts its solves in the integer passed by reference. The tests give it a problem,
 * the candidate members, a second member list and a support, then compare member names as sorted
 * lists. With spans on rows and variables, a shorter conflict that lies inside the support's
 * stretch is returned instead of the filtered support, even when it uses members outside that
 * support. Without spans only filtering applies.
 */
#include "LpSubset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sorting makes a result compare equal to an expected list whatever order the members come back
// in; a bounds member is named after its variable, as "y" in the expected lists shows.
std::vector<std::string> names(const LpProblem& p, std::vector<LpMember> members) {
    std::vector<std::string> out;
    for (const LpMember& m : members)
        out.push_back(memberName(p, m));
    std::sort(out.begin(), out.end());
    return out;
}

// A variable's bounds count as a member only when at least one side is finite, so free x and z
// give none and y gives one. Bounds come first and rows after, in the order they were added.
std::vector<LpMember> everything(const LpProblem& p) {
    std::vector<LpMember> all;
    for (std::size_t j = 0; j < p.variables().size(); ++j)
        if (p.variables()[j].lower > -LP_INFINITY || p.variables()[j].upper < LP_INFINITY)
            all.push_back({LpMember::Kind::VariableBounds, static_cast<int>(j)});
    for (std::size_t i = 0; i < p.rows().size(); ++i)
        all.push_back({LpMember::Kind::Row, static_cast<int>(i)});
    return all;
}

// Started from a support with members to spare, the deletion filter keeps exactly one
// of the irreducible subsets inside it.
TEST(LpDeletionFilter, ShrinksAReducibleSupportToAnIrreducibleOne) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> irreducible; // the ones it may answer
    };
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int y = p.addVariable("y", 0, LP_INFINITY);
    const int z = p.addVariable("z", -LP_INFINITY, LP_INFINITY);
    p.addRow("x>=5", 5, {{x, 1}}, LP_INFINITY);
    p.addRow("x<=3", -LP_INFINITY, {{x, 1}}, 3);
    p.addRow("x+y<=4", -LP_INFINITY, {{x, 1}, {y, 1}}, 4);
    p.addRow("z free", -LP_INFINITY, {{z, 1}, {x, 1}}, 100);
    p.addRow("x<=4.5", -LP_INFINITY, {{x, 1}}, 4.5);
    // z can always be chosen to meet "z free", so that row is in none of the three. The third
    // subset needs y's bound, since y >= 0 together with x + y <= 4 gives x <= 4.
    const std::vector<std::vector<std::string>> irreducible{
        {"x<=3", "x>=5"}, {"x<=4.5", "x>=5"}, {"x+y<=4", "x>=5", "y"}};

    int solves = 0;
    const std::vector<LpMember> all = everything(p);
    // Any of the three subsets is accepted, because each lies within the full member list.
    const std::vector<std::string> got = names(p, shrinkToIrreducible(p, all, {}, all, solves));
    EXPECT_NE(std::find(irreducible.begin(), irreducible.end(), got), irreducible.end())
        << testing::PrintToString(got);
    EXPECT_GT(solves, 0);

    // From a support that holds only the three-member subset and a spare, that subset.
    std::vector<LpMember> three{{LpMember::Kind::VariableBounds, y},
                                {LpMember::Kind::Row, 0},
                                {LpMember::Kind::Row, 2},
                                {LpMember::Kind::Row, 3}};
    // The support is y's bound, x>=5, x+y<=4 and "z free". Neither x<=3 nor x<=4.5 is in it, so
    // the only irreducible subset left inside is the three-member one, and "z free" is the spare.
    EXPECT_EQ(names(p, shrinkToIrreducible(p, all, {}, three, solves)), irreducible[2]);
}

// x[0] = 0 and x[k] = x[k - 1] down a chain of positions 0..5, with x[5] >= 1: the
// whole chain is infeasible. Optionally also a conflict of two rows at position 5
// alone, and a row without terms at 2..3 that is infeasible on sight.
LpProblem chainWithShortConflict(bool atFive, bool emptyRowAt23) {
    // Each variable xk has the span {k, k}, and each step row has the span {k-1, k}, because it
    // joins two positions.
    LpProblem p;
    int previous = p.addVariable("x0", -LP_INFINITY, LP_INFINITY, {0, 0});
    p.addRow("start", 0, {{previous, 1}}, 0, {0, 0});
    for (int k = 1; k <= 5; ++k) {
        const int x = p.addVariable("x" + std::to_string(k), -LP_INFINITY, LP_INFINITY, {k, k});
        p.addRow("step" + std::to_string(k), 0, {{x, 1}, {previous, -1}}, 0, {k - 1, k});
        previous = x;
    }
    // x0 = 0 carried down the chain means x5 = 0, which contradicts "end"'s x5 >= 1.
    p.addRow("end", 1, {{previous, 1}}, LP_INFINITY, {5, 5});
    if (atFive)
        p.addRow("end high", -LP_INFINITY, {{previous, 1}}, 0.5, {5, 5});
    if (emptyRowAt23)
        p.addRow("empty", 1, {}, 2, {2, 3});
    return p;
}

// Every chain row from "start" to "end" forms the long conflict that spans positions 0..5. The two
// short extras are left out.
std::vector<LpMember> longConflict(const LpProblem& p) {
    std::vector<LpMember> rows;
    for (std::size_t i = 0; i < p.rows().size(); ++i)
        if (p.rows()[i].name != "end high" && p.rows()[i].name != "empty")
            rows.push_back({LpMember::Kind::Row, static_cast<int>(i)});
    return rows;
}

TEST(LpNarrowing, AWideSupportGivesWayToTheShortestStretchInsideIt) {
    const LpProblem p = chainWithShortConflict(true, false);
    int solves = 0;
    // "end high" is not in the support, so the two-row answer is drawn from the full member list.
    // It is taken because its stretch 5..5 is shorter than the support's 0..5 and lies inside it.
    const std::vector<LpMember> subset =
        shrinkToIrreducible(p, everything(p), {}, longConflict(p), solves);
    EXPECT_EQ(names(p, subset), (std::vector<std::string>{"end", "end high"}));
}

TEST(LpNarrowing, AMemberInfeasibleOnSightInsideTheStretchIsTaken) {
    const LpProblem p = chainWithShortConflict(false, true);
    std::vector<LpMember> members = everything(p);
    // The "empty" row is the last member because it is the last row added. It moves from the
    // member list into the separate list.
    const LpMember empty = members.back();
    members.pop_back();
    int solves = 0;
    const std::vector<LpMember> subset =
        shrinkToIrreducible(p, members, {empty}, longConflict(p), solves);
    EXPECT_EQ(names(p, subset), (std::vector<std::string>{"empty"}));
}

// Unknown spans turn the narrowing off; the subset is still irreducible.
TEST(LpNarrowing, WithoutSpansTheSupportIsOnlyFiltered) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    p.addRow("a", 1, {{x, 1}}, LP_INFINITY);
    p.addRow("b", -LP_INFINITY, {{x, 1}}, 0);
    // Only c has a span; a and b are added without one.
    p.addRow("c", -LP_INFINITY, {{x, 1}}, 0.5, {3, 3});
    int solves = 0;
    const std::vector<LpMember> all = everything(p);
    const std::vector<std::string> got = names(p, shrinkToIrreducible(p, all, {}, all, solves));
    EXPECT_TRUE(got == (std::vector<std::string>{"a", "b"}) ||
                got == (std::vector<std::string>{"a", "c"}))
        << testing::PrintToString(got);
}

} // namespace
