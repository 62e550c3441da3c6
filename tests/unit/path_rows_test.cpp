// The row families of one path program, each called alone, as a caller that compares
// the rows of alternative transitions does.
#include "PathRows.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

using lptest::chainModel;
using lptest::none;
using lptest::PathModel;

// An invariant of s2 that the model cannot hold, entered by t2, which resets x only: the
// start-of-stay rows refuse it as the end-of-stay rows do, with the same message, and
// add no row.
TEST(PathRows, StartOfStayRowsCheckTheirNumbersAlone) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double x, y; // the invariant's coefficients of x and y
    } cases[] = {
        {"an infinite coefficient of a reset variable", infinity, 1},
        {"an infinite coefficient of a variable that is not reset", 1, -infinity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathModel m = chainModel("A", {"x", "y"}, 2);
        m.reset("t2", "x", 1);
        m.invariant("s2", {{c.x, "x"}, {c.y, "y"}}, none, 5);
        const Automaton& a = m.finish();

        LpProblem program;
        std::ostringstream start, end;
        PathRows rows(program, a, 2, &start);
        rows.addCopiesAndDwellTimes();
        EXPECT_FALSE(rows.addStartOfStayInvariantRows(2, m.state("s2"), m.edge("t2")));
        EXPECT_TRUE(program.rows().empty());

        LpProblem other;
        PathRows reference(other, a, 2, &end);
        reference.addCopiesAndDwellTimes();
        EXPECT_FALSE(reference.addEndOfStayInvariantRows(2, m.state("s2")));
        EXPECT_NE(end.str(), "");
        EXPECT_EQ(start.str(), end.str());
    }
}

} // namespace
