// The proof step of velkor-iimc with our stand-ins in the places of smvtoaig and
// iimc-hwmcc13: the checker's digit answers the question the model file asks.
#include "support/proof_back_end.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

class StandinProof : public ProofDirectoryTest {
protected:
    void SetUp() override {
        ProofDirectoryTest::SetUp();
        fs::create_symlink(VELKOR_SMVTOAIG, here_ / "smvtoaig");
        fs::create_symlink(VELKOR_IIMC_CHECK, here_ / "iimc-hwmcc13");
    }
};

TEST_F(StandinProof, DigitFollowsTheStretches) {
    const struct {
        const char* what;
        std::vector<std::vector<const char*>> stretches;
        const char* digit;
    } cases[] = {
        {"the only way on is forbidden", {{"a", "b"}}, "0"},
        {"a loop that leads nowhere else is forbidden", {{"b", "a"}}, "1"},
        {"both ways out of b are forbidden", {{"b", "a"}, {"a", "b", "t"}}, "0"},
        {"no stretch", {}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = automaton("A", {"a", "b", "t"}, "a", {{"a", "b"}, {"b", "t"}, {"b", "a"}});
        nusmv proof(a.get(), a->searchState("t")->ID);
        for (const auto& stretch : c.stretches)
            forbid(proof, *a, stretch);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(proof.proof());
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(err, "");
        const std::string d = here_.string();
        EXPECT_EQ(out, d + "/smvtoaig -L " + d + "/ltl2smv " + d + "/proof/A.smv >" + d +
                           "/proof/A.aig\n" + c.digit +
                           "\n\n0 means the LTL specification is true while 1 means flase\n");
    }
}

} // namespace
