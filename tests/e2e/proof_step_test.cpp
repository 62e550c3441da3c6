// The proof step of both programs, run as a user runs them, where it meets trouble: a
// proof model file or circuit that cannot be written, outside programs that must not see
// the model file, and memory that runs out.
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::read_file;
using test_support::write_file;
using test_support::write_program;

const std::string kLegend = "0 means the LTL specification is true while 1 means flase\n";

std::string parsing(const std::string& file) {
    const std::string text = "Parsing file " + file + ".";
    return "\n  " + text + "\n  " + std::string(text.size(), '-') + "\n";
}

// tank.ha at bound 2: the one route is infeasible and blocked.
const std::string kTankReport = parsing("tank.ha") +
                                "spill is not reachable under the given bound\n"
                                "LP solver: GLPK\nSolving algorithm: Concurrent\nTotal calls: 1\n";

void copy_fixture(const ScratchDirectory& dir, const std::string& name) {
    fs::copy_file(fs::path(VELKOR_E2E_FIXTURES) / name, fs::path(dir.path()) / name);
}

// A working directory with tank.ha, proof/ and velkor-iimc's stand-ins.
class IimcTrouble : public testing::Test {
protected:
    void SetUp() override {
        copy_fixture(dir_, "tank.ha");
        fs::create_directory(path("proof"));
        fs::create_symlink(VELKOR_SMVTOAIG, path("smvtoaig"));
        fs::create_symlink(VELKOR_IIMC_CHECK, path("iimc-hwmcc13"));
    }
    fs::path path(const std::string& name) const { return fs::path(dir_.path()) / name; }
    std::string command_line() const {
        const std::string d = dir_.path();
        return d + "/smvtoaig -L " + d + "/ltl2smv " + d + "/proof/tank.smv >" + d +
               "/proof/tank.aig\n";
    }
    ScratchDirectory dir_;
};

// The circuit of an earlier run on another model stays on disk. When this run's model
// file cannot be written (here a directory stands in its place, which stops root too),
// neither tool may run, and nothing may look like a verdict.
TEST_F(IimcTrouble, UnwritableModelFileRunsNoToolAndPrintsNoVerdict) {
    fs::create_directory(path("proof/tank.smv"));
    write_file(path("proof/tank.aig"), "circuit of an earlier model");

    const ProgramRun run = run_program(VELKOR_IIMC_PROGRAM, {"tank.ha", "2"}, dir_.path());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kTankReport);
    EXPECT_EQ(run.err, "Warning: cannot write the proof model file " + dir_.path() +
                           "/proof/tank.smv: Is a directory\n");
    EXPECT_EQ(read_file(path("proof/tank.aig")), "circuit of an earlier model");
}

// The translator's output file cannot be written: the checker would read nothing of
// this run, so it does not run, and no legend follows.
TEST_F(IimcTrouble, UnwritableCircuitStartsNoChecker) {
    fs::create_directory(path("proof/tank.aig"));

    const ProgramRun run = run_program(VELKOR_IIMC_PROGRAM, {"tank.ha", "2"}, dir_.path());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kTankReport + command_line());
    EXPECT_EQ(run.err, "Warning: cannot write " + dir_.path() + "/proof/tank.aig: Is a directory\n");
}

// No translator in the working directory: the checker would answer about an empty
// circuit ("the file is empty"), so it does not run, and no legend follows.
TEST_F(IimcTrouble, MissingTranslatorStartsNoChecker) {
    fs::remove(path("smvtoaig"));

    const ProgramRun run = run_program(VELKOR_IIMC_PROGRAM, {"tank.ha", "2"}, dir_.path());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kTankReport + command_line());
    EXPECT_EQ(run.err,
              "Warning: cannot run " + dir_.path() + "/smvtoaig: No such file or directory\n");
}

// Says on its error stream under which name it ran and which model files (*.ha) it
// holds open.
const char* const kDescriptorSpy = "#!/bin/sh\n"
                                   "held=$(for fd in /proc/$$/fd/*; do readlink \"$fd\"; done"
                                   " | grep '\\.ha$')\n"
                                   "echo \"$(basename \"$0\") holds: $held\" >&2\n";

struct SpyCase {
    const char* name;
    const char* program;
    std::vector<std::string> tools; // the outside programs, in the order they run
};

void PrintTo(const SpyCase& c, std::ostream* os) {
    *os << c.name;
}

class OutsidePrograms : public testing::TestWithParam<SpyCase> {};

TEST_P(OutsidePrograms, DoNotInheritTheModelFile) {
    const SpyCase& c = GetParam();
    ScratchDirectory dir;
    copy_fixture(dir, "tank.ha");
    fs::create_directory(fs::path(dir.path()) / "proof");
    std::string expected;
    for (const std::string& tool : c.tools) {
        write_program(fs::path(dir.path()) / tool, kDescriptorSpy);
        expected += tool + " holds: \n";
    }

    // The spy itself sees a model file held open for it.
    const ProgramRun control =
        run_program("/bin/sh", {"-c", "exec 7<tank.ha; exec ./" + c.tools.front()}, dir.path());
    EXPECT_EQ(control.err, c.tools.front() + " holds: " + dir.path() + "/tank.ha\n");

    const ProgramRun run = run_program(c.program, {"tank.ha", "2"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, expected);
}

const SpyCase kPrograms[] = {
    {"Velkor", VELKOR_PROGRAM, {"NuSMV"}},
    {"VelkorIimc", VELKOR_IIMC_PROGRAM, {"smvtoaig", "iimc-hwmcc13"}},
};

std::string program_name(const testing::TestParamInfo<SpyCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, OutsidePrograms, testing::ValuesIn(kPrograms), program_name);

// A chain l0 -> l1 -> ... of `locations` locations whose names carry `padding` extra
// characters, and a target t that no transition enters.
std::string chain_model(const std::string& name, int locations, std::size_t padding) {
    const std::string pad(padding, 'x');
    auto location = [&](int i) { return "l" + std::to_string(i) + pad; };
    std::string text = "automaton " + name + "\nvar: x;\nsynclabs: a;\n";
    for (int i = 0; i < locations; ++i) {
        text += "loc " + location(i) + ": while true wait { x' == 0 }\n";
        if (i + 1 < locations)
            text += "    when true sync a do { x' := 0 } goto " + location(i + 1) + ";\n";
    }
    return text + "loc t: while true wait { x' == 0 }\ninitially: " + location(0) +
           ";\nend\nforbidden = " + name + ".{t};\n";
}

struct MemoryCase {
    const char* name;
    int locations;
    std::size_t padding;
    const char* bound;
    std::string out; // after the reading message
    std::string err;
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kNoPathStatistics = "LP solver: GLPK\nSolving algorithm: \nTotal calls: 0\n";

const MemoryCase kMemoryCases[] = {
    // The unrolling does not fit. Its memory goes before the proof step, which then
    // shows that t is never reached.
    {"InTheBoundedCheck", 500, 0, "400",
     "error!\n" + kNoPathStatistics + "The target location is not reachable in general!\n",
     "Error: out of memory in the bounded check\n"},
    // The check is small, but the proof model file, which names every location once per
    // location, does not fit.
    {"InTheProofStep", 200, 10000, "1",
     "t is not reachable under the given bound\n" + kNoPathStatistics,
     "Error: out of memory in the proof step\n"},
};

class OutOfMemory : public testing::TestWithParam<MemoryCase> {};

// Under a limit of the address space, set in the child before velkor starts, running out
// of memory ends with a message and a normal exit, never with an abort.
TEST_P(OutOfMemory, EndsWithAMessageAndANormalExit) {
#ifdef VELKOR_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under a memory limit";
#endif
    const MemoryCase& c = GetParam();
    ScratchDirectory dir;
    write_file(fs::path(dir.path()) / "big.ha", chain_model("big", c.locations, c.padding));
    fs::create_directory(fs::path(dir.path()) / "proof");
    fs::create_symlink(VELKOR_NUSMV_STANDIN, fs::path(dir.path()) / "NuSMV");

    const std::string limited = "ulimit -v 400000 && exec \"$0\" \"$@\"";
    const ProgramRun run = run_program(
        "/bin/sh", {"-c", limited, VELKOR_PROGRAM, "big.ha", c.bound}, dir.path());

    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, parsing("big.ha") + c.out);
    EXPECT_EQ(run.err, c.err);
}

class FileSizeLimit : public testing::TestWithParam<SpyCase> {};

// Under a file size limit that the proof model file exceeds, the cut file is reported and
// no outside program reads it; the limit does not end the program.
TEST_P(FileSizeLimit, CutModelFileIsReportedAndRunsNoTool) {
    const SpyCase& c = GetParam();
    ScratchDirectory dir;
    write_file(fs::path(dir.path()) / "big.ha", chain_model("big", 40, 0));
    fs::create_directory(fs::path(dir.path()) / "proof");
    for (const std::string& tool : c.tools)
        write_program(fs::path(dir.path()) / tool, "#!/bin/sh\necho > started\n");

    // 512 bytes: the report fits, the model file does not.
    const std::string limited = "ulimit -f 1 && exec \"$0\" \"$@\"";
    const ProgramRun run =
        run_program("/bin/sh", {"-c", limited, c.program, "big.ha", "1"}, dir.path());

    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, parsing("big.ha") + "t is not reachable under the given bound\n" +
                           kNoPathStatistics);
    EXPECT_EQ(run.err, "Warning: cannot write the proof model file " + dir.path() +
                           "/proof/big.smv: File too large\n");
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "started"));
}

INSTANTIATE_TEST_SUITE_P(Table, FileSizeLimit, testing::ValuesIn(kPrograms), program_name);

INSTANTIATE_TEST_SUITE_P(Table, OutOfMemory, testing::ValuesIn(kMemoryCases),
                         [](const testing::TestParamInfo<MemoryCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
