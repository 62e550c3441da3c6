#include "support/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the built stand-in with the given arguments.
ProgramRun run_standin(const std::vector<std::string>& arguments) {
    return run_program(VELKOR_NUSMV_STANDIN, arguments, ".");
}

std::string fixture(const std::string& name) {
    return std::string(VELKOR_SMV_FIXTURES) + "/" + name;
}

TEST(StandinProgram, PropertyTrue) {
    const ProgramRun run = run_standin({fixture("cut_by_stretch.smv")});
    EXPECT_EQ(run.status, 0);
    // The property is printed as read from the file, so the verdict line names the model's own
    // specification.
    EXPECT_EQ(run.out, "-- specification !((G !(a&X b))&(F t)) is true\n");
    EXPECT_EQ(run.err, "");
}

TEST(StandinProgram, PropertyFalse) {
    const ProgramRun run = run_standin({fixture("open_route.smv")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "-- specification !((G !(a&X t))&(G !(i&X a))&(F t)) is false\n");
    EXPECT_EQ(run.err, "");
}

struct RejectionCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string message;
};

// Exactly one argument is accepted; none or two give the usage line. fixture("") names the
// directory itself with a trailing slash, which opens but cannot be read, hence "cannot read"
// rather than "cannot open".
TEST(StandinProgram, Rejections) {
    const std::string dir = VELKOR_SMV_FIXTURES;
    const RejectionCase cases[] = {
        {"malformed model",
         {fixture("malformed_successors.smv")},
         "velkor-nusmv: " + dir + "/malformed_successors.smv:14:18: expected \"}\"\n"},
        {"missing file",
         {fixture("absent.smv")},
         "velkor-nusmv: cannot open " + dir + "/absent.smv: No such file or directory\n"},
        {"a directory", {fixture("")}, "velkor-nusmv: cannot read " + dir + "/: Is a directory\n"},
        {"no argument", {}, "Usage: velkor-nusmv <model file>\n"},
        {"two arguments",
         {fixture("open_route.smv"), fixture("open_route.smv")},
         "Usage: velkor-nusmv <model file>\n"},
    };
    for (const RejectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = run_standin(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

} // namespace
