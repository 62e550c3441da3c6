// The one test outside the LP layer's sources that speaks to GLPK directly: it makes
// GLPK fail on purpose to show that the layer's guard turns the failure into LpError.
#include "GlpkModel.h"

#include <glpk.h>
#include <gtest/gtest.h>

#include <string>

namespace {

void addNegativeRowCount(void*) {
    glp_prob* p = glp_create_prob();
    glp_add_rows(p, -1); // GLPK treats this as a fatal error
}

LpProblem smallInfeasible() {
    LpProblem p;
    const int x = p.addVariable("x", 0, LP_INFINITY);
    p.addRow("r", -LP_INFINITY, {{x, 1}}, -1);
    return p;
}

TEST(LpGlpkGuard, AGlpkErrorBecomesLpErrorAndTheLayerGoesOn) {
    const LpProblem p = smallInfeasible();
    // A model that lives across the failure: its GLPK object dies with the environment
    // and its destructor must not touch it again (the sanitizer build would see it).
    GlpkModel survivor(p, {0}, {0}, LpMethod::Dual);
    ASSERT_FALSE(survivor.solve());

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        runGuardedGlpk("testing", addNegativeRowCount, nullptr);
        ADD_FAILURE() << "no LpError";
    } catch (const LpError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("while testing"), std::string::npos) << text;
        EXPECT_NE(text.find("glp_add_rows"), std::string::npos) << text;
    }

    // GLPK's environment comes back on the next use, still silent.
    const LpOutcome o = checkFeasibility(p, LpMethod::Dual);
    EXPECT_FALSE(o.feasible);
    EXPECT_EQ(o.subset.size(), 2u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
