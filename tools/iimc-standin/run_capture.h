#ifndef VELKOR_IIMC_CHECK_RUN_CAPTURE_H
#define VELKOR_IIMC_CHECK_RUN_CAPTURE_H

#include <string>
#include <vector>

// The result of running a program to its end.
struct CapturedRun {
    bool started = false; // false: the program could not be started, see `error`
    std::string error;    // why it could not be started
    std::string output;   // its standard output and error stream, interleaved
    int status = -1;      // its exit status; -1 when it was ended by a signal
};

// Runs `argv[0]`, looked up on PATH, with the arguments `argv`, without a shell. Its
// standard input is /dev/null; its standard output and error stream are both collected.
// Waits for it to end.
CapturedRun run_capture(const std::vector<std::string>& argv);

#endif
