/*
 * Tests the two ways of running a program: run_child_reading_output hands its standard output to a
 * callback piece by piece, and run_child_into_file writes it into a file. Each test runs in the
 * directory that WorkingDirectoryTest provides and writes its inputs and small shell scripts there
 * with the support helpers. It then checks the returned ChildRun: whether the child ran, which
 * stage failed and why, and its exit status or signal. The ChildOptions tests cover the working
 * directory, empty input, where the error stream goes, PATH search and the slot that holds the
 * running child's ID.
 */
#include "child_process.h"
#include "support/files.h"
#include "support/working_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using test_support::read_file;
using test_support::write_file;
using test_support::write_program;

class ChildProcess : public test_support::WorkingDirectoryTest {};

// Collects every piece in order, always returning true so that reading goes on to the end of the
// output, and hands the run's result back through `run`.
std::vector<std::string> pieces_of(const std::string& program,
                                   const std::vector<std::string>& arguments, ChildRun* run) {
    std::vector<std::string> pieces;
    *run = run_child_reading_output(program, arguments, [&](const std::string& piece) {
        pieces.push_back(piece);
        return true;
    });
    return pieces;
}

TEST_F(ChildProcess, PiecesAreLineEndsOrTheLimit) {
    // The expected pieces assume a limit of 1023 bytes: the 2051 x's split into 1023, 1023 and the
    // last five with their newline. The empty line comes back as "\n" alone, and "last", which has
    // no line end, comes back as the final piece.
    const std::string long_line(child_output_piece_limit * 2 + 5, 'x');
    write_file("output", "one\n\n" + long_line + "\nlast");
    ChildRun run;
    const auto pieces = pieces_of("/bin/cat", {"output"}, &run);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(pieces, (std::vector<std::string>{"one\n", "\n", long_line.substr(0, 1023),
                                                long_line.substr(1023, 1023), "xxxxx\n", "last"}));
}

TEST_F(ChildProcess, ArgumentsArriveWholeWithoutAShell) {
    // The script prints $0 and then each argument in brackets, with no newline, so the output
    // arrives as one piece. Spaces, "$HOME", "*", an empty argument and quotes all come back
    // unchanged, so nothing split or expanded them.
    write_program("show", "#!/bin/sh\nprintf '[%s]' \"$0\" \"$@\"\n");
    ChildRun run;
    const auto pieces =
        pieces_of(here_.string() + "/show", {"a b", "$HOME", "*", "", "'\";|"}, &run);
    EXPECT_EQ(pieces,
              (std::vector<std::string>{"[" + here_.string() + "/show][a b][$HOME][*][]['\";|]"}));
}

TEST_F(ChildProcess, IntoFileEmptiesItFirstAndTakesEveryByte) {
    // The old content is longer than the new, so any bytes that were not truncated would show
    // after the copy. The input's length is given as 15 because the literal holds a NUL byte.
    write_file("result", std::string(5000, '#'));
    write_file("input", std::string("a\0b\nno line end", 15));
    const ChildRun run = run_child_into_file("/bin/cat", {"input"}, "result");
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(read_file("result"), std::string("a\0b\nno line end", 15));
}

TEST_F(ChildProcess, OutputFileThatCannotBeCreatedStartsNothing) {
    // If "mark" ran, it would create "started". That file's absence shows the output file is
    // opened before any child starts.
    write_program("mark", "#!/bin/sh\necho > started\n");
    const ChildRun run = run_child_into_file(here_.string() + "/mark", {}, "missing/result");
    EXPECT_EQ(run.failure, ChildRun::output_file);
    EXPECT_EQ(run.reason(), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists("started"));
}

TEST_F(ChildProcess, ProgramThatCannotStart) {
    // Written as a plain file rather than a program, so starting it fails with "Permission
    // denied". "absent" is a bare name that is not searched for on PATH, so it is not found.
    write_file("plain", "echo hi\n");
    ChildRun run;
    EXPECT_TRUE(pieces_of("absent", {}, &run).empty());
    EXPECT_EQ(run.failure, ChildRun::start);
    EXPECT_EQ(run.reason(), "No such file or directory");
    run = run_child_into_file(here_.string() + "/plain", {}, "result");
    EXPECT_EQ(run.failure, ChildRun::start);
    EXPECT_EQ(run.reason(), "Permission denied");
}

TEST_F(ChildProcess, WriterEndsWhenReadingStopsEvenIfWeIgnoreSigpipe) {
    // A writer that would go on after write errors; it ends only through SIGPIPE.
    write_program("writer", "#!/bin/sh\n"
                            "echo first\n"
                            "i=0\n"
                            "while [ $i -lt 100000 ]; do echo more; i=$((i+1)); done\n"
                            "echo > finished\n");
    // The callback returns false on the first piece, since ++seen is 1 and 1 < 1 is false, so
    // reading stops at once. An ignored SIGPIPE survives exec, so the child must still get SIGPIPE
    // at its default action to end.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    int seen = 0;
    const ChildRun run = run_child_reading_output(here_.string() + "/writer", {},
                                                  [&](const std::string&) { return ++seen < 1; });
    // Puts back our earlier SIGPIPE disposition so that later tests run as before.
    std::signal(SIGPIPE, previous);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(seen, 1);
    // "finished" would exist only if the writer's loop had run to completion.
    EXPECT_FALSE(std::filesystem::exists("finished"));
}

// The options, each through both ways of taking the output. The probe reports its
// directory, what its standard input holds, and writes one line on its error stream.
TEST_F(ChildProcess, OptionsReachTheChild) {
    // The script exits with 7 to show the status passes through. With null_input, "read" finds
    // nothing, and with_output merges the error line into the same stream as standard output.
    write_program("probe", "#!/bin/sh\n"
                           "pwd\n"
                           "if read line; then echo \"input: $line\"; else echo 'no input'; fi\n"
                           "echo 'to errors' >&2\n"
                           "exit 7\n");
    std::filesystem::create_directory("elsewhere");
    ChildOptions options;
    options.working_directory = "elsewhere";
    options.null_input = true;
    options.errors = ChildOptions::with_output;
    // pwd prints the absolute path, so the expected text starts with the test directory joined
    // with "elsewhere".
    const std::string expected = here_.string() + "/elsewhere\nno input\nto errors\n";
    const std::string probe = here_.string() + "/probe";

    std::string piped;
    ChildRun run = run_child_reading_output(
        probe, {}, [&](const std::string& piece) { return piped += piece, true; }, options);
    EXPECT_EQ(run.exit_status, 7);
    EXPECT_EQ(piped, expected);

    run = run_child_into_file(probe, {}, "result", options);
    EXPECT_EQ(run.exit_status, 7);
    EXPECT_EQ(read_file("result"), expected);

    // into_file sends the error stream to error_path, so the result file keeps only the first two
    // lines.
    options.errors = ChildOptions::into_file;
    options.error_path = here_.string() + "/errors";
    run = run_child_into_file(probe, {}, "result", options);
    EXPECT_EQ(read_file("result"), here_.string() + "/elsewhere\nno input\n");
    EXPECT_EQ(read_file("errors"), "to errors\n");

    // An error file in a missing directory fails as output_file even when the output itself goes
    // to a callback.
    options.error_path = here_.string() + "/missing/errors";
    run = run_child_reading_output(probe, {}, [](const std::string&) { return true; }, options);
    EXPECT_EQ(run.failure, ChildRun::output_file);
}

TEST_F(ChildProcess, PathIsSearchedOnlyWhenAsked) {
    ChildOptions options;
    options.search_path = true;
    std::string out;
    const ChildRun found = run_child_reading_output(
        "echo", {"found"}, [&](const std::string& piece) { return out += piece, true; }, options);
    EXPECT_TRUE(found.ran());
    EXPECT_EQ(out, "found\n");
    // Without search_path, the bare name "echo" cannot start.
    EXPECT_EQ(run_child_into_file("echo", {}, "result").failure, ChildRun::start);
}

TEST_F(ChildProcess, HowTheChildEnded) {
    // The shell kills itself, so the run ends by signal: exit_status is -1 and signal holds
    // SIGTERM.
    write_program("killed", "#!/bin/sh\nkill -TERM $$\n");
    const ChildRun killed = run_child_into_file(here_.string() + "/killed", {}, "result");
    EXPECT_EQ(killed.exit_status, -1);
    EXPECT_EQ(killed.signal, SIGTERM);
    EXPECT_FALSE(killed.succeeded());
    EXPECT_EQ(killed.ending(), "killed by SIGTERM");
    const ChildRun exited = run_child_into_file("/bin/true", {}, "result");
    EXPECT_EQ(exited.exit_status, 0);
    EXPECT_EQ(exited.signal, 0);
    EXPECT_TRUE(exited.succeeded());
    const ChildRun failed = run_child_into_file("/bin/false", {}, "result");
    EXPECT_FALSE(failed.succeeded());
    EXPECT_EQ(failed.ending(), "exit status 1");
}

// The child's process ID is there for a signal handler while the child runs, and gone
// once it has ended.
TEST_F(ChildProcess, RunningChildIsKnownWhileItRuns) {
    // A volatile sig_atomic_t is the type a signal handler may read. The callback records it while
    // the child is still running.
    volatile std::sig_atomic_t running = 0;
    ChildOptions options;
    options.running_child = &running;
    std::string seen;
    const ChildRun run = run_child_reading_output(
        "/bin/sh", {"-c", "echo $$"},
        [&](const std::string& piece) {
            // The piece is "<pid>\n", so a correct run makes seen "<pid>\n <pid>".
            seen = piece + " " + std::to_string(running);
            return true;
        },
        options);
    EXPECT_TRUE(run.succeeded());
    const std::string pid = seen.substr(0, seen.find('\n'));
    EXPECT_EQ(seen, pid + "\n " + pid);
    EXPECT_EQ(running, 0);
}

TEST_F(ChildProcess, WorksWhileOurStandardOutputIsClosed) {
    write_file("input", "through the pipe\n");
    // Flushes first so that output buffered for the closed descriptor is not lost.
    std::cout.flush();
    const int saved = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    ::close(STDOUT_FILENO);
    ChildRun run;
    const auto pieces = pieces_of("/bin/cat", {"input"}, &run);
    const ChildRun into = run_child_into_file("/bin/cat", {"input"}, "copy");
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(pieces, (std::vector<std::string>{"through the pipe\n"}));
    EXPECT_TRUE(into.ran());
    EXPECT_EQ(read_file("copy"), "through the pipe\n");
}

} // namespace
