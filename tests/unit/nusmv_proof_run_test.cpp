/*
 * Runs nusmv::proof() against small shell scripts installed as NuSMV in a fresh working directory.
 * By default the script reports its arguments in "args" and replays the file "output". The verdict
 * is true only when a line of output ends in "is true" followed by a line feed, a carriage return,
 * a form feed or the end of output. Output is read in pieces, and each piece's end counts as a
 * line end, so the verdict is taken at the first match and the rest goes unread. Failures to write
 * the model file or to start the checker give one warning line each and a false verdict.
 */
#include "support/proof_back_end.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

// A fake NuSMV in the working directory: it records its arguments in the file "args",
// then writes the bytes of the file "output" to its standard output.
const char* const fake_checker = "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > args\n"
                                 "exec cat output\n";

class NusmvProofRun : public WorkingDirectoryTest {
protected:
    // Each test starts from its own prepared directory and a two-location automaton a -> t.
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        prepare(here_);
        automaton_ = automaton("A", {"a", "t"}, "a", {{"a", "t"}});
    }

    // A directory with proof/ and the fake checker, made the working directory.
    void prepare(const std::filesystem::path& directory) {
        enter(directory);
        std::filesystem::create_directories(here_ / "proof");
        write_program(here_ / "NuSMV", fake_checker);
        // Empty output gives no verdict, so a test that prepares no output expects false.
        write_file(here_ / "output", "");
    }

    bool run_proof() {
        // ID 1 is t, the second location, so the spec reads "!((F t))".
        nusmv proof(automaton_.get(), 1);
        return proof.proof();
    }

    std::unique_ptr<Automaton> automaton_;
};

struct OutputCase {
    const char* what;
    std::string output;
    bool verdict;
};

// Pieces hold up to 1023 bytes. With 1020 x's the first piece ends in "is ", so "is true" is split
// and missed. With 1016 x's the piece ends just after "is true", which counts as a line end. Text
// after a zero byte is still checked.
TEST_F(NusmvProofRun, VerdictLineTable) {
    const OutputCase cases[] = {
        {"line feed", "-- specification !((F t)) is true\n", true},
        {"carriage return and line feed", "-- specification !((F t)) is true\r\n", true},
        {"form feed", "-- specification !((F t)) is true\f\n", true},
        {"carriage return inside the line", "x is true\rmore\n", true},
        {"end of output without line feed", "*** header\n-- specification x is true", true},
        {"verdict after other lines",
         "*** NuSMV\n\n-- specification (F t) is false\n"
         "-- specification !((F t)) is true\n",
         true},
        {"nothing", "", false},
        {"false verdict", "-- specification !((F t)) is false\n", false},
        {"full stop", "-- specification !((F t)) is true.\n", false},
        {"capitals", "-- specification !((F t)) is TRUE\n", false},
        {"trailing blank", "-- specification !((F t)) is true \n", false},
        {"words after it", "the specification is true for now\n", false},
        {"tab before the line feed", "x is true\t\n", false},
        {"split by the piece limit", std::string(1020, 'x') + "is true\n", false},
        {"piece ends just after it", std::string(1016, 'x') + "is true" + "and more\n", true},
        {"after a line of several pieces", std::string(3000, 'x') + "\nx is true\n", true},
        {"verdict behind a zero byte", std::string("x\0 is true\n", 11), true},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(here_ / "output", c.output);
        EXPECT_EQ(run_proof(), c.verdict);
    }
}

TEST_F(NusmvProofRun, CheckerGetsTheModelFileAsItsOnlyArgument) {
    write_file(here_ / "output", "-- specification !((F t)) is false\n");
    EXPECT_FALSE(run_proof());
    const std::string model = here_.string() + "/proof/A.smv";
    // "args" holds the argument count and then each argument on its own line, so this shows one
    // argument: the model file's absolute path.
    EXPECT_EQ(read_file(here_ / "args"), "1\n" + model + "\n");
    EXPECT_NE(read_file(model).find("LTLSPEC !((F t))"), std::string::npos);
}

TEST_F(NusmvProofRun, WorkingDirectoryWithCharactersSpecialToAShell) {
    // Blanks, "$", quotes and ";&|*" in the directory still give exactly one argument that equals
    // the path, so no shell splits or expands it.
    prepare(root_ / "with blanks $HOME 'q' \"d\" ;&|*");
    write_file(here_ / "output", "-- specification !((F t)) is true\n");
    EXPECT_TRUE(run_proof());
    EXPECT_EQ(read_file(here_ / "args"), "1\n" + here_.string() + "/proof/A.smv\n");
}

TEST_F(NusmvProofRun, StopsReadingAtTheVerdict) {
    // Far more output than a pipe holds after the verdict; the file "finished" appears
    // only when all of it was taken.
    write_program(here_ / "NuSMV", "#!/bin/sh\n"
                                   "echo '-- specification !((F t)) is true'\n"
                                   "head -c 4000000 /dev/zero && echo > finished\n");
    // The script writes 4,000,000 bytes after the verdict. The missing "finished" shows that proof
    // returned before all of that was taken.
    EXPECT_TRUE(run_proof());
    EXPECT_FALSE(std::filesystem::exists(here_ / "finished"));
}

TEST_F(NusmvProofRun, ReadsAllOutputWithoutVerdict) {
    write_program(here_ / "NuSMV", "#!/bin/sh\n"
                                   "head -c 300000 /dev/zero && echo > finished\n"
                                   "echo '-- specification !((F t)) is false'\n");
    // Without an earlier verdict every byte is read, so the script gets to write "finished" before
    // the false verdict.
    EXPECT_FALSE(run_proof());
    EXPECT_TRUE(std::filesystem::exists(here_ / "finished"));
}

TEST_F(NusmvProofRun, CheckerErrorsReachTheErrorStream) {
    write_program(here_ / "NuSMV", "#!/bin/sh\necho 'file A.smv: line 3: syntax error' >&2\n"
                                   "exit 1\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run_proof());
    // The checker's error output is not captured by proof and arrives unchanged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "file A.smv: line 3: syntax error\n");
}

struct StartFailureCase {
    const char* what;
    void (*spoil)(const std::filesystem::path& checker);
    const char* reason;
};

TEST_F(NusmvProofRun, CheckerThatCannotStart) {
    const StartFailureCase cases[] = {
        {"missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); },
         "No such file or directory"},
        {"not executable", [](const std::filesystem::path& p) { ::chmod(p.c_str(), 0644); },
         "Permission denied"},
        {"a directory",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         "Permission denied"},
    };
    for (const StartFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory, named after the case, so one spoiled checker cannot
        // affect the next case.
        prepare(root_ / c.what);
        c.spoil(here_ / "NuSMV");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(run_proof());
        // The warning names the checker's absolute path and the system's error text.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Warning: cannot run " + here_.string() + "/NuSMV: " + c.reason + "\n");
    }
}

// Without a whole model file the checker would read none, or a cut one: the warning names
// the file and the reason, and the checker does not start.
TEST_F(NusmvProofRun, NoModelFileNoChecker) {
    const struct {
        const char* what;
        void (*spoil)(const std::filesystem::path& proof);
        const char* reason;
    } cases[] = {
        {"no proof directory",
         [](const std::filesystem::path& proof) { std::filesystem::remove_all(proof); },
         "No such file or directory"},
        {"a full device",
         [](const std::filesystem::path& proof) {
             // Opening /dev/full succeeds but writing fails, so a failed write stops the run too,
             // not only a failed open.
             std::filesystem::create_symlink("/dev/full", proof / "A.smv");
         },
         "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(root_ / c.what);
        c.spoil(here_ / "proof");
        write_program(here_ / "NuSMV", "#!/bin/sh\necho > started\necho 'x is true'\n");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(run_proof());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Warning: cannot write the proof model file " + here_.string() +
                      "/proof/A.smv: " + c.reason + "\n");
        // The missing "started" shows that the checker never ran.
        EXPECT_FALSE(std::filesystem::exists(here_ / "started"));
    }
    // The removed proof directory stays absent, so the run does not create it.
    EXPECT_FALSE(std::filesystem::exists(root_ / "no proof directory" / "proof"));
}

TEST_F(NusmvProofRun, UnreadableWorkingDirectoryStandsAsDot) {
    // The two long components push the path past 254 characters, so the working directory cannot
    // be read. The run prints the message three times.
    prepare(root_ / std::string(200, 'd') / std::string(100, 'e'));
    ASSERT_GT(here_.string().size(), 254u);
    write_file(here_ / "output", "-- specification !((F t)) is true\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(run_proof());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "failed to get name of the current directory!"
              "failed to get name of the current directory!"
              "failed to get name of the current directory!");
    // The checker still receives the model file, as a path relative to ".", because it runs in the
    // same working directory.
    EXPECT_EQ(read_file(here_ / "args"), "1\n./proof/A.smv\n");
    EXPECT_NE(read_file(here_ / "proof" / "A.smv").find("MODULE main\n"), std::string::npos);
}

} // namespace
