#ifndef VELKOR_CHILD_PROCESS_H
#define VELKOR_CHILD_PROCESS_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Runs one outside program as a child process and waits for it to end.
//
// The program is started from its path, without a shell and without a search of PATH;
// its argv[0] is that path and every element of `arguments` reaches it whole, as one
// argument. Standard input, the error stream, the working directory and the environment
// are the caller's; only standard output is redirected. SIGPIPE has its default action
// in the child, so a child that writes after its reader has gone away ends. The child's
// exit status is not reported: callers judge a child by its output alone.

// The most bytes of one piece of output handed to a reader.
constexpr std::size_t child_output_piece_limit = 1023;

// How a run went. `error` is the errno value of the failure, 0 after a run.
struct ChildRun {
    enum Failure { none, output_file, start };
    Failure failure = none;
    int error = 0;

    bool ran() const { return failure == none; }
    // The system's text for `error`.
    std::string reason() const;
};

// Reads a piece and answers whether to go on reading.
using ChildOutputReader = std::function<bool(const std::string& piece)>;

// The child's standard output comes through a pipe and is handed to `reader` piece by
// piece: the rest of the current line up to and including its line feed, but never more
// than child_output_piece_limit bytes, so a longer line arrives as several pieces; the
// output's last piece may lack the line feed. When `reader` answers false, reading stops
// and the pipe is closed before the wait, so a child still writing cannot block the wait.
ChildRun run_child_reading_output(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const ChildOutputReader& reader);

// The child's standard output goes, byte for byte, into the file `output_path`, which is
// created, or emptied, right before the start. When it cannot be opened nothing starts.
ChildRun run_child_into_file(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& output_path);

#endif
