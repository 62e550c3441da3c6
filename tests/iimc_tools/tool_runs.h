#ifndef VELKOR_IIMC_TOOLS_TOOL_RUNS_H
#define VELKOR_IIMC_TOOLS_TOOL_RUNS_H

#include <string>

// Runs of the stand-ins on model texts, each in a scratch directory of its own.

// What the translator and the checker made of a one-hot model.
struct CheckerRun {
    int translator_status = -1;
    std::string translator_err;
    std::string out; // the checker's standard output
    std::string err; // the checker's error stream
    int status = -1;
};

// velkor-smvtoaig on the text (with "-L" and a path that does not exist), its output into
// a file, then velkor-iimc-check on that file.
CheckerRun translate_and_check(const std::string& onehot_text);

// The first line of a checker's output, or "" when it has none.
std::string first_line(const std::string& text);

#endif
