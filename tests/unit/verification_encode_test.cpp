/*
 * Tests Verification::pathEncode, which turns a path of alternating location and transition IDs
 * into an LpProblem. encode() numbers the model, runs pathEncode with stderr captured, and keeps
 * the answer, the program and the messages; variableNames, rowNames and describe flatten the
 * program so it can be compared. The cases show the layout: A_v_i_k holds variable i at the end of
 * the stay in position k, and A_t_k is that stay's time. Rows named "k-1_k" carry step k's resets,
 * flows, start-of-stay tests and guards, and rows named "k" carry end-of-stay invariants. Errors
 * answer 1 with a message.
 */
#include "ExactNumber.h"
#include "LinearProgram.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lptest::chainModel;
using lptest::none;
using lptest::PathModel;

// The names come in the program's own order, so the comparisons check order as well as content.
std::vector<std::string> variableNames(const LpProblem& p) {
    std::vector<std::string> out;
    for (const LpVariable& v : p.variables())
        out.push_back(v.name);
    return out;
}
std::vector<std::string> rowNames(const LpProblem& p) {
    std::vector<std::string> out;
    for (const LpRow& r : p.rows())
        out.push_back(r.name);
    return out;
}

// A row as "lower|name coefficient ...|upper", with variables by name.
std::string describe(const LpProblem& p, const LpRow& row) {
    std::ostringstream os;
    // ostream prints infinite bounds as inf and -inf, which is the form the expected strings use.
    os << row.lower << "|";
    for (const LpTerm& t : row.terms)
        os << p.variables()[t.variable].name << " " << t.coefficient << " ";
    os << "|" << row.upper;
    return os.str();
}

struct Encoded {
    int result;
    LpProblem program;
    std::string errors;
};

Encoded encode(PathModel& m, const std::vector<std::string>& path) {
    // finish() must number the automaton before path() looks up IDs; if it cannot, it throws
    // logic_error and the test fails.
    Automaton& a = m.finish();
    std::vector<int> ids = m.path(path);
    Encoded e;
    Verification v;
    testing::internal::CaptureStderr();
    e.result = v.pathEncode(e.program, &a, ids.data(), static_cast<int>(ids.size()));
    e.errors = testing::internal::GetCapturedStderr();
    return e;
}

// The example of two variables over s0 t1 s1 t2 s2, with invariants and a guard.
TEST(PathEncode, VariablesAndRowsComeInTheirOrderWithTheirNames) {
    PathModel m = chainModel("A", {"x", "y"}, 2);
    m.reset("t1", "x", 1);
    m.reset("t1", "y", 2);
    m.invariant("s1", {{1, "x"}}, none, 5);
    m.invariant("s2", {{1, "x"}, {1, "y"}}, none, 10); // y not reset by t2: start row
    m.invariant("s2", {{1, "x"}}, 0, none);            // x reset by t2: no start row
    m.reset("t2", "x", 8);
    m.guard("t2", {{1, "y"}}, 1, none);
    const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2"});
    ASSERT_EQ(e.result, 0);
    EXPECT_EQ(e.errors, "");
    // All value variables come first, position by position and in variable order, then one time
    // variable per stay.
    EXPECT_EQ(variableNames(e.program), (std::vector<std::string>{"A_v_1_1", "A_v_2_1", "A_v_1_2",
                                                                  "A_v_2_2", "A_t_1", "A_t_2"}));
    EXPECT_EQ(rowNames(e.program),
              (std::vector<std::string>{"0_1", "0_1", "0_1", "0_1", "1", "1_2", "1_2", "1_2", "1_2",
                                        "2", "2", "1_2", "1_2"}));
    const std::vector<LpRow>& r = e.program.rows();
    // A reset to 1 becomes two rows, x >= 1 and x <= 1, not one equality row.
    EXPECT_EQ(describe(e.program, r[0]), "1|A_v_1_1 1 |inf");
    EXPECT_EQ(describe(e.program, r[1]), "-inf|A_v_1_1 1 |1");
    EXPECT_EQ(describe(e.program, r[2]), "2|A_v_2_1 1 |inf");
    // s1's invariant applies to the end-of-stay value. Its start-of-stay test passes (1 <= 5), so
    // it adds no row.
    EXPECT_EQ(describe(e.program, r[4]), "-inf|A_v_1_1 1 |5");
    EXPECT_EQ(describe(e.program, r[5]), "8|A_v_1_2 1 |inf");
    // y is not reset on t2 and has no flow in s2, so a pair of rows holds its value equal across
    // the step.
    EXPECT_EQ(describe(e.program, r[7]), "0|A_v_2_2 1 A_v_2_1 -1 |inf");
    EXPECT_EQ(describe(e.program, r[8]), "-inf|A_v_2_2 1 A_v_2_1 -1 |0");
    EXPECT_EQ(describe(e.program, r[9]), "-inf|A_v_1_2 1 A_v_2_2 1 |10");
    EXPECT_EQ(describe(e.program, r[10]), "0|A_v_1_2 1 |inf");
    EXPECT_EQ(describe(e.program, r[11]), "-inf|A_v_2_1 1 |2"); // x + y <= 10 with x = 8
    EXPECT_EQ(describe(e.program, r[12]), "1|A_v_2_1 1 |inf");  // the guard on y
}

TEST(PathEncode, APathOfOneLocationHasNoVariablesAndNoRows) {
    PathModel m("A", {"x"});
    m.location("s0");
    const Encoded e = encode(m, {"s0"});
    EXPECT_EQ(e.result, 0);
    // With no transition there is no position to encode.
    EXPECT_TRUE(e.program.variables().empty());
    EXPECT_TRUE(e.program.rows().empty());
}

TEST(PathEncode, FlowsOfOneVariableAddUpAndAMissingFlowKeepsTheValue) {
    PathModel m = chainModel("A", {"x", "y"}, 2);
    m.reset("t1", "x", 0);
    m.reset("t1", "y", 0);
    // The two flows of x add their ranges: 1..2 plus 3..3 give 4..5, the coefficients of A_t_2
    // below.
    m.flow("s2", "x", 1, 2);
    m.flow("s2", "x", 3, 3);
    const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2"});
    ASSERT_EQ(e.result, 0);
    const std::vector<LpRow>& r = e.program.rows();
    // Eight rows: two reset rows for each variable at t1, then two flow rows for x and two keep
    // rows for y at t2.
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(describe(e.program, r[4]), "0|A_v_1_2 1 A_t_2 -4 A_v_1_1 -1 |inf");
    EXPECT_EQ(describe(e.program, r[5]), "-inf|A_v_1_2 1 A_t_2 -5 A_v_1_1 -1 |0");
    EXPECT_EQ(describe(e.program, r[6]), "0|A_v_2_2 1 A_v_2_1 -1 |inf");
    EXPECT_EQ(describe(e.program, r[7]), "-inf|A_v_2_2 1 A_v_2_1 -1 |0");
}

// Of two resets of x the first counts, for the reset rows and the start-of-stay test.
TEST(PathEncode, TheFirstResetCounts) {
    struct Case {
        double first, second;
        std::vector<std::string> rows;
        std::string resetRow;
    };
    // With 3 first, the test 3 <= 5 passes. With 7 first, the failed test adds a row without
    // terms, even though 3 would pass. The second reset adds no rows in either case.
    const Case cases[] = {
        {3, 7, {"0_1", "0_1", "1"}, "3|A_v_1_1 1 |inf"},
        {7, 3, {"0_1", "0_1", "1", "0_1"}, "7|A_v_1_1 1 |inf"}, // 7 > 5: failed test row
    };
    for (const Case& c : cases) {
        PathModel m = chainModel("A", {"x"}, 1);
        m.reset("t1", "x", c.first);
        m.reset("t1", "x", c.second);
        m.invariant("s1", {{1, "x"}}, none, 5);
        const Encoded e = encode(m, {"s0", "t1", "s1"});
        ASSERT_EQ(e.result, 0);
        EXPECT_EQ(rowNames(e.program), c.rows) << c.first;
        EXPECT_EQ(describe(e.program, e.program.rows()[0]), c.resetRow);
    }
}

// Reset values and the working bounds of the start-of-stay rows pass through single
// precision, as the model's numbers do.
TEST(PathEncode, ResetValuesAreSinglePrecisionAndStartOfStayBoundsExact) {
    PathModel m = chainModel("A", {"x", "y"}, 2);
    m.reset("t1", "x", 0.1);
    m.reset("t1", "y", 0);
    m.reset("t2", "x", 0.2);
    m.invariant("s2", {{1, "x"}, {3, "y"}}, none, 10.1f); // as the reader reads 10.1
    const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2"});
    ASSERT_EQ(e.result, 0);
    const std::vector<LpRow>& r = e.program.rows();
    // 0.1 passes through float, so the bound equals 0.1f widened, not the double 0.1.
    EXPECT_EQ(r[0].lower, static_cast<double>(0.1f));
    EXPECT_NE(r[0].lower, 0.1);
    // 10.1f - 0.2f is a double: no rounding, and no rationals needed.
    EXPECT_EQ(r.back().upper, static_cast<double>(10.1f) - static_cast<double>(0.2f));
    // exact stays null because the working bound is exactly a double.
    EXPECT_EQ(r.back().exact, nullptr);
    // x's term is folded into the bound because t2 resets x, which leaves y with its coefficient
    // 3.
    EXPECT_EQ(r.back().terms.at(0).coefficient, 3);
}

TEST(PathEncode, StartOfStayBoundsThatAreNoDoubleKeepTheirRationalValue) {
    PathModel m = chainModel("A", {"x", "y"}, 2);
    m.reset("t1", "x", 0);
    m.reset("t1", "y", 0);
    m.reset("t2", "x", 0.1f);
    m.invariant("s2", {{0.3f, "x"}, {1, "y"}}, 2.0f, 1e7f);
    const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2"});
    ASSERT_EQ(e.result, 0);
    const LpRow& start = e.program.rows().back();
    // The shift 0.3f times 0.1f, taken as a rational, has no exact double. The row therefore keeps
    // rational bounds, and its double upper is the nearest double.
    const mpq_class moved = exactValue(0.3f) * exactValue(0.1f);
    ASSERT_NE(start.exact, nullptr);
    EXPECT_EQ(exactLowerBound(start), LpExactBound(exactValue(2.0f) - moved));
    EXPECT_EQ(exactUpperBound(start), LpExactBound(exactValue(1e7f) - moved));
    EXPECT_EQ(start.upper, nearestDouble(exactValue(1e7f) - moved));
    ASSERT_EQ(start.terms.size(), 1u); // y alone
}

TEST(PathEncode, AFirstTransitionThatMissesAResetIsAnError) {
    PathModel m = chainModel("A", {"x", "y", "z"}, 1);
    m.reset("t1", "x", 0);
    m.reset("t1", "z", 0);
    const Encoded e = encode(m, {"s0", "t1", "s1"});
    // The missing reset of y stops encoding after x's two rows, so z's reset is never encoded.
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.errors, "error:some variable is not initalized!\n");
    EXPECT_EQ(rowNames(e.program), (std::vector<std::string>{"0_1", "0_1"})); // x only
}

TEST(PathEncode, AContradictoryInvariantIsReportedOnlyWhenEntered) {
    struct Case {
        const char* location;
        std::vector<std::string> path;
        int result;
        std::string errors;
    };
    const Case cases[] = {
        {"s1",
         {"s0", "t1", "s1"},
         1,
         "Error: In the state s1:contraint:5<=x <=3\n is contradictory\n"},
        {"s0", {"s0", "t1", "s1"}, 0, ""},
        {"s0",
         {"s1", "t2", "s0"},
         1,
         "Error: In the state s0:contraint:5<=x <=3\n is contradictory\n"},
    };
    for (const Case& c : cases) {
        PathModel m = chainModel("A", {"x"}, 1);
        // The back edge t2 lets a path enter s0 instead of only starting there.
        m.transition("s1", "s0", "t2");
        m.reset("t1", "x", 0);
        m.reset("t2", "x", 0);
        // The invariant 5 <= x <= 3 is reported when its location is entered (first and third
        // cases), but not for the location a path starts in.
        m.invariant(c.location, {{1, "x"}}, 5, 3);
        const Encoded e = encode(m, c.path);
        EXPECT_EQ(e.result, c.result) << c.location << " " << c.path[0];
        EXPECT_EQ(e.errors, c.errors) << c.location << " " << c.path[0];
    }
}

// With every variable of an invariant reset on entry, the invariant is a test of the
// reset values: a failed test is a row without terms, named for the step.
TEST(PathEncode, StartOfStayInvariantOfResetVariablesIsTested) {
    struct Case {
        const char* what;
        lptest::Bound lower, upper;
        double reset;
        bool row;
        double rowLower, rowUpper;
    };
    // A failed test moves the reset value into the bounds. For upper missed, 5 - 10 = -5 gives
    // -inf..-5; for lower missed, 2 - 1 = 1 gives 1..inf; for both, 6 - 5 and 9 - 5 give 1..4.
    // Each row can hold for no value.
    const Case cases[] = {
        {"upper met", none, 5, 4, false, 0, 0},
        {"upper met exactly", none, 5, 5, false, 0, 0},
        {"upper missed", none, 5, 10, true, -LP_INFINITY, -5},
        {"lower missed", 2, none, 1, true, 1, LP_INFINITY},
        {"both met", 0, 5, 5, false, 0, 0},
        {"both, lower missed", 6, 9, 5, true, 1, 4},
    };
    for (const Case& c : cases) {
        PathModel m = chainModel("A", {"x"}, 1);
        m.reset("t1", "x", c.reset);
        m.invariant("s1", {{1, "x"}}, c.lower, c.upper);
        const Encoded e = encode(m, {"s0", "t1", "s1"});
        ASSERT_EQ(e.result, 0) << c.what;
        const std::vector<LpRow>& r = e.program.rows();
        // The three rows are x's two reset rows and the end-of-stay invariant of s1.
        ASSERT_EQ(r.size(), c.row ? 4u : 3u) << c.what;
        if (c.row) {
            EXPECT_EQ(r[3].name, "0_1");
            EXPECT_TRUE(r[3].terms.empty());
            EXPECT_EQ(r[3].lower, c.rowLower) << c.what;
            EXPECT_EQ(r[3].upper, c.rowUpper) << c.what;
        }
    }
}

TEST(PathEncode, GuardsOfTheFirstTransitionUseFreeCopiesOfPositionZero) {
    PathModel m = chainModel("A", {"x", "y"}, 1);
    m.reset("t1", "x", 0);
    m.reset("t1", "y", 0);
    m.guard("t1", {{1, "y"}, {2, "x"}}, 3, none);
    const Encoded e = encode(m, {"s0", "t1", "s1"});
    ASSERT_EQ(e.result, 0);
    // The position-0 copies come after the time variables and are unbounded.
    EXPECT_EQ(variableNames(e.program),
              (std::vector<std::string>{"A_v_1_1", "A_v_2_1", "A_t_1", "A_v_1_0", "A_v_2_0"}));
    const LpVariable& copy = e.program.variables()[3];
    EXPECT_EQ(copy.lower, -LP_INFINITY);
    EXPECT_EQ(copy.upper, LP_INFINITY);
    ASSERT_EQ(e.program.rows().size(), 5u);
    EXPECT_EQ(e.program.rows()[4].name, "0_1");
    // The terms follow the guard's own order, y first and then x with coefficient 2.
    EXPECT_EQ(describe(e.program, e.program.rows()[4]), "3|A_v_2_0 1 A_v_1_0 2 |inf");
}

TEST(PathEncode, NoGuardOnTheFirstTransitionMakesNoCopiesOfPositionZero) {
    PathModel m = chainModel("A", {"x"}, 2);
    m.reset("t1", "x", 0);
    m.guard("t2", {{1, "x"}}, 3, none);
    const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2"});
    ASSERT_EQ(e.result, 0);
    // The guard on t2 reads A_v_1_1, so no position-0 copies are made.
    EXPECT_EQ(variableNames(e.program),
              (std::vector<std::string>{"A_v_1_1", "A_v_1_2", "A_t_1", "A_t_2"}));
}

// Numbers that single precision made infinite: no bound on a bound's open side, an error on
// its closed side (dropping x >= 1e39 would let paths through) and everywhere else.
TEST(PathEncode, InfiniteNumbersAreNoBoundsOrModellingErrors) {
    const double inf = LP_INFINITY;
    struct Case {
        const char* what;
        double invariantCoefficient, invariantUpper, guardLower, flowRate, resetValue;
        const char* error; // empty: encodes
    };
    const Case cases[] = {
        {"finite", 1, 5, 0, 1, 0, ""},
        {"invariant bound", 1, inf, 0, 1, 0, ""},
        {"guard bound", 1, 5, -inf, 1, 0, ""},
        {"guard lower bound of +inf", 1, 5, inf, 1, 0,
         "Error: In the transition t2:contraint:inf<=x \n holds a number that is out of range\n"},
        {"invariant upper bound of -inf", 1, -inf, 0, 1, 0,
         "Error: In the state s2:contraint:x <=-inf\n holds a number that is out of range\n"},
        {"invariant coefficient", inf, 5, 0, 1, 0,
         "Error: In the state s2:contraint:infx <=5\n holds a number that is out of range\n"},
        {"invariant coefficient NaN", std::nan(""), 5, 0, 1, 0,
         "Error: In the state s2:contraint:nanx <=5\n holds a number that is out of range\n"},
        {"flow rate", 1, 5, 0, -inf, 0,
         "Error: In the state s2: the flow rate of x is out of range\n"},
        {"reset value", 1, 5, 0, 1, inf,
         "Error: In the transition t1: the reset value of x is out of range\n"},
        {"reset value beyond single precision", 1, 5, 0, 1, 1e39,
         "Error: In the transition t1: the reset value of x is out of range\n"},
    };
    for (const Case& c : cases) {
        PathModel m = chainModel("A", {"x"}, 2);
        m.reset("t1", "x", c.resetValue);
        m.flow("s2", "x", c.flowRate, 1);
        m.invariant("s2", {{c.invariantCoefficient, "x"}}, none, c.invariantUpper);
        m.guard("t2", {{1, "x"}}, c.guardLower, none);
        const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2"});
        EXPECT_EQ(e.errors, c.error) << c.what;
        // The answer is 1 exactly when a message is expected.
        EXPECT_EQ(e.result, std::string(c.error).empty() ? 0 : 1) << c.what;
        if (e.result == 0) {
            const LpRow& guardRow = e.program.rows().back();
            // A guard lower bound of -inf means no bound and stays -inf; finite bounds pass
            // unchanged.
            EXPECT_EQ(guardRow.lower, std::isinf(c.guardLower) ? -inf : c.guardLower) << c.what;
            // No row may carry a NaN bound.
            for (const LpRow& r : e.program.rows())
                EXPECT_FALSE(std::isnan(r.lower) || std::isnan(r.upper)) << c.what;
        }
    }
}

TEST(PathEncode, AnAutomatonNameWithUnderscoresKeepsThePositionLast) {
    PathModel m = chainModel("my_aut", {"x"}, 3);
    m.reset("t1", "x", 0);
    const Encoded e = encode(m, {"s0", "t1", "s1", "t2", "s2", "t3", "s3"});
    ASSERT_EQ(e.result, 0);
    // With one variable over three steps, index 2 is x at position 3 and index 5 is the time of
    // stay 3. The underscores in "my_aut" stay, so the position must remain the last field.
    EXPECT_EQ(e.program.variables()[2].name, "my_aut_v_1_3");
    EXPECT_EQ(e.program.variables()[5].name, "my_aut_t_3");
}

} // namespace
