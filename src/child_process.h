#ifndef VELKOR_CHILD_PROCESS_H
#define VELKOR_CHILD_PROCESS_H

#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Runs one outside program as a child process and waits for it to end. This is the one
// place that starts children: the proof steps of both programs, the stand-ins and the
// test support all come through here.
//
// The program is started without a shell; its argv[0] is `program` and every element of
// `arguments` reaches it whole, as one argument. Unless ChildOptions says otherwise, the
// program is started from its path (PATH is not searched) and its standard input, error
// stream, working directory and environment are the caller's; standard output is always
// redirected. SIGPIPE has its default action in the child, so a child that writes after
// its reader has gone away ends. No descriptor of the caller's reaches the child beyond
// its three standard ones, as long as the caller opens its own with close-on-exec.

// The most bytes of one piece of output handed to a reader.
constexpr std::size_t child_output_piece_limit = 1023;

// What the child gets besides its standard output.
struct ChildOptions {
    // Where the child's error stream goes.
    enum Errors { inherited, with_output, into_file };

    std::string working_directory; // empty: the caller's
    bool search_path = false;      // a program named without a slash is looked up on PATH
    bool null_input = false;       // standard input from /dev/null instead of the caller's
    Errors errors = inherited;
    std::string error_path;        // for into_file: created, or emptied, before the start
    // When set, receives the child's process ID at its start and 0 once it has ended
    // (before it is reaped, so the ID never names another process): for a signal handler
    // of the caller's that must end the child first. No signal reaches the caller between
    // the start and the moment the ID is there.
    volatile std::sig_atomic_t* running_child = nullptr;
};

// How a run went. `error` is the errno value of a failure, 0 after a run.
struct ChildRun {
    enum Failure { none, output_file, start };
    Failure failure = none;
    int error = 0;
    int exit_status = -1; // after a run: the exit status, or -1 when a signal ended it
    int signal = 0;       // after a run: the signal that ended the child, or 0

    bool ran() const { return failure == none; }
    // It ran and exited with status 0.
    bool succeeded() const { return ran() && signal == 0 && exit_status == 0; }
    // The system's text for `error`.
    std::string reason() const;
    // How a run ended, for messages: "exit status 3", or "killed by SIGABRT" (by the
    // signal's number, "killed by signal 40", where it has no name).
    std::string ending() const;
};

// Reads a piece and answers whether to go on reading.
using ChildOutputReader = std::function<bool(const std::string& piece)>;

// The child's standard output comes through a pipe and is handed to `reader` piece by
// piece: the rest of the current line up to and including its line feed, but never more
// than child_output_piece_limit bytes, so a longer line arrives as several pieces; the
// output's last piece may lack the line feed. When `reader` answers false, reading stops
// and the pipe is closed before the wait, so a child still writing cannot block the wait.
// With ChildOptions::with_output the error stream comes through the same pipe.
ChildRun run_child_reading_output(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const ChildOutputReader& reader,
                                  const ChildOptions& options = {});

// The child's standard output goes, byte for byte, into the file `output_path`, which is
// created, or emptied, right before the start. When it (or the error file that
// `options` names) cannot be opened, nothing starts: the failure is `output_file`.
ChildRun run_child_into_file(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& output_path, const ChildOptions& options = {});

#endif
