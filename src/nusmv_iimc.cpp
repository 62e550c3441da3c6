// The proof back end of velkor-iimc: the one-hot model file, and the proof run that turns
// it into an and-inverter graph (smvtoaig) and hands that to a hardware model checker
// (iimc-hwmcc13), whose verdict is copied to the user unread.
#include "nusmv_iimc.h"

#include "child_process.h"
#include "nusmv.h"
#include "smv_text.h"
#include "working_directory.h"

#include <iostream>

namespace {

// The location graph as an SMV module with one boolean per location: the invariant
// says exactly one of them holds, init values mark the initial location, and a TRANS
// rule per location lists where it may go (the target and dead ends stay). The
// property: no run both avoids every forbidden stretch and reaches the target.
std::string onehot_model(const Automaton& aut, const std::vector<std::string>& formulas,
                         const std::string& target) {
    std::string text = "MODULE main\nVAR\n" + smv_location_booleans(aut);
    text += smv_ltl_property(formulas, target) + "\nINVAR ";

    const char* separator = "";
    for (const State& s : aut.stateList) {
        text += separator + ("(" + smv_only_location(aut, s) + ")");
        separator = "|";
    }

    text += "\nASSIGN\n";
    for (const State& s : aut.stateList)
        text += "init(" + s.name + ") := " + (s.isInitial ? "TRUE" : "FALSE") + ";\n";

    for (const State& s : aut.stateList) {
        text += "TRANS " + s.name + " -> ";
        if (s.nextTrans.empty() || s.name == target) {
            text += "next(" + s.name + ")\n";
            continue;
        }
        text += "(";
        separator = "";
        for (const Transition* t : s.nextTrans) {
            text += separator + ("next(" + t->toState->name + ")");
            separator = "|";
        }
        text += ");\n";
    }
    return text;
}

} // namespace

ChildRun execute_cmd(const std::string& program, const std::vector<std::string>& arguments) {
    const ChildRun run = run_child_reading_output(program, arguments, [](const std::string& piece) {
        std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        std::cout.flush();
        return true;
    });
    if (!run.ran())
        std::cerr << "Warning: cannot run " << program << ": " << run.reason() << std::endl;
    return run;
}

ChildRun execute_cmd(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& output_file) {
    const ChildRun run = run_child_into_file(program, arguments, output_file);
    if (run.failure == ChildRun::output_file)
        std::cerr << "Warning: cannot write " << output_file << ": " << run.reason() << std::endl;
    else if (!run.ran())
        std::cerr << "Warning: cannot run " << program << ": " << run.reason() << std::endl;
    return run;
}

std::string nusmv::get_file_name2() {
    return read_working_directory() + "/" + dirpath + "/" + aut->automatonName + ".aig";
}

bool nusmv::write_model_file() {
    return smv_write_model_file(get_file_name(), onehot_model(*aut, IIS_path, target));
}

void nusmv::dump_file() {
    write_model_file();
}

bool nusmv::proof() {
    // The tools would work on the files of an earlier run, and the checker's digit would
    // read as a verdict about this model: without a model file of its own, nothing runs.
    if (!write_model_file())
        return false;
    const std::string directory = read_working_directory();
    std::string circuit = get_file_name2();
    const std::string model = get_file_name();

    const std::string translator = directory + "/smvtoaig";
    const std::string ltl_translator = directory + "/ltl2smv";
    std::cout << translator << " -L " << ltl_translator << " " << model << " >" << circuit
              << std::endl;
    // Without a circuit of this model the checker would answer about an empty, cut or
    // stale file: when the circuit cannot be written, or the translator cannot be started
    // or fails (the circuit then holds what it wrote, if anything), a warning is all that
    // follows the command line.
    const ChildRun translated = execute_cmd(translator, {"-L", ltl_translator, model}, circuit);
    if (!translated.ran())
        return false;
    if (!translated.succeeded()) {
        std::cerr << "Warning: " << translator << " failed (" << translated.ending() << ")"
                  << std::endl;
        return false;
    }

    // The checker's verdict is the user's to read; the legend says how.
    circuit = get_file_name2();
    execute_cmd(directory + "/iimc-hwmcc13", {circuit});
    std::cout << "\n0 means the LTL specification is true while 1 means flase" << std::endl;
    return false;
}
