#include "LpVerdictCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LpActivity allActive(const LpProblem& p) {
    return {std::vector<char>(p.rows().size(), 1), std::vector<char>(p.variables().size(), 1)};
}

// x >= lower (row 0), x <= 10 (row 1), x - y = 0 (row 2), y >= 0 as a bound.
LpProblem twoSided(double lower) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int y = p.addVariable("y", 0, LP_INFINITY);
    p.addRow("low", lower, {{x, 1}}, LP_INFINITY);
    p.addRow("high", -LP_INFINITY, {{x, 1}}, 10);
    p.addRow("link", 0, {{x, 1}, {y, -1}}, 0);
    return p;
}

TEST(LpCertificateCheck, ProvesExactlyWithTheRightMultipliers) {
    struct Case {
        const char* what;
        double lower;
        std::vector<RowMultiplier> multipliers;
        bool relaxHigh;
        bool proven;
    };
    const Case cases[] = {
        {"plain contradiction", 11, {{0, 1}, {1, -1}}, false, true},
        {"scaled multipliers", 11, {{0, -0.25}, {1, 0.25}}, false, true},
        {"single precision gap", static_cast<double>(10.000001f), {{0, 1}, {1, -1}}, false, true},
        {"gap of one rounding of 10", 10 + 2e-15, {{0, 1}, {1, -1}}, false, true},
        {"touching bounds", 10, {{0, 1}, {1, -1}}, false, false},
        {"same sign multipliers", 11, {{0, 1}, {1, 1}}, false, false},
        {"needs a relaxed row", 11, {{0, 1}, {1, -1}}, true, false},
        {"one multiplier only", 11, {{0, 1}}, false, false},
        {"no multipliers", 11, {}, false, false},
        {"multipliers that leave a free variable", 11, {{0, 1}, {2, -1}}, false, false},
        {"infinite multiplier", 11, {{0, LP_INFINITY}, {1, -1}}, false, false},
    };
    for (const Case& c : cases) {
        const LpProblem p = twoSided(c.lower);
        LpActivity active = allActive(p);
        if (c.relaxHigh)
            active.row[1] = 0;
        EXPECT_EQ(checkCertificate(p, active, c.multipliers).proven, c.proven) << c.what;
    }
}

// Through the link row the upper bound reaches x only via y's bound: the support lists
// the bound that the certificate leans on, and nothing it does not use.
TEST(LpCertificateCheck, SupportHoldsTheRowsAndBoundsUsed) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    const int y = p.addVariable("y", 0, LP_INFINITY);
    const int z = p.addVariable("z", 0, 1);
    p.addRow("x low", -LP_INFINITY, {{x, 1}}, -1); // x <= -1
    p.addRow("link", 0, {{x, 1}, {y, -1}}, 0);     // x = y
    p.addRow("unused", 0, {{z, 1}}, 1);
    const CertificateCheck c = checkCertificate(p, allActive(p), {{0, -1}, {1, 1}});
    ASSERT_TRUE(c.proven);
    std::vector<std::string> support;
    for (const LpMember& m : c.support)
        support.push_back(memberName(p, m));
    EXPECT_EQ(support, (std::vector<std::string>{"x low", "link", "y"}));

    LpActivity noBound = allActive(p);
    noBound.bound[y] = 0;
    EXPECT_FALSE(checkCertificate(p, noBound, {{0, -1}, {1, 1}}).proven);
}

// Multipliers read from a floating-point tableau leave tiny residues on variables that
// should cancel. A residue on a free variable, however small, leaves that side of the
// identity unbounded: no proof, and the rows it names go to the exact solver.
TEST(LpCertificateCheck, ResiduesOnFreeVariablesAreNoProof) {
    LpProblem p;
    const int x = p.addVariable("x", -LP_INFINITY, LP_INFINITY);
    p.addRow("a", 1, {{x, 3}}, LP_INFINITY);  // 3x >= 1
    p.addRow("b", -LP_INFINITY, {{x, 1}}, 0); // x <= 0
    const double third = 1.0 / 3.0;           // 3 * third is not exactly 1
    const CertificateCheck residue = checkCertificate(p, allActive(p), {{0, third}, {1, -1}});
    EXPECT_FALSE(residue.proven);
    EXPECT_EQ(residue.support.size(), 2u);
    EXPECT_TRUE(checkCertificate(p, allActive(p), {{0, 1}, {1, -3}}).proven);
}

TEST(LpPointCheck, RowsAndBoundsAreMetExactly) {
    LpProblem p;
    const int x = p.addVariable("x", 0, 10);
    p.addRow("r", 1, {{x, 2}}, 4);
    struct Case {
        double x;
        bool rowActive, boundActive;
        bool meets;
    };
    const Case cases[] = {
        {1, true, true, true},
        {0.5, true, true, true},
        {2, true, true, true},
        {0.4999, true, true, false},
        {2.0001, true, true, false},
        {2 + 1e-12, true, true, false},
        {0.5 - 1e-16, true, true, false},
        {static_cast<double>(2.000001f), true, true, false},
        {-1, false, true, false},
        {-1, false, false, true},
        {11, false, false, true},
        {3, true, false, false},
    };
    for (const Case& c : cases) {
        LpActivity a{{c.rowActive}, {c.boundActive}};
        EXPECT_EQ(pointMeetsRows(p, a, {0}, {x}, {c.x}), c.meets) << c.x;
    }
}

} // namespace
