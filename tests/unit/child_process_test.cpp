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
    const std::string long_line(child_output_piece_limit * 2 + 5, 'x');
    write_file("output", "one\n\n" + long_line + "\nlast");
    ChildRun run;
    const auto pieces = pieces_of("/bin/cat", {"output"}, &run);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(pieces, (std::vector<std::string>{"one\n", "\n", long_line.substr(0, 1023),
                                                long_line.substr(1023, 1023), "xxxxx\n", "last"}));
}

TEST_F(ChildProcess, ArgumentsArriveWholeWithoutAShell) {
    write_program("show", "#!/bin/sh\nprintf '[%s]' \"$0\" \"$@\"\n");
    ChildRun run;
    const auto pieces =
        pieces_of(here_.string() + "/show", {"a b", "$HOME", "*", "", "'\";|"}, &run);
    EXPECT_EQ(pieces,
              (std::vector<std::string>{"[" + here_.string() + "/show][a b][$HOME][*][]['\";|]"}));
}

TEST_F(ChildProcess, IntoFileEmptiesItFirstAndTakesEveryByte) {
    write_file("result", std::string(5000, '#'));
    write_file("input", std::string("a\0b\nno line end", 15));
    const ChildRun run = run_child_into_file("/bin/cat", {"input"}, "result");
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(read_file("result"), std::string("a\0b\nno line end", 15));
}

TEST_F(ChildProcess, OutputFileThatCannotBeCreatedStartsNothing) {
    write_program("mark", "#!/bin/sh\necho > started\n");
    const ChildRun run = run_child_into_file(here_.string() + "/mark", {}, "missing/result");
    EXPECT_EQ(run.failure, ChildRun::output_file);
    EXPECT_EQ(run.reason(), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists("started"));
}

TEST_F(ChildProcess, ProgramThatCannotStart) {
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
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    int seen = 0;
    const ChildRun run = run_child_reading_output(here_.string() + "/writer", {},
                                                  [&](const std::string&) { return ++seen < 1; });
    std::signal(SIGPIPE, previous);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(std::filesystem::exists("finished"));
}

TEST_F(ChildProcess, WorksWhileOurStandardOutputIsClosed) {
    write_file("input", "through the pipe\n");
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
