// velkor-smvtoaig: turns the one-hot SMV model of velkor-iimc into an and-inverter graph
// whose single output can become 1 exactly when the model's LTL property is false.
//
//   velkor-smvtoaig [-L <ltl2smv>] <model.smv>   > model.aig
//
// The option -L names an LTL translator; it is accepted for the sake of the caller and
// not used, since the LTL property's shape is fixed. The circuit is written to standard
// output in binary AIGER. Faults in the model go to the error stream with exit status 1;
// nothing is written to standard output then.
#include "encode.h"
#include "onehot_model.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

const char* const program = "velkor-smvtoaig";

int usage() {
    std::cerr << "usage: " << program << " [-L <ltl2smv>] <model.smv>\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-L") {
            if (++i == argc)
                return usage();
        } else if (!path.empty() || arg.empty()) {
            return usage();
        } else {
            path = arg;
        }
    }
    if (path.empty())
        return usage();

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << program << ": cannot open " << path << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        std::cerr << program << ": cannot read " << path << "\n";
        return 1;
    }

    std::string circuit;
    try {
        circuit = encode_onehot_model(parse_onehot_model(text.str())).write_binary();
    } catch (const ModelError& e) {
        std::cerr << program << ": " << path << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    }
    if (std::fwrite(circuit.data(), 1, circuit.size(), stdout) != circuit.size() ||
        std::fflush(stdout) != 0) {
        std::cerr << program << ": cannot write the circuit: " << std::strerror(errno) << "\n";
        return 1;
    }
    return 0;
}
