#include "smv_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

std::string smv_location_booleans(const Automaton& aut) {
    std::string text;
    for (const State& s : aut.stateList)
        text += s.name + "  : boolean;\n";
    return text;
}

std::string smv_ltl_property(const std::vector<std::string>& formulas, const std::string& target) {
    std::string text = "LTLSPEC !(";
    for (const std::string& formula : formulas)
        text += formula + "&";
    return text + "(F " + target + "))";
}

std::string smv_only_location(const Automaton& aut, const State& location) {
    std::string text;
    const char* conjunction = "";
    for (const State& other : aut.stateList) {
        text += conjunction;
        if (other.name != location.name)
            text += "!";
        text += other.name;
        conjunction = "&";
    }
    return text;
}

bool smv_write_model_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        const int error = errno;
        std::cerr << "Warning: cannot write the proof model file " << path << ": "
                  << std::strerror(error) << std::endl;
        return false;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return true;
}
