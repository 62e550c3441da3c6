#include "nusmv.h"

#include "smv_text.h"

#include "working_directory.h"

#ifndef VELKOR_IIMC
#include "child_process.h"

#include <boost/regex.hpp>
#include <iostream>
#include <stdexcept>
#endif

nusmv::nusmv(Automaton* aut, int target) : aut(aut) {
    this->target = aut->getNodeName(target);
    dirpath = "proof";
}

void nusmv::add_IIS_path(int* path, int len) {
    std::string formula = "(G !(";
    for (int k = 0; k < len; ++k) {
        for (int x = 0; x < k; ++x)
            formula += "X ";
        formula += aut->getNodeName(path[k]);
        if (k + 1 < len)
            formula += "&";
    }
    formula += "))";
    IIS_path.push_back(formula);
}

std::string nusmv::get_file_name() {
    return read_working_directory() + "/" + dirpath + "/" + aut->automatonName + ".smv";
}

#ifndef VELKOR_IIMC

namespace {

// The location graph as an SMV module: one boolean per location tied by INVAR to one value
// of `state`, the transitions as the choices of next(state) (the target and dead ends keep
// their value), and one LTL property: no run both avoids every forbidden stretch and
// eventually reaches the target.
std::string smv_model(const Automaton& aut, const std::vector<std::string>& formulas,
                      const std::string& target) {
    std::string text = "MODULE main\nVAR\n" + smv_location_booleans(aut);

    text += "state :{";
    const char* separator = "";
    for (const State& s : aut.stateList) {
        text += separator + ("s_" + s.name);
        separator = ",";
    }
    text += "};\n";

    text += smv_ltl_property(formulas, target) + "\nINVAR ";

    separator = "";
    for (const State& s : aut.stateList) {
        text += separator + ("((state=s_" + s.name + ")->") + smv_only_location(aut, s) + ")";
        separator = "&";
    }

    text += "\nASSIGN\ninit(state) := s_" + aut.initialState->name + ";\nnext(state) :=\ncase\n";
    for (const State& s : aut.stateList) {
        text += "state = s_" + s.name + ": ";
        if (s.nextTrans.empty() || s.name == target) {
            text += "s_" + s.name + ";\n";
            continue;
        }
        text += "{";
        separator = "";
        for (const Transition* t : s.nextTrans) {
            text += separator + ("s_" + t->toState->name);
            separator = ",";
        }
        text += "};\n";
    }
    text += "TRUE : state;\nesac;";
    return text;
}

} // namespace

bool nusmv::write_model_file() {
    return smv_write_model_file(get_file_name(), smv_model(*aut, IIS_path, target));
}

void nusmv::dump_file() {
    write_model_file();
}

bool nusmv::proof() {
    // Without a model file the checker would only report an error: do not start it.
    if (!write_model_file())
        return false;
    const std::string directory = read_working_directory();
    const std::string model_path = get_file_name();
    const boost::regex verdict(".*is true$");

    const std::string checker = directory + "/NuSMV";
    bool holds = false;
    const ChildRun run =
        run_child_reading_output(checker, {model_path}, [&](const std::string& piece) {
            try {
                holds = boost::regex_search(piece, verdict);
            } catch (const std::runtime_error&) {
                // The matcher gave up on this piece: it proves nothing.
                holds = false;
            }
            return !holds;
        });
    if (!run.ran()) {
        std::cerr << "Warning: cannot run " << checker << ": " << run.reason() << std::endl;
        return false;
    }
    return holds;
}

#endif
