// Which transitions between two locations give the rows of an infeasible subset: rows are
// compared by what they say, every number as the rational it is.

#include "AlternativeRows.h"
#include "Verification.h"
#include "bounded_test_support.h"

#include <functional>

namespace {

// Locations a (initial), b, c with x' = y' = 1 in b and c, and the path a ? b ? c; each
// case adds the transitions (and c's invariants), the first of each pair being the one the
// subset comes from.
struct AlikeCase {
    const char* what;
    std::function<void(ModelBuilder&, Variable* x, Variable* y, State& c)> build;
    int pair;
    // Indexes among the first transition's rows at the pair (span pair-1..pair) in the
    // program's order: flows and resets of x, of y (two rows each), start-of-stay
    // invariants, guards.
    std::vector<int> subset;
    std::vector<int> alike; // the options that give every row of the subset
};

void PrintTo(const AlikeCase& c, std::ostream* os) {
    *os << c.what;
}

// The transition into b that every case without interest in pair 1 takes.
Transition& start(ModelBuilder& m, Variable* x, Variable* y, const std::string& label = "go") {
    Transition& t = m.transition("a", "b", label);
    addReset(t, x, 0);
    addReset(t, y, 0);
    return t;
}

class AlternativeRowsTable : public testing::TestWithParam<AlikeCase> {};

TEST_P(AlternativeRowsTable, FindsTheOptionsThatGiveTheRows) {
    const AlikeCase& c = GetParam();
    ModelBuilder m("A");
    Variable* x = m.variable("x");
    Variable* y = m.variable("y");
    m.location("a", true);
    State* last = nullptr;
    for (const char* n : {"b", "c"}) {
        last = &m.location(n);
        addFlow(*last, x, 1, 1);
        addFlow(*last, y, 1, 1);
    }
    c.build(m, x, y, *last);
    auto aut = m.finish();

    std::vector<int> path = {0, -1, 1, -1, 2};
    std::vector<std::vector<int>> options(3);
    for (int k = 1; k <= 2; ++k) {
        for (const Transition* t : aut->searchState(path[2 * k - 2])->nextTrans)
            if (t->toState->ID == path[2 * k])
                options[k].push_back(t->ID);
        path[2 * k - 1] = options[k].front();
    }
    LpProblem program;
    Verification check;
    ASSERT_EQ(check.pathEncode(program, aut.get(), path.data(), 5), 0);
    std::vector<LpRow> atPair;
    for (const LpRow& row : program.rows())
        if (row.span.first == c.pair - 1 && row.span.last == c.pair)
            atPair.push_back(row);
    std::vector<LpRow> subset;
    for (int i : c.subset) {
        ASSERT_LT(i, static_cast<int>(atPair.size()));
        subset.push_back(atPair[i]);
    }

    AlternativeRows alternatives(*aut, path.data(), 5);
    testing::internal::CaptureStderr();
    const std::vector<int> alike = alternatives.optionsGiving(c.pair, options[c.pair], subset);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(alike, c.alike);
}

// Two resets of y from b to c; the first only once y has reached 0.5.
void lateOrTick(ModelBuilder& m, Variable* x, Variable* y, State&) {
    start(m, x, y);
    Transition& late = m.transition("b", "c", "late");
    addGuard(late, y, atLeast(0.5));
    addReset(late, y, 0);
    addReset(m.transition("b", "c", "tick"), y, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlternativeRowsTable,
    testing::Values(
        AlikeCase{"the same reset and another guard: alike on the reset's rows",
                  lateOrTick,
                  2, {2, 3}, {0, 1}},
        AlikeCase{"the same reset and another guard: not alike on the guard",
                  lateOrTick,
                  2, {2, 3, 4}, {0}},
        AlikeCase{"another reset value: not alike on the reset's rows",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      start(m, x, y);
                      addReset(m.transition("b", "c", "zero"), y, 0);
                      addReset(m.transition("b", "c", "one"), y, 1);
                      addReset(m.transition("b", "c", "again"), y, 0);
                  },
                  2, {2, 3}, {0, 2}},
        AlikeCase{"a reset or none: alike on the rows of the other variable only",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      start(m, x, y);
                      addReset(m.transition("b", "c", "reset"), y, 0);
                      m.transition("b", "c", "keep");
                  },
                  2, {0, 1}, {0, 1}},
        AlikeCase{"the same guard with its terms in another order: alike",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      start(m, x, y);
                      Constraint xy = linear({{1, x}, {2, y}}, atMost(3));
                      Constraint yx = linear({{2, y}, {1, x}}, atMost(3));
                      Constraint other = linear({{2, x}, {1, y}}, atMost(3));
                      m.transition("b", "c", "xy").addGuard(xy);
                      m.transition("b", "c", "yx").addGuard(yx);
                      m.transition("b", "c", "other").addGuard(other);
                  },
                  2, {4}, {0, 1}},
        AlikeCase{"one half-plane written with other factors: alike; its other side "
                  "written the other way round: not",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      start(m, x, y);
                      const std::vector<Constraint> guards = {
                          linear({{1, x}, {2, y}}, atMost(3)),
                          linear({{2, x}, {4, y}}, atMost(6)),
                          linear({{4, y}, {2, x}}, atMost(6)),
                          linear({{-1, x}, {-2, y}}, atLeast(-3)),
                          linear({{2, x}, {4, y}}, atMost(7))};
                      for (std::size_t i = 0; i < guards.size(); ++i) {
                          Constraint g = guards[i];
                          m.transition("b", "c", "g" + std::to_string(i)).addGuard(g);
                      }
                  },
                  2, {4}, {0, 1, 2}},
        AlikeCase{"an equality keeps both bounds when scaled",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      start(m, x, y);
                      Constraint one = linear({{1, y}}, between(1, 1));
                      Constraint two = linear({{2, y}}, between(2, 2));
                      Constraint below = linear({{2, y}}, atMost(2));
                      m.transition("b", "c", "one").addGuard(one);
                      m.transition("b", "c", "two").addGuard(two);
                      m.transition("b", "c", "below").addGuard(below);
                  },
                  2, {4}, {0, 1}},
        AlikeCase{"guards of the first pair, over the copies before the path",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      addGuard(start(m, x, y, "one"), x, atLeast(1));
                      addGuard(start(m, x, y, "two"), x, atLeast(2));
                      addGuard(start(m, x, y, "same"), x, atLeast(1));
                      m.transition("b", "c", "on");
                  },
                  1, {4}, {0, 2}},
        AlikeCase{"a start-of-stay test that fails against one that passes: not alike",
                  [](ModelBuilder& m, Variable* x, Variable* y, State& c) {
                      start(m, x, y);
                      // y alone is reset into c, whose invariant is y <= 1.
                      addInvariant(c, y, atMost(1));
                      addReset(m.transition("b", "c", "high"), y, 5);
                      addReset(m.transition("b", "c", "low"), y, 0);
                  },
                  2, {4}, {0}},
        AlikeCase{"an option whose rows cannot be built: alike to none, and silent",
                  [](ModelBuilder& m, Variable* x, Variable* y, State&) {
                      start(m, x, y);
                      m.transition("b", "c", "plain");
                      addReset(m.transition("b", "c", "broken"), y, 1e39);
                  },
                  2, {0, 1}, {0}}));

// Rows with the same doubles but other rationals say different things.
TEST(AlternativeRows, RowsAreComparedByTheirRationals) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const mpq_class third(1, 3);
    const int exact = p.addRow("a", LpExactBound(third), {{x, 1.0}}, LpExactBound(), {0, 1});
    const int rounded =
        p.addRow("b", nearestDouble(third), {{x, 1.0}}, LP_INFINITY, {1, 2});
    const int again = p.addRow("c", LpExactBound(third), {{x, 1.0}}, LpExactBound(), {3, 4});
    EXPECT_EQ(p.rows()[exact].lower, p.rows()[rounded].lower);
    EXPECT_FALSE(sameConstraint(p.rows()[exact], p.rows()[rounded]));
    EXPECT_TRUE(sameConstraint(p.rows()[exact], p.rows()[again]));
    EXPECT_EQ(constraintHash(p.rows()[exact]), constraintHash(p.rows()[again]));
}

// Scaled by a factor whose quotients are no doubles, rows still compare exactly: 3 x >= 1
// is x >= 1/3, which differs from x >= the double nearest 1/3.
TEST(AlternativeRows, ScaledRowsAreComparedInRationals) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int y = p.addVariable("y", -LP_INFINITY, LP_INFINITY);
    const int three = p.addRow("a", 1.0, {{x, 3.0}, {y, 0.5}}, LP_INFINITY);
    const int third =
        p.addRow("b", LpExactBound(mpq_class(1, 3)), {{y, 1.0 / 6}, {x, 1.0}}, LpExactBound());
    const int rounded = p.addRow("c", nearestDouble(mpq_class(1, 3)), {{x, 1.0}, {y, 1.0 / 6}},
                                 LP_INFINITY);
    // 1.0 / 6 as a double is not a sixth: neither row is 3 x + 0.5 y >= 1 over 3.
    EXPECT_FALSE(sameConstraint(p.rows()[three], p.rows()[third]));
    EXPECT_FALSE(sameConstraint(p.rows()[three], p.rows()[rounded]));
    const int six = p.addRow("d", 2.0, {{y, 1.0}, {x, 6.0}}, LP_INFINITY);
    EXPECT_TRUE(sameConstraint(p.rows()[three], p.rows()[six]));
    EXPECT_EQ(constraintHash(p.rows()[three]), constraintHash(p.rows()[six]));
}

} // namespace
