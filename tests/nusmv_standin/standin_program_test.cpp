#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct StandinRun {
    int status;
    std::string out;
    std::string err;
};

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the built stand-in with the given argument text (already quoted for the shell).
StandinRun run_standin(const std::string& arguments) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("velkor-nusmv-run-" + std::to_string(::getpid()));
    const std::string out = base.string() + ".out", err = base.string() + ".err";
    const std::string command = std::string("'") + VELKOR_NUSMV_STANDIN + "' " + arguments + " >'" +
                                out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    StandinRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

std::string fixture(const std::string& name) {
    return std::string("'") + VELKOR_SMV_FIXTURES + "/" + name + "'";
}

TEST(StandinProgram, SpecificationTrue) {
    const StandinRun run = run_standin(fixture("cut_by_stretch.smv"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "-- specification !((G !(a&X b))&(F t)) is true\n");
    EXPECT_EQ(run.err, "");
}

TEST(StandinProgram, SpecificationFalse) {
    const StandinRun run = run_standin(fixture("open_route.smv"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "-- specification !((G !(a&X t))&(G !(i&X a))&(F t)) is false\n");
    EXPECT_EQ(run.err, "");
}

struct RejectionCase {
    const char* what;
    std::string arguments;
    std::string message;
};

TEST(StandinProgram, Rejections) {
    const std::string dir = VELKOR_SMV_FIXTURES;
    const RejectionCase cases[] = {
        {"malformed model", fixture("malformed_successors.smv"),
         "velkor-nusmv: " + dir + "/malformed_successors.smv:14:18: expected \"}\"\n"},
        {"missing file", fixture("absent.smv"),
         "velkor-nusmv: cannot open " + dir + "/absent.smv: No such file or directory\n"},
        {"a directory", fixture(""), "velkor-nusmv: cannot read " + dir + "/: Is a directory\n"},
        {"no argument", "", "Usage: velkor-nusmv <model file>\n"},
        {"two arguments", fixture("open_route.smv") + " " + fixture("open_route.smv"),
         "Usage: velkor-nusmv <model file>\n"},
    };
    for (const RejectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const StandinRun run = run_standin(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

} // namespace
