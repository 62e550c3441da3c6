#ifndef VELKOR_TESTS_SUPPORT_RUN_PROGRAM_H
#define VELKOR_TESTS_SUPPORT_RUN_PROGRAM_H

#include <string>
#include <vector>

// What a finished program left behind: everything it wrote on its two streams and how it
// ended.
struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1; // the exit status when it exited normally, else -1
    int signal = 0;  // the signal that ended it, else 0
};

// Starts `program` with `arguments` (argv[1] on) in the directory `working_directory`,
// without a shell, with standard input from /dev/null, and waits for it. Both output
// streams are captured completely, through files, so a child that writes much on both
// never blocks. Throws std::runtime_error when the program cannot be started.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& working_directory);

#endif
