// The command line of velkor and velkor-iimc: walks the arguments once, in order, and runs
// the whole check as soon as the model file and the step bound are known.
//
// Flags take effect when they are met, so one written after the bound acts only after the
// check has run. The model reader's yyparse reads the model file, builds the automaton and
// runs the check before it returns; it may also end the process itself.

#include "general.h"
#include "reader.h"
#include "settings.h"
#ifndef VELKOR_IIMC
#include "usage_texts.h"
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

void welcome_message();
void help_message();
void info_message();
void process_flag(std::string flagstr);
void process_flags(int agc, char** agv);

void welcome_message() {
    std::cout << "velkor - bounded reachability checker for linear hybrid automata" << std::endl;
    std::cout << std::endl;
}

void help_message() {
    std::cout << "Usage: velkor [OPTIONS] <filename> <bound>" << std::endl;
    std::cout << std::endl;
    std::cout << "Command line options:" << std::endl;
    std::cout << " -help  more information:" << std::endl;
    std::cout << std::endl;
#ifndef VELKOR_IIMC
    std::cout << "For further information visit: " << velkor_web_page << std::endl;
    std::cout << "or contact " << velkor_contact << std::endl;
#endif
    std::cout << std::endl;
}

void info_message() {
    std::cout << "The following options are available" << std::endl;
    // GLPK, not CPLEX, solves the linear programs of this build; the option text says so.
    std::cout << "-algorithm=concurrent(default) or auto or primal or dual(the solving algorithm "
                 "used by GLPK)"
              << std::endl;
    std::cout << "  " << std::endl;
}

// One flag without its leading "-": a name, optionally "=" and a value; anything from a
// second "=" on is ignored.
void process_flag(std::string flagstr) {
    std::istringstream parts(flagstr);
    std::string flag;
    std::string content;
    std::getline(parts, flag, '=');
    std::getline(parts, content, '=');

    if (flag == "algorithm") {
        // Any other value, "auto" included, keeps the current choice.
        if (content == "concurrent")
            algorithm = 0;
        else if (content == "primal")
            algorithm = 1;
        else if (content == "dual")
            algorithm = 2;
    } else if (flag == "debug") {
        if (content == "true")
            debug = true;
    } else if (flag == "proof") {
        proof = true;
    } else if (flag == "help") {
        welcome_message();
        info_message();
        std::exit(1);
    } else {
        std::cerr << "Warning: illegal flag (" << flagstr << ") ignored" << std::endl;
    }
}

namespace {

// The bound as strtol reads it in base 10, narrowed to its low 32 bits as a signed value:
// 2^32 + 1 reads as 1 and 2^31 as a negative number.
int read_bound(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Reads the model file, which runs the check. A file that cannot be opened is reported and
// the walk goes on. The file is opened close-on-exec: the proof step's outside programs
// run while it is open and have no business with it.
void run_check(const std::string& file_name) {
    message(2000, "Parsing file " + file_name + ".");
    FILE* model = std::fopen(file_name.c_str(), "re");
    if (model == nullptr) {
        std::cerr << "*** Error opening `" << file_name << "' ***" << std::endl;
        return;
    }
    yyin = model;
    yyparse();
    std::fclose(model);
}

} // namespace

void process_flags(int agc, char** agv) {
    proof = true; // the proof step follows every check
    if (agc <= 1) {
        help_message();
        return;
    }

    std::string file_name;
    int plain_arguments = 0;
    for (int i = 1; i < agc; ++i) {
        const std::string argument = agv[i];
        if (!argument.empty() && argument[0] == '-') {
            process_flag(argument.substr(1));
        } else if (plain_arguments == 0) {
            file_name = argument;
            plain_arguments = 1;
        } else {
            inputbound = read_bound(agv[i]);
            if (inputbound <= 0) {
                std::cerr << "The step threshold must be a positive integer!" << std::endl;
                std::exit(0);
            }
            ++plain_arguments;
            if (plain_arguments == 2)
                run_check(file_name);
        }
    }
    if (plain_arguments != 2)
        help_message();
}

int main(int argc, char** argv) {
    if (argc == 1) {
        help_message();
        return 1;
    }
    try {
        process_flags(argc, argv);
    } catch (const std::bad_alloc&) {
        // The check and the proof step handle their own; this is the model reader's.
        std::cerr << "Error: out of memory while reading the model file" << std::endl;
        return 2;
    }
    return 0;
}
