// velkor-iimc-check: decides a circuit written by velkor-smvtoaig with berkeley-abc.
//
//   velkor-iimc-check <model.aig>
//
// Prints as its first line "0" when the circuit's single output can never be 1 (the
// model's property holds) and "1" when it can. abc runs a complete method (pdr),
// so every answer is final. When abc cannot be run or gives no verdict, the reason goes
// to the error stream, no digit is printed, and the exit status is 2.
//
// abc reads its commands as one text line in which a file name with blanks, quotes or
// semicolons would be misread, so the circuit is copied into a private temporary
// directory of plain characters first. That directory goes with the program, also when
// SIGINT, SIGTERM or SIGHUP ends it, and berkeley-abc goes first.
#include "abc_verdict.h"
#include "child_process.h"
#include "private_directory.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

const char* const program = "velkor-iimc-check";

int fail(const std::string& why) {
    std::cerr << program << ": " << why << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << program << " <model.aig>\n";
        return 2;
    }
    std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open " + path + ": " + std::strerror(errno));
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad())
        return fail("cannot read " + path);
    const std::string circuit = contents.str();
    std::string fault = check_aiger_header(circuit);
    if (!fault.empty())
        return fail(path + ": " + fault);

    PrivateDirectory dir("velkor-iimc-check-", "model.aig");
    if (!dir.ok())
        return fail("cannot make a temporary directory: " + dir.error());
    const std::string& copy = dir.file();
    {
        std::ofstream out(copy, std::ios::binary);
        out << circuit;
        out.close();
        if (!out)
            return fail("cannot write " + copy);
    }

    // abc's standard output and error stream, interleaved, read to their end.
    std::string output;
    ChildOptions options;
    options.search_path = true;
    options.null_input = true;
    options.errors = ChildOptions::with_output;
    options.running_child = dir.child();
    const ChildRun run = run_child_reading_output(
        "berkeley-abc", {"-c", "read " + copy + "; pdr"},
        [&output](const std::string& piece) {
            output += piece;
            return true;
        },
        options);
    if (!run.ran())
        return fail("cannot run berkeley-abc: " + run.reason());
    AbcVerdict verdict = read_abc_verdict(output);
    if (verdict == AbcVerdict::Unknown || !run.succeeded()) {
        std::cerr << program << ": berkeley-abc gave no verdict on " << path;
        if (!run.succeeded())
            std::cerr << " (" << run.ending() << ")";
        std::cerr << "; its output was:\n" << output;
        if (!output.empty() && output.back() != '\n')
            std::cerr << "\n";
        return 2;
    }
    std::cout << (verdict == AbcVerdict::Proved ? "0" : "1") << std::endl;
    return std::cout ? 0 : 2;
}
