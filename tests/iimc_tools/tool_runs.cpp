/*
 * Writes the model text into a fresh scratch directory, runs the translator on it, stores its
 * standard output there as model.aig and runs the checker on that file, putting both programs'
 * statuses and streams into one CheckerRun.
 */
#include "tool_runs.h"

#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

// With no line feed, find yields npos and substr keeps the whole text.
std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

CheckerRun translate_and_check(const std::string& onehot_text) {
    ScratchDirectory dir;
    const std::string model = dir.path() + "/model.smv";
    const std::string circuit = dir.path() + "/model.aig";
    test_support::write_file(model, onehot_text);

    CheckerRun result;
    ProgramRun translated =
        run_program(VELKOR_SMVTOAIG, {"-L", dir.path() + "/ltl2smv", model}, dir.path());
    result.translator_status = translated.status;
    result.translator_err = translated.err;
    // This is written even after a failed translation, so the checker always runs and every field
    // is filled.
    test_support::write_file(circuit, translated.out);

    ProgramRun checked = run_program(VELKOR_IIMC_CHECK, {circuit}, dir.path());
    result.out = checked.out;
    result.err = checked.err;
    result.status = checked.status;
    return result;
}
