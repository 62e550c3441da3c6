// The translator and the checker together must decide every property as an
// explicit search does, and as the NuSMV stand-in does on velkor's file of the same
// skeleton.
#include "skeleton.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "tool_runs.h"

#include <gtest/gtest.h>

namespace {

using test_support::write_file;

// "is true" / "is false" from the NuSMV stand-in's verdict line; "" when there is none.
std::string nusmv_verdict(const Skeleton& s) {
    ScratchDirectory dir;
    const std::string model = dir.path() + "/model.smv";
    write_file(model, enumerated_smv(s));
    ProgramRun run = run_program(VELKOR_NUSMV, {model}, dir.path());
    std::string line = first_line(run.out);
    for (const char* verdict : {"is true", "is false"}) {
        const std::string v = verdict;
        if (line.size() >= v.size() && line.compare(line.size() - v.size(), v.size(), v) == 0)
            return v;
    }
    return "";
}

// Each seed is one batch of random skeletons; the batches run as separate tests.
class ToolsAgreement : public testing::TestWithParam<unsigned> {};

TEST_P(ToolsAgreement, RandomSkeletons) {
    std::mt19937 rng(GetParam());
    int holds = 0, fails = 0;
    for (int i = 0; i < 25; ++i) {
        Skeleton s = random_skeleton(rng);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + describe(s));
        const bool expected = property_holds(s);
        (expected ? holds : fails)++;

        CheckerRun run = translate_and_check(onehot_smv(s));
        ASSERT_EQ(run.translator_status, 0) << run.translator_err;
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(first_line(run.out), expected ? "0" : "1");
        EXPECT_EQ(nusmv_verdict(s), expected ? "is true" : "is false");
    }
    // The generator must give both answers often enough for the comparison to mean much.
    EXPECT_GE(holds, 5);
    EXPECT_GE(fails, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ToolsAgreement, testing::Values(11u, 23u, 37u, 41u));

} // namespace
