// velkor-nusmv: decides the property of an SMV model file written by velkor's proof
// step, in place of NuSMV. Usage: velkor-nusmv <model file>.
//
// On success it prints "-- specification <property> is true" (or "is false") and exits 0.
// A file it cannot read, or one outside the accepted shape, gets a message on the error
// stream and exit status 1, and nothing on standard output.

#include "ltl_decision.h"
#include "smv_model.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The whole file, byte for byte; false after a message on the error stream.
bool read_file(const std::string& path, std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::cerr << "velkor-nusmv: cannot open " << path << ": " << std::strerror(errno)
                  << std::endl;
        return false;
    }
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        std::cerr << "velkor-nusmv: cannot read " << path << ": " << std::strerror(error)
                  << std::endl;
    }
    return !failed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: velkor-nusmv <model file>" << std::endl;
        return 1;
    }
    const std::string path = argv[1];
    std::string content;
    if (!read_file(path, content))
        return 1;

    try {
        const SmvModel model = parse_smv_model(content);
        std::cout << "-- specification " << model.property << " is "
                  << (property_holds(model) ? "true" : "false") << std::endl;
    } catch (const SmvSyntaxError& error) {
        std::cerr << "velkor-nusmv: " << path << ":" << error.what() << std::endl;
        return 1;
    }
    return std::cout ? 0 : 1;
}
