/*
 * Runs nusmv::proof() with a model-checker program linked as NuSMV into the fixture's working
 * directory. The automaton has two routes from i to t, and each test forbids stretches of
 * locations. The proof holds only when the forbidden stretches cut every route to the target.
 */
#include "support/proof_back_end.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

// The proof step with our stand-in model checker linked as NuSMV in the working directory.
class NusmvWithStandIn : public ProofDirectoryTest {
protected:
    void SetUp() override {
        ProofDirectoryTest::SetUp();
        // The link is placed in here_, so the proof step finds NuSMV in its working directory.
        std::filesystem::create_symlink(VELKOR_NUSMV_STANDIN, here_ / "NuSMV");
        // Two routes from i to t: through a and through b.
        automaton_ = automaton("plant", {"i", "a", "b", "t"}, "i",
                               {{"i", "a"}, {"i", "b"}, {"a", "t"}, {"b", "t"}, {"t", "i"}});
    }

    void forbid(nusmv& proof, std::initializer_list<const char*> stretch) {
        test_support::forbid(proof, *automaton_, stretch);
    }

    std::unique_ptr<Automaton> automaton_;
};

TEST_F(NusmvWithStandIn, RouteLeftOpenMeansNoProof) {
    nusmv proof(automaton_.get(), automaton_->searchState("t")->ID);
    // Forbidding a then t blocks only the route through a; i, b, t stays open.
    forbid(proof, {"a", "t"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(proof.proof());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(NusmvWithStandIn, StretchesThatCutEveryRouteProveUnreachability) {
    nusmv proof(automaton_.get(), automaton_->searchState("t")->ID);
    forbid(proof, {"a", "t"});
    forbid(proof, {"i", "b"});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(proof.proof());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(NusmvWithStandIn, TargetThatIsTheInitialLocation) {
    nusmv proof(automaton_.get(), automaton_->searchState("i")->ID);
    forbid(proof, {"a", "t"});
    forbid(proof, {"i", "b"});
    EXPECT_FALSE(proof.proof());
    // The target is where the run starts, so cutting routes into it proves nothing. Forbidding the
    // stretch of i alone does prove it.
    forbid(proof, {"i"});
    EXPECT_TRUE(proof.proof());
}

} // namespace
