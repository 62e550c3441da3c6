#ifndef VELKOR_NUSMV_IIMC_H
#define VELKOR_NUSMV_IIMC_H

#include "child_process.h"

#include <string>
#include <vector>

// Runs `program` (a path, not searched on PATH) with `arguments`, each passed whole,
// without a shell, and waits for it; its exit status or signal draws no remark here (the
// answer holds it). Its standard input, error stream and working directory are ours.
//
// Its standard output is copied to ours as it arrives, piece by piece (the rest of a
// line up to its line feed, at most 1023 bytes), each piece unchanged. When it cannot
// be started, "Warning: cannot run <program>: <reason>" goes to the error stream.
// Answers how the run went.
ChildRun execute_cmd(const std::string& program, const std::vector<std::string>& arguments);

// As above, but the program's standard output goes, byte for byte, into `output_file`,
// which is created, or emptied, right before the start. When that file cannot be opened
// the program is not started and "Warning: cannot write <output_file>: <reason>" goes to
// the error stream; the answer's failure is then ChildRun::output_file.
ChildRun execute_cmd(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& output_file);

#endif
