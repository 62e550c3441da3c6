// The LP layer's verdicts are exact: a program is feasible iff it has a solution in
// rational arithmetic over its doubles as stored, whatever GLPK's tolerances make of it.

#include "ExactBasis.h"
#include "LinearProgram.h"
#include "LpExactSolve.h"
#include "ExactNumber.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The whole program decided by the exact solver alone, without GLPK.
bool exactlyFeasible(const LpProblem& p) {
    std::vector<int> rows, variables;
    for (std::size_t i = 0; i < p.rows().size(); ++i)
        rows.push_back(static_cast<int>(i));
    for (std::size_t j = 0; j < p.variables().size(); ++j)
        variables.push_back(static_cast<int>(j));
    const LpActivity all{std::vector<char>(p.rows().size(), 1),
                         std::vector<char>(p.variables().size(), 1)};
    return decideExactly(p, all, rows, variables);
}

struct ExactCase {
    const char* what;
    LpProblem program;
    bool feasible;
};

std::vector<ExactCase> exactCases() {
    std::vector<ExactCase> cases;
    const double third = 1.0 / 3.0; // just below 1/3
    {
        // x fixed at 1 cannot meet (1 + 2^-36) x <= 1; GLPK's glp_exact, which rounds the
        // coefficient to a simple fraction first, answered feasible.
        LpProblem p;
        const int x = p.addVariable("x", 1, 1);
        p.addRow("r", -LP_INFINITY, {{x, 1 + std::ldexp(1.0, -36)}}, 1);
        cases.push_back({"(1 + 2^-36) x <= 1 with x fixed at 1", p, false});
    }
    {
        LpProblem p;
        const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
        p.addRow("fix", 1, {{x, 1}}, 1);
        p.addRow("r", -LP_INFINITY, {{x, 1 + std::ldexp(1.0, -36)}}, 1);
        cases.push_back({"the same with x fixed by a row", p, false});
    }
    {
        // Every solution lies within 1e-12 of x's bound 0 and of y's bound 1.
        LpProblem p;
        const int x = p.addVariable("x", 0, LP_INFINITY);
        const int y = p.addVariable("y", -LP_INFINITY, 1);
        p.addRow("low", 4e-13, {{x, 1}}, LP_INFINITY);
        p.addRow("high", -LP_INFINITY, {{x, 1}}, 5e-13);
        p.addRow("sum", 1 + 4e-13 - 1e-12, {{x, 1}, {y, 1}}, LP_INFINITY);
        cases.push_back({"solutions only within 1e-12 of bounds", p, true});
    }
    {
        LpProblem p;
        const int x = p.addVariable("x", 0, LP_INFINITY);
        const int y = p.addVariable("y", -LP_INFINITY, 1);
        p.addRow("low", 4e-13, {{x, 1}}, LP_INFINITY);
        p.addRow("sum", 1 + 6e-13, {{x, 1}, {y, 1}}, LP_INFINITY);
        p.addRow("high", -LP_INFINITY, {{x, 1}}, 5e-13);
        cases.push_back({"the same pushed 1e-13 past them", p, false});
    }
    for (const double upper : {third, std::nextafter(third, 1.0)}) {
        // 3x >= 1 and x <= upper: the certificate (1/3, -1) leaves 3 * third - 1, tiny
        // but not zero, on the free variable x.
        LpProblem p;
        const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
        p.addRow("a", 1, {{x, 3}}, LP_INFINITY);
        p.addRow("b", -LP_INFINITY, {{x, 1}}, upper);
        cases.push_back({upper == third ? "free variable, tiny combined coefficient, below 1/3"
                                        : "free variable, tiny combined coefficient, above 1/3",
                         p, upper != third});
    }
    return cases;
}

TEST(LpExact, VerdictsOnNumbersBelowGlpksTolerances) {
    for (const ExactCase& c : exactCases()) {
        ASSERT_EQ(exactlyFeasible(c.program), c.feasible) << c.what << " (exact solver)";
        for (LpMethod method : {LpMethod::Dual, LpMethod::Primal})
            for (LpSubsetKind kind : {LpSubsetKind::Irreducible, LpSubsetKind::Stretch}) {
                const LpOutcome o = checkFeasibility(c.program, method, kind);
                EXPECT_EQ(o.feasible, c.feasible) << c.what;
                if (!o.feasible) {
                    EXPECT_FALSE(exactlyFeasible(lptest::restrictTo(c.program, o.subset)))
                        << c.what << ": the subset alone must be infeasible";
                }
            }
    }
}

// GLPK's final basis recomputed in rationals: substitution along a chain, elimination
// where two equations share their unknowns, and no answer for a singular system.
TEST(LpExactBasis, BasicSolutionsAreExactAndSingularSystemsHaveNone) {
    const double a = static_cast<double>(1.0000001f);
    // x0 = 1 (non-basic); x1 - a x0 = 0; x2 + x3 = x1 and x2 - x3 = 1 (coupled).
    std::vector<BasisEquation> equations{
        {{{1, 1}, {0, -a}}, 0},
        {{{2, 1}, {3, 1}, {1, -1}}, 0},
        {{{2, 1}, {3, -1}}, 1},
    };
    std::vector<char> known{1, 0, 0, 0};
    std::vector<mpq_class> values(4);
    values[0] = 1;
    ASSERT_TRUE(solveBasisExactly(equations, known, values));
    const mpq_class x1 = exactValue(a);
    EXPECT_EQ(values[1], x1);
    EXPECT_EQ(values[2], (x1 + 1) / 2);
    EXPECT_EQ(values[3], (x1 - 1) / 2);

    // x2 + x3 = 0 and 2 x2 + 2 x3 = 1: no solution.
    std::vector<BasisEquation> singular{{{{0, 1}, {1, 1}}, 0}, {{{0, 2}, {1, 2}}, 1}};
    std::vector<char> none(2, 0);
    std::vector<mpq_class> unsolved(2);
    EXPECT_FALSE(solveBasisExactly(singular, none, unsolved));
}

// Values close together in single precision, as the model reader stores them.
double closeValue(std::mt19937& rng) {
    static const float values[] = {1.0f,        1.0000001f, 0.99999994f, 1.0000002f, 1e-8f,
                                   1e6f,        0.5f,       2.0f,        0.1f,       3.0000002f,
                                   0.99999988f, 0.0f};
    const float v = values[std::uniform_int_distribution<int>(0, 11)(rng)];
    return std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? -double(v) : double(v);
}

// Random chain automata with two variables over such numbers, and their full path.
lptest::RandomPath closeNumbersPath(std::mt19937& rng) {
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    const int steps = uniform(1, 4);
    lptest::RandomPath result;
    result.model = std::make_unique<lptest::PathModel>(
        lptest::chainModel("C", {"x", "y"}, steps));
    lptest::PathModel& m = *result.model;
    auto terms = [&] {
        std::vector<lptest::Term> t{{closeValue(rng), "x"}};
        if (uniform(0, 1) == 0)
            t.push_back({closeValue(rng), "y"});
        return t;
    };
    auto bound = [&]() -> lptest::Bound {
        if (uniform(0, 2) == 0)
            return lptest::none;
        return closeValue(rng);
    };
    for (int k = 1; k <= steps; ++k) {
        const std::string loc = "s" + std::to_string(k);
        const std::string label = "t" + std::to_string(k);
        for (const char* v : {"x", "y"}) {
            if (k == 1 || uniform(0, 2) == 0)
                m.reset(label, v, closeValue(rng));
            const double a = closeValue(rng), b = closeValue(rng);
            m.flow(loc, v, std::min(a, b), std::max(a, b));
        }
        for (int i = uniform(0, 2); i > 0; --i) {
            const lptest::Bound low = bound(), high = bound();
            if (!low || !high || *low <= *high)
                m.invariant(loc, terms(), low, high);
        }
        if (k >= 2 && uniform(0, 1) == 0)
            m.guard(label, terms(), bound(), bound());
    }
    m.finish();
    result.path = m.path(lptest::chainPath(steps));
    return result;
}

TEST(LpExact, RandomPathProgramsOverCloseNumbersAgreeWithTheExactSolver) {
    std::mt19937 rng(20261217);
    int feasible = 0, infeasible = 0;
    for (int n = 0; n < 400; ++n) {
        lptest::RandomPath rp = closeNumbersPath(rng);
        LpProblem program;
        Verification encoder;
        testing::internal::CaptureStderr();
        const int encoded = encoder.pathEncode(program, &rp.model->automaton(), rp.path.data(),
                                               static_cast<int>(rp.path.size()));
        testing::internal::GetCapturedStderr();
        if (encoded != 0)
            continue; // a contradictory invariant: no program to decide
        const bool exact = exactlyFeasible(program);
        (exact ? feasible : infeasible) += 1;
        const LpOutcome o = checkFeasibility(program, LpMethod::Dual, LpSubsetKind::Stretch);
        ASSERT_EQ(o.feasible, exact) << "program " << n;
        if (!o.feasible) {
            ASSERT_FALSE(exactlyFeasible(lptest::restrictTo(program, o.subset)))
                << "program " << n << ": the stretch's subset alone must be infeasible";
        }
    }
    // The numbers must give both verdicts often enough to mean something.
    EXPECT_GE(feasible, 50);
    EXPECT_GE(infeasible, 50);
}

// A path along which x and z are reset to r and q as they enter s2, while y enters it at
// d / c, fixed by the guard c y == d of the step before; s2's invariant
// a x + e z + y <= B (or >= B) is then checked at the start of the stay, and y's rate in s2
// lets the end of the stay meet it whenever the start does. B lies within a few units in
// the last place of the value entering it, so the program is feasible exactly when
// a r + e q + d / c meets B, decided here in rationals from the model's numbers alone.
struct EnteringCase {
    lptest::RandomPath path;
    bool feasible;
};

float nearbyFloat(float value, int ulps) {
    const float toward = ulps < 0 ? -INFINITY : INFINITY;
    for (int i = 0; i < std::abs(ulps); ++i)
        value = std::nextafter(value, toward);
    return value;
}

EnteringCase enteringInvariant(std::mt19937& rng) {
    auto pick = [&](std::initializer_list<float> values) {
        const int i = std::uniform_int_distribution<int>(0, int(values.size()) - 1)(rng);
        return *(values.begin() + i);
    };
    const float a = pick({1.0f, 3.0f, 0.3f, -2.5f, 1.0000001f, 7.0f});
    const float e = pick({1.0f, 0.7f, -0.1f, 3.0000002f});
    const float r = pick({0.1f, 0.2f, 0.7f, 1.1f, 1e-3f, 1e6f});
    const float q = pick({0.0f, 0.3f, 0.9f, 2.3f});
    const float c = pick({1.0f, 3.0f, 7.0f, 13.0f});
    const float d = pick({0.6f, 2.6f, 11.7f, 22.1f, 0.8f, 1.0f});
    const bool upper = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
    const mpq_class entering = exactValue(a) * exactValue(r) + exactValue(e) * exactValue(q) +
                               exactValue(d) / exactValue(c);
    const float bound =
        nearbyFloat(static_cast<float>(entering.get_d()), std::uniform_int_distribution<int>(-3, 3)(rng));

    EnteringCase result;
    result.path.model =
        std::make_unique<lptest::PathModel>(lptest::chainModel("E", {"x", "y", "z"}, 2));
    lptest::PathModel& m = *result.path.model;
    for (const char* v : {"x", "y", "z"})
        m.reset("t1", v, 0);
    m.flow("s1", "x", 0, 0);
    m.flow("s1", "y", 1, 1);
    m.flow("s1", "z", 0, 0);
    m.guard("t2", {{c, "y"}}, d, d);
    m.reset("t2", "x", r);
    m.reset("t2", "z", q);
    m.flow("s2", "x", 0, 0);
    m.flow("s2", "y", upper ? -1 : 1, upper ? -1 : 1);
    m.flow("s2", "z", 0, 0);
    const std::vector<lptest::Term> terms{{a, "x"}, {e, "z"}, {1, "y"}};
    if (upper)
        m.invariant("s2", terms, lptest::none, bound);
    else
        m.invariant("s2", terms, bound, lptest::none);
    m.finish();
    result.path.path = m.path(lptest::chainPath(2));
    result.feasible = upper ? entering <= exactValue(bound) : entering >= exactValue(bound);
    return result;
}

TEST(LpExact, ResetValuesEnteringInvariantsWithinUlpsOfTheirBounds) {
    std::mt19937 rng(20261217);
    int feasible = 0, infeasible = 0;
    for (int n = 0; n < 300; ++n) {
        EnteringCase ec = enteringInvariant(rng);
        LpProblem program;
        Verification encoder;
        ASSERT_EQ(encoder.pathEncode(program, &ec.path.model->automaton(), ec.path.path.data(),
                                     static_cast<int>(ec.path.path.size())),
                  0);
        (ec.feasible ? feasible : infeasible) += 1;
        for (LpSubsetKind kind : {LpSubsetKind::Irreducible, LpSubsetKind::Stretch}) {
            const LpOutcome o = checkFeasibility(program, LpMethod::Dual, kind);
            ASSERT_EQ(o.feasible, ec.feasible) << "case " << n;
            if (!o.feasible) {
                ASSERT_FALSE(exactlyFeasible(lptest::restrictTo(program, o.subset)))
                    << "case " << n << ": the subset alone must be infeasible";
            }
        }
    }
    EXPECT_GE(feasible, 60);
    EXPECT_GE(infeasible, 60);
}

} // namespace
