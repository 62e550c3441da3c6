/*
 * Unit tests for how LpProblem builds rows and how checkFeasibility decides them. They cover
 * addRow merging repeated terms, dropping zero coefficients and keeping rationals beside the
 * doubles, and the inputs that addRow or addVariable refuse with LpError. They also check verdicts
 * that must come out right where doubles are too coarse. Each test builds a fresh LpProblem with
 * addVariable and addRow, calls checkFeasibility with a method, then inspects feasible, point,
 * solves and the subset, the last compared by member names.
 */
#include "ExactNumber.h"
#include "LinearProgram.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The float nearest 10.000001 widened to double, one float step above 10: a real gap in doubles,
// yet tiny beside a solver's tolerance.
const double kSinglePrecisionJustAbove10 = static_cast<double>(10.000001f);

// Names come out in subset order, so comparing against a list of strings checks both the members
// and their order.
std::vector<std::string> names(const LpProblem& p, const std::vector<LpMember>& members) {
    std::vector<std::string> out;
    for (const LpMember& m : members)
        out.push_back(memberName(p, m));
    return out;
}

TEST(LpProblemRows, TermsOfOneVariableAddUpAndZeroSumsGo) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int d = p.addVariable("d", 0, LP_INFINITY);
    const int y = p.addVariable("y", -LP_INFINITY, LP_INFINITY);
    // x has coefficient 1. d gets -1 + -3 = -4. y gets 2 - 2 = 0 and is dropped. The terms that
    // stay keep the order of their first appearance, x then d.
    p.addRow("r", 1, {{x, 1}, {d, -1}, {y, 2}, {d, -3}, {y, -2}}, LP_INFINITY);
    const LpRow& row = p.rows().at(0);
    ASSERT_EQ(row.terms.size(), 2u);
    EXPECT_EQ(row.terms[0].variable, x);
    EXPECT_EQ(row.terms[0].coefficient, 1);
    EXPECT_EQ(row.terms[1].variable, d);
    EXPECT_EQ(row.terms[1].coefficient, -4);

    // A zero coefficient without a repeat goes too (a flow of rate 0 gives -0 d): the
    // exact basis solver divides by the coefficients it is given.
    p.addRow("flow", 0, {{x, 1}, {d, -0.0}}, 0);
    // The -0.0 on d counts as zero here, so only x is left.
    ASSERT_EQ(p.rows().at(1).terms.size(), 1u);
    EXPECT_EQ(p.rows().at(1).terms[0].variable, x);
}

// Repeated terms add up in rationals: a sum that is no double keeps its value beside the
// nearest double, and a sum that is zero only in rounding stays.
TEST(LpProblemRows, MergedCoefficientsAreExact) {
    const double tiny = std::ldexp(1.0, -149); // 1e-45 read in single precision
    LpProblem p;
    const int x = p.addVariable("x", 1, 1);
    // 1 + 2^-149 is no double: the stored coefficient rounds to 1.0, while the rational keeps the
    // sum.
    p.addRow("over", -LP_INFINITY, {{x, 1}, {x, tiny}}, 1);
    // In doubles, 1 + tiny rounds to 1 and minus 1 leaves 0, which would drop the term. Exactly,
    // the sum is tiny, so the term stays with coefficient tiny.
    p.addRow("left", tiny, {{x, 1}, {x, tiny}, {x, -1}}, LP_INFINITY);
    // 1 + 2 = 3 is a double, so this row stores no rationals (exact stays null).
    p.addRow("plain", 3, {{x, 1}, {x, 2}}, 3);
    const LpRow& over = p.rows()[0];
    ASSERT_EQ(over.terms.size(), 1u);
    EXPECT_EQ(over.terms[0].coefficient, 1.0);
    EXPECT_EQ(exactCoefficient(over, 0), 1 + exactValue(tiny));
    const LpRow& left = p.rows()[1];
    ASSERT_EQ(left.terms.size(), 1u);
    EXPECT_EQ(left.terms[0].coefficient, tiny);
    EXPECT_EQ(p.rows()[2].exact, nullptr);
    EXPECT_EQ(p.rows()[2].terms.at(0).coefficient, 3);

    // (1 + 2^-149) x <= 1 fails at x = 1, whatever the doubles say.
    const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
    EXPECT_FALSE(o.feasible);
    // Only the first row can fail, since x is fixed at 1, so the subset must hold it.
    EXPECT_TRUE(lptest::holdsMember(o.subset, {LpMember::Kind::Row, 0}));
}

// A bound given as a rational: the row holds the nearest double and decides by the
// rational, also where the two bounds' doubles meet and the rationals do not.
TEST(LpProblemRows, RationalBoundsDecideWhereTheirDoublesWouldNot) {
    const mpq_class third(1, 3);
    const double nearThird = 1.0 / 3.0; // below 1/3
    {
        LpProblem p;
        const int x = p.addVariable("x", nearThird, nearThird);
        p.addRow("r", LpExactBound(third), {{x, 1}}, LpExactBound());
        // In doubles, x = nearThird meets the lower bound nearThird. The rational 1/3 lies above
        // it, so the row cannot be met.
        EXPECT_EQ(p.rows()[0].lower, nearThird);
        ASSERT_NE(p.rows()[0].exact, nullptr);
        EXPECT_EQ(exactLowerBound(p.rows()[0]), LpExactBound(third));
        EXPECT_FALSE(checkFeasibility(p, LpMethod::Primal).feasible);
    }
    {
        LpProblem p;
        const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
        // Both bounds round to nearThird, so the doubles show an equality row. The rationals have
        // lower 1/3 above upper, so the row fails before any solve.
        p.addRow("r", LpExactBound(third), {{x, 1}}, LpExactBound(exactValue(nearThird)));
        EXPECT_EQ(p.rows()[0].lower, p.rows()[0].upper);
        const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
        EXPECT_FALSE(o.feasible);
        EXPECT_EQ(o.solves, 0); // infeasible on sight
    }
    {
        // Bounds that are doubles need no rationals.
        LpProblem p;
        const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
        // 1/4 is a double, so the rational bound becomes a plain double bound.
        p.addRow("r", LpExactBound(mpq_class(1, 4)), {{x, 1}}, LpExactBound());
        EXPECT_EQ(p.rows()[0].exact, nullptr);
        EXPECT_EQ(p.rows()[0].lower, 0.25);
    }
}

// An infinite bound has no rational value, with or without the row's rationals: "none",
// never a number that would stand for it.
TEST(LpProblemRows, InfiniteBoundsHaveNoRationalValue) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    p.addRow("doubles", -LP_INFINITY, {{x, 1}}, LP_INFINITY);
    p.addRow("rationals", LpExactBound(), {{x, 1}}, LpExactBound(mpq_class(1, 3)));
    p.addRow("rationals", LpExactBound(mpq_class(1, 3)), {{x, 1}}, LpExactBound());
    // Each infinite side, whether the row was given doubles or rationals, must report an empty
    // LpExactBound. The finite 1/3 sides keep their value.
    for (const LpRow& row : p.rows()) {
        SCOPED_TRACE(row.name);
        if (!std::isfinite(row.lower)) {
            EXPECT_EQ(exactLowerBound(row), LpExactBound());
        }
        if (!std::isfinite(row.upper)) {
            EXPECT_EQ(exactUpperBound(row), LpExactBound());
        }
    }
    EXPECT_EQ(exactUpperBound(p.rows()[1]), LpExactBound(mpq_class(1, 3)));
    EXPECT_EQ(exactLowerBound(p.rows()[2]), LpExactBound(mpq_class(1, 3)));
}

TEST(LpRationals, NearestDoubleRoundsToNearestTiesToEven) {
    const mpq_class one = 1;
    auto power = [](int e) { return exactValue(std::ldexp(1.0, e)); };
    struct Case {
        mpq_class value;
        double nearest;
    };
    // Worked cases. 1 + 2^-149 lies far below half a step (2^-53) and rounds to 1. 1 + 2^-53 sits
    // halfway between 1 and 1 + 2^-52 and goes to the even 1. 1 + 3·2^-53 sits halfway between 1 +
    // 2^-52 and 1 + 2^-51 and goes to the even 1 + 2^-51. 1 + 0.75·2^-52 is nearer 1 + 2^-52. The
    // negative case passes the tie by 2^-60, so it rounds away from zero. Twice the largest double
    // gives infinity.
    const Case cases[] = {
        {one + power(-149), 1.0},
        {one + power(-53), 1.0},                                     // a tie: the even one
        {one + 3 * power(-53), 1 + std::ldexp(1.0, -51)},            // a tie: the even one
        {one + 3 * power(-54), 1 + std::ldexp(1.0, -52)},            // nearer away from zero
        {-(one + power(-53) + power(-60)), -(1 + std::ldexp(1.0, -52))},
        {mpq_class(1, 3), 1.0 / 3.0},
        {exactValue(std::numeric_limits<double>::max()) * 2, LP_INFINITY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestDouble(c.value), c.nearest) << c.value.get_str();
}

TEST(LpProblemRows, RefusesWhatNoSolverShouldSee) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double lower, coefficient, upper;
        int variable;
    };
    const Case cases[] = {
        {"NaN lower bound", nan, 1, 1, 0},
        {"NaN upper bound", 0, 1, nan, 0},
        {"NaN coefficient", 0, nan, 1, 0},
        {"infinite coefficient", 0, LP_INFINITY, 1, 0},
        {"negative infinite coefficient", 0, -LP_INFINITY, 1, 0},
        {"coefficients that overflow when added", 0, 1.5e308, 1, -2},
        {"unknown variable", 0, 1, 1, 7},
    };
    for (const Case& c : cases) {
        LpProblem p;
        p.addVariable("x", 0, 1);
        // A negative variable field maps to variable 0; 7 lies past the only variable. For -2 the
        // term is repeated, and 1.5e308 + 1.5e308 exceeds the largest double, so merging
        // overflows.
        std::vector<LpTerm> terms{{c.variable < 0 ? 0 : c.variable, c.coefficient}};
        if (c.variable == -2)
            terms.push_back({0, c.coefficient});
        EXPECT_THROW(p.addRow("r", c.lower, terms, c.upper), LpError) << c.what;
    }
    LpProblem p;
    // Variable bounds are refused on NaN as well.
    EXPECT_THROW(p.addVariable("v", nan, 1), LpError);
    EXPECT_THROW(p.addVariable("v", 0, nan), LpError);
}

// A verdict that floating point would get wrong either way must still come out right.
TEST(LpTrust, TouchingBoundsAreFeasibleAndSinglePrecisionGapIsNot) {
    struct Case {
        double lower;
        bool asVariableBound;
        bool feasible;
    };
    // A lower bound of 10 touching the upper bound of 10 is feasible only at x = 10 exactly. One
    // float step higher must be infeasible, for both methods and whether the lower bound sits on
    // the variable or in a row.
    const Case cases[] = {
        {10.0, false, true},
        {10.0, true, true},
        {kSinglePrecisionJustAbove10, false, false},
        {kSinglePrecisionJustAbove10, true, false},
    };
    for (LpMethod method : {LpMethod::Dual, LpMethod::Primal})
        for (const Case& c : cases) {
            LpProblem p;
            const int x =
                p.addVariable("x", c.asVariableBound ? c.lower : -LP_INFINITY, LP_INFINITY);
            p.addRow("upper", -LP_INFINITY, {{x, 1}}, 10);
            if (!c.asVariableBound)
                p.addRow("lower", c.lower, {{x, 1}}, LP_INFINITY);
            const LpOutcome o = checkFeasibility(p, method);
            SCOPED_TRACE(testing::Message()
                         << "lower " << c.lower << " as bound " << c.asVariableBound << " primal "
                         << (method == LpMethod::Primal));
            ASSERT_EQ(o.feasible, c.feasible);
            if (c.feasible) {
                EXPECT_EQ(o.point.at(x), 10.0);
            } else {
                // The expected lists put a variable's bounds before rows, and rows in the order
                // they were added.
                const std::vector<std::string> expected =
                    c.asVariableBound ? std::vector<std::string>{"x", "upper"}
                                      : std::vector<std::string>{"upper", "lower"};
                EXPECT_EQ(names(p, o.subset), expected);
            }
        }
}

// Gaps below what the solver itself can see: the verdict is rechecked exactly, re-solved
// with a tight tolerance, and where still in doubt decided by the exact solver. A point
// that misses a row by any amount does not meet it.
TEST(LpTrust, GapsBelowTheSolversToleranceAreDecidedExactly) {
    // y = x through "link", x <= 10 and y >= 10 + gap: only gap 0 is feasible. Every positive gap,
    // down to 2e-15, must be infeasible and need all three rows.
    const std::pair<double, bool> cases[] = {
        {0, true}, {2e-15, false}, {5e-9, false}, {1.5e-8, false}, {5e-8, false}, {1e-6, false},
    };
    for (LpMethod method : {LpMethod::Dual, LpMethod::Primal})
        for (const auto& [gap, feasible] : cases) {
            LpProblem p;
            const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
            const int y = p.addVariable("y", -LP_INFINITY, LP_INFINITY);
            p.addRow("upper", -LP_INFINITY, {{x, 1}}, 10);
            p.addRow("link", 0, {{y, 1}, {x, -1}}, 0);
            p.addRow("lower", 10 + gap, {{y, 1}}, LP_INFINITY);
            const LpOutcome o = checkFeasibility(p, method);
            EXPECT_EQ(o.feasible, feasible) << gap;
            if (!feasible) {
                EXPECT_EQ(names(p, o.subset), (std::vector<std::string>{"upper", "link", "lower"}))
                    << gap;
            }
        }
}

// The same gap carried along a chain of equalities: every row is needed.
TEST(LpTrust, SinglePrecisionGapAtTheEndOfALongChain) {
    // With start, 40 step rows and end there are 42 rows. All variables are free, so an infeasible
    // subset equal to the row count means every row is in it and no variable bound is.
    for (double last : {10.0, kSinglePrecisionJustAbove10}) {
        LpProblem p;
        int previous = p.addVariable("x0", -LP_INFINITY, LP_INFINITY);
        p.addRow("start", 10, {{previous, 1}}, 10);
        for (int k = 1; k <= 40; ++k) {
            const int x = p.addVariable("x" + std::to_string(k), -LP_INFINITY, LP_INFINITY);
            p.addRow("step", 0, {{x, 1}, {previous, -1}}, 0);
            previous = x;
        }
        p.addRow("end", last, {{previous, 1}}, LP_INFINITY);
        const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
        EXPECT_EQ(o.feasible, last == 10.0);
        if (!o.feasible) {
            EXPECT_EQ(o.subset.size(), p.rows().size());
        }
    }
}

TEST(LpInfeasibleOnSight, OneMemberThatCannotBeMetIsTheWholeSubset) {
    struct Case {
        const char* what;
        double lower, upper;
        bool rowWithoutTerms;
        bool variable;
    };
    // x and y are free unless the case bounds y, and "fine" can be met. Each case makes exactly
    // one member impossible alone. A row without terms has activity 0, so 0.5 <= 0 and 0 <= -0.5
    // both fail.
    const Case cases[] = {
        {"row lower above upper", 2, 1, false, false},
        {"row lower +inf", LP_INFINITY, LP_INFINITY, false, false},
        {"row upper -inf", -LP_INFINITY, -LP_INFINITY, false, false},
        {"row without terms above 0", 0.5, LP_INFINITY, true, false},
        {"row without terms below 0", -LP_INFINITY, -0.5, true, false},
        {"variable lower above upper", 3, 2, false, true},
        {"variable lower +inf", LP_INFINITY, LP_INFINITY, false, true},
    };
    for (const Case& c : cases) {
        LpProblem p;
        const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
        const int y = p.addVariable("y", c.variable ? c.lower : -LP_INFINITY,
                                    c.variable ? c.upper : LP_INFINITY);
        p.addRow("fine", 0, {{x, 1}, {y, 1}}, 5);
        if (!c.variable) {
            std::vector<LpTerm> terms;
            if (!c.rowWithoutTerms)
                terms.push_back({x, 1});
            p.addRow("bad", c.lower, terms, c.upper);
        }
        const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
        EXPECT_FALSE(o.feasible) << c.what;
        EXPECT_EQ(names(p, o.subset), std::vector<std::string>{c.variable ? "y" : "bad"}) << c.what;
        // solveOnce must also report failure on such a program.
        EXPECT_FALSE(solveOnce(p, LpMethod::Dual)) << c.what;
    }
}

TEST(LpInfeasibleOnSight, TheMemberWithTheShortestSpanIsChosen) {
    LpProblem p;
    // Each row has no terms and lower bound 1, so each fails alone. The fifth argument is a span:
    // wide covers 2..5, short 3..4 and also short 1..2. The test expects the first of the two
    // shortest, and never the row without a span.
    p.addRow("wide", 1, {}, LP_INFINITY, {2, 5});
    p.addRow("unknown", 1, {}, LP_INFINITY);
    p.addRow("short", 1, {}, LP_INFINITY, {3, 4});
    p.addRow("also short", 1, {}, LP_INFINITY, {1, 2});
    const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
    EXPECT_EQ(names(p, o.subset), std::vector<std::string>{"short"});
}

TEST(LpFeasible, InfiniteBoundsRestrictNothingAndRowsWithoutTermsAroundZeroAreIgnored) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    p.addRow("free", -LP_INFINITY, {{x, 1}}, LP_INFINITY);
    // A row without terms holds when 0 lies within its bounds, here -1..1. "cancels" merges x - x
    // to no terms with bounds 0..0.
    p.addRow("empty", -1, {}, 1);
    p.addRow("cancels", 0, {{x, 1}, {x, -1}}, 0);
    p.addRow("x", 3, {{x, 2}}, LP_INFINITY);
    const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
    ASSERT_TRUE(o.feasible);
    EXPECT_GE(2 * o.point.at(x), 3);
}

TEST(LpFeasible, VariablesNoRowUsesTakeAValueWithinTheirBounds) {
    LpProblem p;
    p.addVariable("above", 3, 5);
    p.addVariable("below", -5, -2);
    p.addVariable("around", -1, 1);
    p.addVariable("fixed", 7, 7);
    // Each variable takes the value in its bounds nearest zero: 3, -2, 0 and 7. With no rows, no
    // solve is needed (solves is 0).
    const LpOutcome o = checkFeasibility(p, LpMethod::Primal);
    ASSERT_TRUE(o.feasible);
    EXPECT_EQ(o.point, (std::vector<double>{3, -2, 0, 7}));
    EXPECT_EQ(o.solves, 0);
}

TEST(LpFeasible, EqualBoundsOnRowsAndVariablesAreMet) {
    LpProblem p;
    const int x = p.addVariable("x", 2, 2);
    const int y = p.addVariable("y", -LP_INFINITY, LP_INFINITY);
    p.addRow("sum", 5, {{x, 1}, {y, 1}}, 5);
    for (LpMethod method : {LpMethod::Dual, LpMethod::Primal}) {
        const LpOutcome o = checkFeasibility(p, method);
        ASSERT_TRUE(o.feasible);
        // x is fixed at 2, so sum = 5 forces y = 3. EXPECT_DOUBLE_EQ allows a few units in the
        // last place.
        EXPECT_DOUBLE_EQ(o.point.at(x), 2);
        EXPECT_DOUBLE_EQ(o.point.at(y), 3);
    }
}

// Rows that share a name stay apart; a subset names each member it holds.
TEST(LpSubset, RowsSharingANameAreSeparateMembers) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int d = p.addVariable("d", 0, LP_INFINITY);
    p.addRow("0_1", 4, {{x, 1}, {d, -1}}, LP_INFINITY);  // x >= 4 + d
    p.addRow("0_1", -LP_INFINITY, {{x, 1}, {d, -2}}, 4); // x <= 4 + 2d
    p.addRow("1", -LP_INFINITY, {{x, 1}}, 3);            // x <= 3
    // With d >= 0, the first 0_1 and x <= 3 need 4 + d <= 3, so d <= -1, which d's bound forbids.
    // The second 0_1 is not needed; index 0 tells it apart from the first row with the same name.
    const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
    ASSERT_FALSE(o.feasible);
    ASSERT_EQ(o.subset.size(), 3u);
    EXPECT_EQ(o.subset[0].kind, LpMember::Kind::VariableBounds);
    EXPECT_EQ(names(p, o.subset), (std::vector<std::string>{"d", "0_1", "1"}));
    EXPECT_EQ(o.subset[1].index, 0); // the first 0_1, x >= 4 + d
}

} // namespace
