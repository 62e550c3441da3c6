/*
 * Runs a program to its end with empty input, sends its standard output and error into two files
 * of a throwaway scratch directory, then returns their full text with the exit status and ending
 * signal.
 */
#include "run_program.h"

#include "child_process.h"
#include "files.h"
#include "scratch_directory.h"

#include <stdexcept>

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& working_directory) {
    // The captured streams live outside the working directory, which the program may read.
    ScratchDirectory capture;
    const std::string out_path = capture.path() + "/out";

    ChildOptions options;
    options.working_directory = working_directory;
    options.null_input = true;
    options.errors = ChildOptions::into_file;
    options.error_path = capture.path() + "/err";

    const ChildRun child = run_child_into_file(program, arguments, out_path, options);
    if (!child.ran())
        throw std::runtime_error("cannot start " + program + ": " + child.reason());

    // Both files are read only after the child has ended, and before `capture` goes out of scope
    // and removes them.
    ProgramRun run;
    run.out = test_support::read_file(out_path);
    run.err = test_support::read_file(options.error_path);
    run.status = child.exit_status;
    run.signal = child.signal;
    return run;
}
