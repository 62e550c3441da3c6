/*
 * Property tests over random path programs. For each infeasible program, the returned subset must
 * be infeasible alone and feasible without any one member. Its stretch of positions must also turn
 * feasible when cut by one position at either end. For feasible draws, the returned point is
 * checked by meets, a tolerance test kept apart from the layer.
 */
#include "LinearProgram.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using lptest::restrictTo;
using lptest::spanOf;

// Checked here, apart from the layer: the point meets every row and bound of p.
testing::AssertionResult meets(const LpProblem& p, const std::vector<double>& x) {
    // The tolerance is 1e-7 times the magnitude, with at least 1e-7 absolute; a value of 1e6 gets
    // 0.1.
    auto within = [](double value, double lower, double upper, double size) {
        const double tolerance = 1e-7 * std::max(1.0, size);
        return value >= lower - tolerance && value <= upper + tolerance;
    };
    for (std::size_t j = 0; j < p.variables().size(); ++j) {
        const LpVariable& v = p.variables()[j];
        if (!within(x[j], v.lower, v.upper, std::fabs(x[j])))
            return testing::AssertionFailure() << "bound of " << v.name << " missed";
    }
    for (const LpRow& row : p.rows()) {
        // size sums the absolute products, so large cancelling terms widen the tolerance even when
        // the row's total is small.
        double value = 0, size = 0;
        for (const LpTerm& t : row.terms) {
            value += t.coefficient * x[t.variable];
            size += std::fabs(t.coefficient * x[t.variable]);
        }
        if (!within(value, row.lower, row.upper, size))
            return testing::AssertionFailure() << "row " << row.name << " missed";
    }
    return testing::AssertionSuccess();
}

// Keeps every variable bound and row whose span lies wholly within first..last, so the restricted
// program stands for that window of the path.
std::vector<LpMember> membersWithin(const LpProblem& p, int first, int last) {
    std::vector<LpMember> inside;
    for (std::size_t j = 0; j < p.variables().size(); ++j)
        if (p.variables()[j].span.first >= first && p.variables()[j].span.last <= last)
            inside.push_back({LpMember::Kind::VariableBounds, static_cast<int>(j)});
    for (std::size_t i = 0; i < p.rows().size(); ++i)
        if (p.rows()[i].span.first >= first && p.rows()[i].span.last <= last)
            inside.push_back({LpMember::Kind::Row, static_cast<int>(i)});
    return inside;
}

// The subset of every infeasible random path program is infeasible on its own,
// feasible without any one of its members, and its stretch cannot be shortened.
TEST(LpIrreducibleSubset, HoldsOnManyRandomInfeasiblePathPrograms) {
    std::mt19937 rng(20240611);
    int infeasible = 0;
    // The loop stops after 150 infeasible programs or 1500 draws, and the final check requires
    // that 150 were reached. The method alternates with the attempt's parity.
    for (int attempt = 0; attempt < 1500 && infeasible < 150; ++attempt) {
        lptest::RandomProgram drawn = lptest::randomPathProgram(rng);
        ASSERT_EQ(drawn.encoded, 0);
        const LpProblem& program = drawn.program;
        const LpMethod method = attempt % 2 ? LpMethod::Primal : LpMethod::Dual;
        const LpOutcome outcome = checkFeasibility(program, method);
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        if (outcome.feasible) {
            ASSERT_TRUE(meets(program, outcome.point));
            continue;
        }
        ++infeasible;
        const std::vector<LpMember>& subset = outcome.subset;
        ASSERT_FALSE(subset.empty());

        const LpProblem alone = restrictTo(program, subset);
        EXPECT_FALSE(checkFeasibility(alone, LpMethod::Dual).feasible);
        EXPECT_FALSE(solveOnce(alone, LpMethod::Primal));

        // Drops each member once, on its own, checking irreducibility member by member.
        for (std::size_t drop = 0; drop < subset.size(); ++drop) {
            std::vector<LpMember> rest = subset;
            rest.erase(rest.begin() + static_cast<long>(drop));
            const LpProblem fewer = restrictTo(program, rest);
            const LpOutcome o = checkFeasibility(fewer, LpMethod::Dual);
            ASSERT_TRUE(o.feasible) << "still infeasible without member " << drop;
            EXPECT_TRUE(meets(fewer, o.point));
        }

        const LpSpan stretch = spanOf(program, subset);
        // A stretch of one position cannot be shortened. Otherwise each window one position
        // shorter at either end must already be feasible.
        if (stretch.first < stretch.last) {
            for (const auto& window : {std::pair<int, int>{stretch.first + 1, stretch.last},
                                       std::pair<int, int>{stretch.first, stretch.last - 1}}) {
                const LpProblem shorter =
                    restrictTo(program, membersWithin(program, window.first, window.second));
                const LpOutcome o = checkFeasibility(shorter, LpMethod::Dual);
                EXPECT_TRUE(o.feasible) << "positions " << window.first << ".." << window.second
                                        << " are infeasible already";
            }
        }
    }
    EXPECT_EQ(infeasible, 150);
}

} // namespace
