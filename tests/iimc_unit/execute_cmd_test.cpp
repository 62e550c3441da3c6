// execute_cmd: running an outside program without a shell, its output copied or kept in
// a file.
#include "nusmv_iimc.h"
#include "support/proof_back_end.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

// Records its arguments (count first, one per line) in "args" beside itself, says where
// it runs on its error stream, then writes the file "output" of the working directory.
const char* const fake_program = "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                 "pwd >&2\n"
                                 "cat output\n"
                                 "exit 3\n";

// The script sits at a path with a space in both directory and file name, so a path split at
// spaces would fail to start it; args() reads what the script recorded beside itself.
class ExecuteCmd : public WorkingDirectoryTest {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        program_ = here_ / "bin dir" / "fake tool";
        fs::create_directories(program_.parent_path());
        write_program(program_, fake_program);
    }

    std::string args() { return read_file(program_.parent_path() / "args"); }

    fs::path program_;
};

// Each output must come through byte for byte: the pointer-and-length constructor keeps the zero
// bytes, and the 2500-byte line exceeds the piece limit the case names.
TEST_F(ExecuteCmd, PipeCopiesTheOutputUnchanged) {
    const struct {
        const char* what;
        std::string output;
    } cases[] = {
        {"lines", "0\nsecond line\n"},
        {"no final line feed", "1"},
        {"nothing", ""},
        {"a line over the piece limit", std::string(2500, 'y') + "\nshort\n"},
        {"zero bytes and carriage returns", std::string("a\0b\r\n\0", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(here_ / "output", c.output);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        execute_cmd(program_.string(), {"x"});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        // The child's error stream and working directory are ours; its exit status 3
        // draws no remark.
        EXPECT_EQ(err, here_.string() + "\n");
    }
}

// The script prints its argument count, then each argument on its own line, so the empty argument
// shows as an empty line and quotes, $(x), ;, | and * must arrive unexpanded.
TEST_F(ExecuteCmd, ArgumentsArriveWhole) {
    write_file(here_ / "output", "");
    const std::vector<std::string> arguments = {"-L", "a b", "", "q\"'$(x);|*", " "};
    testing::internal::CaptureStderr();
    execute_cmd(program_.string(), arguments);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(args(), "5\n-L\na b\n\nq\"'$(x);|*\n \n");
}

TEST_F(ExecuteCmd, FileReceivesTheOutputAndNothingElse) {
    // The explicit length 17 keeps the bytes after the embedded zero, which a plain C string would
    // cut off.
    const std::string output =
        std::string("aig 1 0 1 1 0\n\x02\x00\x80", 17) + std::string(3000, 'z');
    write_file(here_ / "output", output);
    const fs::path file = here_ / "out put.aig";
    write_file(file, std::string(10000, 'o')); // left by an earlier run
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    execute_cmd(program_.string(), {"-L", "x y"}, file.string());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The file held 10000 bytes before, more than the output, so equality also shows that it was
    // truncated; the empty standard output shows nothing was copied there.
    EXPECT_EQ(read_file(file), output);
    EXPECT_EQ(args(), "2\n-L\nx y\n");
}

TEST_F(ExecuteCmd, OutputFileThatCannotBeCreated) {
    const fs::path file = here_ / "missing" / "m.aig";
    testing::internal::CaptureStderr();
    // The output file is opened before the start: when that fails, a warning with the system's
    // reason is printed and the script never records its arguments.
    execute_cmd(program_.string(), {}, file.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: cannot write " + file.string() + ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(program_.parent_path() / "args")); // never started
}

TEST_F(ExecuteCmd, ProgramThatCannotBeStarted) {
    const fs::path missing = here_ / "no such" / "tool";
    const fs::path not_executable = here_ / "plain file";
    write_file(not_executable, "#!/bin/sh\necho never\n");
    const fs::path file = here_ / "m.aig";
    const struct {
        fs::path program;
        bool to_file;
        std::string reason;
    } cases[] = {
        {missing, false, "No such file or directory"},
        {missing, true, "No such file or directory"},
        {not_executable, false, "Permission denied"},
    };
    // This covers a missing program by pipe and into a file, and a file without execute permission
    // by pipe; each gives one warning with the system's reason and no standard output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.string() + (c.to_file ? " into a file" : " through a pipe"));
        write_file(file, "old");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        if (c.to_file)
            execute_cmd(c.program.string(), {"a"}, file.string());
        else
            execute_cmd(c.program.string(), {"a"});
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Warning: cannot run " + c.program.string() + ": " + c.reason + "\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // The output file is emptied before the start is tried.
        EXPECT_EQ(read_file(file), c.to_file ? "" : "old");
    }
}

} // namespace
