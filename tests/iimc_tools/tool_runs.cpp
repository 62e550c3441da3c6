#include "tool_runs.h"

#include "e2e/run_program.h"
#include "e2e/scratch_directory.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

void write_file(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

CheckerRun translate_and_check(const std::string& onehot_text) {
    ScratchDirectory dir;
    const std::string model = dir.path() + "/model.smv";
    const std::string circuit = dir.path() + "/model.aig";
    write_file(model, onehot_text);

    CheckerRun result;
    ProgramRun translated =
        run_program(VELKOR_SMVTOAIG, {"-L", dir.path() + "/ltl2smv", model}, dir.path());
    result.translator_status = translated.status;
    result.translator_err = translated.err;
    write_file(circuit, translated.out);

    ProgramRun checked = run_program(VELKOR_IIMC_CHECK, {circuit}, dir.path());
    result.out = checked.out;
    result.err = checked.err;
    result.status = checked.status;
    return result;
}
