#include "LinearProgram.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using lptest::restrictTo;

// The stretch as a pair, so that a failed comparison shows both ends.
std::pair<int, int> stretchOf(const LpProblem& p, const std::vector<LpMember>& members) {
    const LpSpan s = lptest::spanOf(p, members);
    return {s.first, s.last};
}

// The path check asks only for the stretch. Its subset must be infeasible on its own and
// cover exactly the stretch of the irreducible subset, which the search blocks, and it
// must not cost more solves.
TEST(LpStretchSubset, CoversTheIrreducibleSubsetsStretchOnRandomPathPrograms) {
    std::mt19937 rng(7715);
    int infeasible = 0;
    int fewerSolves = 0;
    for (int attempt = 0; attempt < 1500 && infeasible < 150; ++attempt) {
        lptest::RandomProgram drawn = lptest::randomPathProgram(rng);
        ASSERT_EQ(drawn.encoded, 0);
        const LpProblem& program = drawn.program;
        const LpMethod method = attempt % 2 ? LpMethod::Primal : LpMethod::Dual;
        const LpOutcome irreducible = checkFeasibility(program, method);
        const LpOutcome stretch = checkFeasibility(program, method, LpSubsetKind::Stretch);
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        ASSERT_EQ(stretch.feasible, irreducible.feasible);
        if (irreducible.feasible)
            continue;
        ++infeasible;

        ASSERT_FALSE(stretch.subset.empty());
        EXPECT_FALSE(
            checkFeasibility(restrictTo(program, stretch.subset), LpMethod::Dual).feasible);
        for (const LpMember& m : irreducible.subset)
            EXPECT_TRUE(lptest::holdsMember(stretch.subset, m)) << memberName(program, m);
        EXPECT_EQ(stretchOf(program, stretch.subset), stretchOf(program, irreducible.subset));
        EXPECT_LE(stretch.solves, irreducible.solves);
        fewerSolves += stretch.solves < irreducible.solves;
    }
    EXPECT_EQ(infeasible, 150);
    EXPECT_GT(fewerSolves, 0);
}

// Without spans there is no stretch to keep: the subset is the irreducible one, found by
// the same solves.
TEST(LpStretchSubset, WithoutSpansTheSubsetIsIrreducible) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int y = p.addVariable("y", 0, LP_INFINITY);
    p.addRow("x>=5", 5, {{x, 1}}, LP_INFINITY);
    p.addRow("x+y<=4", -LP_INFINITY, {{x, 1}, {y, 1}}, 4);
    p.addRow("x<=3", -LP_INFINITY, {{x, 1}}, 3);
    p.addRow("x<=100", -LP_INFINITY, {{x, 1}}, 100);
    const LpOutcome irreducible = checkFeasibility(p, LpMethod::Dual);
    const LpOutcome stretch = checkFeasibility(p, LpMethod::Dual, LpSubsetKind::Stretch);
    ASSERT_FALSE(stretch.feasible);
    EXPECT_EQ(stretch.subset, irreducible.subset);
    EXPECT_EQ(stretch.solves, irreducible.solves);
}

} // namespace
